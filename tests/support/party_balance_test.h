#pragma once

#include <vector>

#include "data/battle/game_state.h"
#include "support/battle_test.h"

namespace ember::test {

/// A party that fights its battles round by round as a player would, for the tests that weigh how hard a fight is.
/// A sensible player has one member mend whoever is lowest, by spell or salve, and the rest attack; a careless one
/// gives every member the plain attack.
///
///     SetUpParty(party);
///     ...
///     EXPECT_EQ(RunRounds(Play::Sensible), BattleResult::Victory);
class PartyBalanceTest : public BattleTest {
protected:
    enum class Play { Sensible, Careless };

    /// Below this share of his most HP, in percent, a member is low.
    static constexpr int kLowShare = 45;
    static constexpr int kMostRounds = 60;

    static bool IsLow(const BattleUnit& unit);
    /// The lowest of the low members, by share of HP; -1 while nobody is low.
    static int LowestMember();
    /// A spell of the member's that gives one member back HP, or `action_ids::kNone`.
    static int MendingSpellOf(const BattleUnit& unit);
    /// The hand that holds a salve; -1 for none.
    static int SalveHandOf(const BattleUnit& unit);
    /// The first action of the weapon in hand, as the top of the member's command list shows it.
    static int PlainAttackOf(const BattleUnit& unit);

    /// One round's commands into `GameState::ResultListA`. With `leaderGuards`, a low leader whom nobody mends guards
    /// (for battles that the leader's fall ends).
    static void GiveCommands(Play play, bool leaderGuards);
    /// Fights the battle that is set up to its end, or to `kMostRounds` rounds.
    static BattleResult RunRounds(Play play, bool leaderGuards = false);
    /// The rounds that the last `RunRounds` fought.
    static int RoundsFought() { return _roundsFought; }

    /// A battle begins anew with the records of these members and the progress as the last one left them.
    static void StartAgainKeeping(int seed, const std::vector<int>& party);

private:
    static inline int _roundsFought = 0;
};

}  // namespace ember::test
