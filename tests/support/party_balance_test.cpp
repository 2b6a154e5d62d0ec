/*
 * Fights a battle without its menus: each round the commands of the members who can act go into
 * `GameState::ResultListA`, and the flow manager then runs the round on them. Who mends and who
 * attacks follows from one look at the party, taken before the round's first command is written.
 * The end shows in `GameState::BattleOutcome`, which is reset before the fight and read before
 * each round.
 */
#include "support/party_balance_test.h"

#include <algorithm>
#include <array>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_slot_table.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"

namespace ember::test {
namespace {

constexpr int kSalve = 0;
constexpr int kUseHeldItem = 8;
/// The spells that give one member back HP.
constexpr std::array kMendingSpells{188, 192, 208};

}  // namespace

bool PartyBalanceTest::IsLow(const BattleUnit& unit) {
    // Multiplying across avoids the rounding of an integer division: of 100 HP, 44 is low and 45
    // is not. The fallen never count as low, so nobody spends a turn on mending them.
    return !unit._isVacant && !unit.IsLifeEmpty() && unit.GetHp() * 100 < unit.GetMaxHp() * kLowShare;
}

int PartyBalanceTest::LowestMember() {
    int lowest = -1;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        const BattleUnit& unit = Ally(position);
        // Shares are compared crosswise: 30 of 100 against 20 of 50 is 1500 < 2000, so the first
        // is lower. A tie stays with the earlier position. The test for -1 has to come first, as
        // the rest looks up `Ally(lowest)`.
        if (IsLow(unit) &&
            (lowest < 0 || unit.GetHp() * Ally(lowest).GetMaxHp() < Ally(lowest).GetHp() * unit.GetMaxHp())) {
            lowest = position;
        }
    }
    return lowest;
}

int PartyBalanceTest::MendingSpellOf(const BattleUnit& unit) {
    // The order of the list decides, not the strength of the spell: its first entry among the
    // three is taken.
    for (const int action : unit._secondSkillList->GetUsableActions(unit)) {
        if (std::ranges::count(kMendingSpells, action) > 0) {
            return action;
        }
    }
    return action_ids::kNone;
}

int PartyBalanceTest::SalveHandOf(const BattleUnit& unit) {
    for (int slot = 0; slot < UnitSlotTable::kSlotCount; ++slot) {
        if (unit._slotTable->GetEntryId(slot) == kSalve) {
            return slot;
        }
    }
    return -1;
}

int PartyBalanceTest::PlainAttackOf(const BattleUnit& unit) {
    return BattleHelpers::GetKindGroup(unit._slotTable->GetEntryId(0));
}

void PartyBalanceTest::GiveCommands(Play play, bool leaderGuards) {
    GameState::ResultListA.clear();
    // At -1 neither mending nor guarding can be chosen below, so a careless party attacks even
    // with `leaderGuards`.
    const int lowest = play == Play::Sensible ? LowestMember() : -1;
    bool mended = false;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& ally = Ally(position);
        if (!ally.IsSelectableInMenu()) {
            continue;
        }
        const int enemy = Battle().EnemyParty.PickRandomTargetable();
        const int spell = MendingSpellOf(ally);
        const int salve = SalveHandOf(ally);
        // One member at most mends in a round, the first in position order who can. The spell goes
        // before the salve only within one member: a salve at position 0 is used before a spell at
        // position 1.
        if (lowest >= 0 && !mended && spell != action_ids::kNone) {
            GameState::ResultListA.push_back({ally.GetSlotId(), Ally(lowest).GetSlotId(), spell, 0, 0});
            mended = true;
        } else if (lowest >= 0 && !mended && salve >= 0) {
            GameState::ResultListA.push_back({ally.GetSlotId(), Ally(lowest).GetSlotId(), kUseHeldItem, 0, salve});
            // Position 0 comes first, so the leader guards when he is the lowest and can't mend
            // himself, whatever a later member then does.
            mended = true;
        } else if (leaderGuards && position == 0 && lowest == 0) {
            GameState::ResultListA.push_back({ally.GetSlotId(), enemy, action_ids::kGuard, 0, 0});
        } else {
            GameState::ResultListA.push_back({ally.GetSlotId(), enemy, PlainAttackOf(ally), 0, 0});
        }
    }
}

BattleResult PartyBalanceTest::RunRounds(Play play, bool leaderGuards) {
    // An outcome left by an earlier battle would end the loop before its first round.
    GameState::BattleOutcome = BattleResult::Undecided;
    Battle().FlowManager->Begin();
    _roundsFought = 0;
    // Rounds count from 1. A fight still open after the last one returns `Undecided`.
    for (int round = 1; round <= kMostRounds && GameState::BattleOutcome == BattleResult::Undecided; ++round) {
        _roundsFought = round;
        GameState::SceneParticipants.clear();
        GiveCommands(play, leaderGuards);
        Battle().FlowManager->SetState(round);
        Battle().FlowManager->RunRound();
    }
    return GameState::BattleOutcome;
}

void PartyBalanceTest::StartAgainKeeping(int seed, const std::vector<int>& party) {
    // Copies by value, taken before `StartAgain` and written back after it; `records` and `party`
    // match by index. Characters outside `party` keep what the new start gives them.
    std::vector<CharacterRecord> records;
    for (const int character : party) {
        records.push_back(GameMain::Character(character));
    }
    const ProgressRecord progress = GameMain::Progress();
    StartAgain(seed);
    for (std::size_t member = 0; member < party.size(); ++member) {
        GameMain::Character(party[member]) = records[member];
    }
    GameMain::Progress() = progress;
}

}  // namespace ember::test
