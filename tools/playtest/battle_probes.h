#pragma once

#include <string>

namespace playtest {

/// The members' health in a party battle, in the party's order, as `hp/most` each: "212/300,0/180"; empty outside
/// one.
std::string ReadHealth();

/// The party battle's round whose commands are chosen or fought, from 1; 0 outside one or before its first.
std::string ReadRound();

/// On a party battle's command pages, the key that a sensible player presses next for the member whose list is open:
/// an arrow towards the command or the target wanted, "Return" once the cursor stands on it, "none" while no list
/// or target waits. The wanted command is the one a careful player gives: the first member who can mends whoever has
/// fallen below `kLowShare` of his health (a spell that can be paid, else a salve in hand), a low leader whom nobody
/// mends guards, and everybody else strikes with the weapon in the first hand.
std::string ReadBattleKey();

/// Below this share of his most health, in percent, a member is low.
inline constexpr int kLowShare = 45;

}  // namespace playtest
