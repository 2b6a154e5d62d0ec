#pragma once

namespace ember {

/// Actions that the rules know by number. Up to 255 an id is a row of the actor's skill table.
namespace action_ids {

inline constexpr int kNone = -1;
inline constexpr int kBareHands = 0;
/// The full recovery that the fatal-blow guard sets off.
inline constexpr int kGuardRecovery = 183;
/// A foe's charge over the first members of the party, which shows them and not the foe's own Hp.
inline constexpr int kStampede = 45;
inline constexpr int kFirstSpell = 170;
inline constexpr int kLastSpell = 211;
inline constexpr int kSpellsPerSchool = 7;
/// What the automatic choice gives when it finds nothing worth doing.
inline constexpr int kGuard = 257;
inline constexpr int kLeave = 258;

/// The actions of a unit that has no Life to lose.
inline constexpr int kFirstInnate = 213;
inline constexpr int kLastInnate = 215;

}  // namespace action_ids

/// The six schools of spells, numbered as the skill types are. 9 to 12 form one group, 13 and 14 the other.
namespace schools {

inline constexpr int kFirst = 9;
inline constexpr int kFirstOfSecondGroup = 13;
inline constexpr int kLast = 14;

constexpr bool IsSchool(int kind) {
    return kind >= kFirst && kind <= kLast;
}

}  // namespace schools
}  // namespace ember
