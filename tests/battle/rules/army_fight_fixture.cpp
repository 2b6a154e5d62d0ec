/*
 * Plays an army battle headless from its request to its end, standing in for the player. GiveArmy
 * writes the army into the progress record, which outlives a fight, so it must run before Fight.
 * Each frame, Fight reads the battle's state, decides on confirm or an order, and then runs one
 * frame. The result comes from the outcome value in the progress record.
 */
#include "battle/rules/army_fight_fixture.h"

#include "battle/rules/battle_state.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"

namespace ember::test {
namespace {

constexpr int kRoundPhase = 5;
constexpr int kWonBit = 8;

// The range check comes first because the line indexes both arrays; -1, meaning no order, fails it
// too.
bool Usable(const BattleState& battle, int line) {
    if (line < 0 || line >= kActionPlaces) {
        return false;
    }
    const SideRecord& record = battle.SideOf(RuleSide::A).record;
    const int id = record.actionList[static_cast<std::size_t>(line)];
    return id != kEmptyAction && id != 0 && record.actionUses[static_cast<std::size_t>(line)] > 0;
}

}  // namespace

void ArmyFightTest::GiveArmy(const std::array<int, 6>& orders, int formationA, int formationB) {
    ProgressRecord& progress = GameMain::Progress();
    progress._commandList.fill(0);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        progress._commandList[i] = orders[i];
        if (orders[i] > 0) {
            // Flags are only ever set here, so those of an earlier army stay set.
            progress._flagSet96[static_cast<std::size_t>(orders[i])] = true;
        }
    }
    progress._commandCursor = formationA;
    progress._commandCount = formationB;
}

ArmyFightResult ArmyFightTest::Fight(int kind, int leader, std::uint32_t seed, const std::vector<ArmyOrder>& orders,
                                     int maxFrames) {
    // Cleared so that an earlier battle's outcome can't be read as this one's.
    GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
    GameMain::Progress()._systemValues[0] = leader;
    GameMain::SetState(MainState::Field);
    GameUtil::Seed(seed);
    GameMain::BeginRulesBattle(0, kind, leader);
    ArmyFightResult result;
    if (!RunUntil(MainState::RulesBattle, 120)) {
        return result;
    }
    int roundFrame = 0;
    std::size_t next = 0;
    for (int frame = 0; frame < maxFrames; ++frame) {
        BattleState* battle = GameMain::RulesBattle();
        bool press = false;
        if (battle != nullptr) {
            const bool idle = battle->phase == kRoundPhase && battle->holdState == 0 &&
                              battle->messageSequenceActive == 0 && battle->pendingSteps.IsEmpty();
            if (battle->phase == kRoundPhase) {
                ++roundFrame;
            }
            // With orders at 0 and 400, the second falls due once 400 round frames have been
            // counted, including those spent on messages or the choice.
            const bool due = next < orders.size() && roundFrame >= orders[next].frame;
            if (battle->holdState == BattleState::kHoldChoice) {
                const int line = due ? orders[next].line : -1;
                battle->ChooseAction(Usable(*battle, line) ? line : -1);
                // A due order is used up even when its line was refused, so it is never retried.
                next += due ? 1 : 0;
            } else if (idle) {
                press = due;
            } else {
                press = true;
            }
        }
        // Released on odd frames, so that each even frame can be a new key press.
        engine::InjectedInput::SetKey("Return", press && frame % 2 == 0);
        RunFrames(1);
        if (GameMain::State() != MainState::RulesBattle) {
            engine::InjectedInput::SetKey("Return", false);
            const int value = GameMain::Progress()._progressValues[BattleState::kOutcomeValue];
            result.ended = true;
            result.won = (value & kWonBit) != 0;
            result.frames = frame;
            RunFrames(2);
            return result;
        }
    }
    engine::InjectedInput::SetKey("Return", false);
    result.frames = maxFrames;
    return result;
}

}  // namespace ember::test
