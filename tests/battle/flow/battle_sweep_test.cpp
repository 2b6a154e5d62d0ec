/*
 * Runs battle rounds through the flow manager and checks rules that must hold for any battle, not
 * exact results. The sweep fights each battle twice from one seed and compares the text of both
 * runs, the action tests try one skill at a time, and the last test feeds in commands that no menu
 * would give. They all work on the shared GameState and the object behind Battle(). So each case
 * starts again with a seed, then sets up party and enemies, then calls Begin, and only then runs
 * rounds or resolves an action.
 */
#include <optional>
#include <string>

#include "battle/action/action_resolver.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/encounter_builder.h"
#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

/// Fights every numbered battle and every encounter area to its end with commands drawn at random, in place of the
/// battle controller. Nothing may leave a gauge out of its range, and each fight must end.
class BattleSweepTest : public BattleTest {
protected:
    // Keeps a fight that nobody can win from looping forever. Reaching it leaves decidedIn at 0,
    // which the tests report as a failure.
    static constexpr int kMostRounds = 300;

    static void StartFresh(int seed) {
        StartAgain(seed);
        SetUpParty({0, 1, 2});
    }

    // Adds one command for each ally who can be chosen in the menu. The others are passed over, so
    // the list may be shorter than the field, or empty.
    static void GiveRandomCommands() {
        GameState::ResultListA.clear();
        for (int position = 0; position < slots::kFieldPositions; ++position) {
            BattleUnit& ally = Ally(position);
            if (!ally.IsSelectableInMenu()) {
                continue;
            }
            // Drawn from the enemy side whichever action follows. The order of draws matters,
            // since a second run from the same seed must repeat them.
            const int target = Battle().EnemyParty.PickRandomTargetable();
            const int action =
                GameUtil::RandomRange(0, 4) == 0 ? ally.ChooseRandomActionAll() : ally.ChooseRandomAction();
            // Acting slot, target slot and action come first.
            GameState::ResultListA.push_back({ally.GetSlotId(), target, action, 0, 0});
        }
    }

    // The ASSERT macros need a void function and leave only this helper, so the caller goes on
    // after a failure. The text in where tells which fight and round broke the rule.
    static void CheckGauges(const std::string& where) {
        for (int slot = 0; slot < slots::kCount; ++slot) {
            const BattleUnit& unit = *Battle().AllUnits[slot];
            if (unit._isVacant) {
                continue;
            }
            ASSERT_GE(unit.GetHp(), 0) << where << " slot " << slot;
            // A maximum below zero counts as 0: with a maximum of -5, HP has to be exactly 0.
            ASSERT_LE(unit.GetHp(), std::max(unit.GetMaxHp(), 0)) << where << " slot " << slot;
            ASSERT_GE(unit.GetLife(), 0) << where << " slot " << slot;
            ASSERT_GE(unit.GetPointsA(), 0) << where << " slot " << slot;
            ASSERT_GE(unit.GetPointsB(), 0) << where << " slot " << slot;
        }
        for (const auto& scene : GameState::SceneParticipants) {
            for (const int value : scene->_targetValues) {
                // A shown value is either a special code or a plain number, so 10000 passes only
                // if IsCode accepts it.
                ASSERT_TRUE(value_codes::IsCode(value) || (value >= -999 && value <= 9999)) << where << " " << value;
            }
        }
    }

    /// The round in which a fight was decided (0 for none), and what the stage was shown round by round.
    struct Fight {
        int decidedIn = 0;
        std::string shown;
    };

    // Party and enemies must be in place before this is called. The outcome is reset first because
    // the loop stops as soon as it is no longer Undecided.
    static Fight FightToTheEnd(const std::string& where) {
        GameState::BattleOutcome = BattleResult::Undecided;
        Battle().FlowManager->Begin();
        Fight fight;
        for (int round = 1; round <= kMostRounds; ++round) {
            // Emptied every round, so that CheckGauges judges only the scenes of the current one.
            GameState::SceneParticipants.clear();
            GiveRandomCommands();
            Battle().FlowManager->SetState(round);
            Battle().FlowManager->RunRound();
            // Comes before the look at the outcome, so the deciding round is checked and recorded
            // too.
            CheckGauges(where + " round " + std::to_string(round));
            fight.shown += DescribeScenes() + '\n';
            if (GameState::BattleOutcome != BattleResult::Undecided) {
                fight.decidedIn = round;
                return fight;
            }
        }
        return fight;
    }

    /// Fights a numbered battle from a new game seeded with its number; nothing for a battle without enemies.
    static std::optional<Fight> FightBattle(int battle) {
        StartFresh(battle);
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = battle;
        // Battles count from 1 and table rows from 0, so battle 1 reads row 0.
        GameState::BattleRow = MasterData::BattleDefinitionTable[battle - 1];
        EncounterBuilder builder;
        builder.Init();
        builder.SetupFromRecord(GameState::BattleRow);
        builder.BuildEvent();
        if (GameState::EnemyEntries.empty()) {
            return std::nullopt;
        }
        SetUpEncounter();
        return FightToTheEnd("battle " + std::to_string(battle));
    }

    // Seeds with 100 plus the area, so area 7 uses 107. Unlike a numbered battle, an area without
    // enemies is a failure and not a case to skip.
    static Fight FightArea(int area) {
        StartFresh(100 + area);
        GameState::BattleOrigin = battle_origins::kFieldContact;
        GameState::BattleSettingA = area;
        GameState::BattleSettingD = 15;
        EncounterBuilder builder;
        builder.Init();
        builder.BuildRandom();
        EXPECT_FALSE(GameState::EnemyEntries.empty()) << "area " << area;
        SetUpEncounter();
        return FightToTheEnd("area " + std::to_string(area));
    }
};

TEST_F(BattleSweepTest, EveryNumberedBattleIsFoughtToItsEndAndAgainAlike) {
    for (int battle = 1; battle <= kBattleDefinitionCount; ++battle) {
        // These four are shown, not fought: their rounds do nothing.
        if (battle >= 241 && battle <= 244) {
            continue;
        }
        const std::optional<Fight> first = FightBattle(battle);
        if (!first) {
            continue;
        }
        EXPECT_NE(first->decidedIn, 0) << "battle " << battle;
        // The second run starts from the same seed, so a difference means that something other
        // than the seed, such as state left by the first run, affected the fight.
        EXPECT_EQ(FightBattle(battle)->shown, first->shown) << "battle " << battle;
    }
}

TEST_F(BattleSweepTest, EveryEncounterAreaIsFoughtToItsEndAndAgainAlike) {
    for (int area = 0; area < kEncounterGroupCount; ++area) {
        const Fight first = FightArea(area);
        EXPECT_NE(first.decidedIn, 0) << "area " << area;
        EXPECT_EQ(FightArea(area).shown, first.shown) << "area " << area;
    }
}

using EveryActionTest = BattleTest;

// The lists run in parallel, one entry per target: three slots need three values, three hit marks
// and so on. EXPECT lets one call report every list that is out of step.
void ExpectListsInStep(const SceneRequest& scene, const std::string& where) {
    const std::size_t count = scene._targetSlots.size();
    EXPECT_EQ(scene._targetValues.size(), count) << where;
    EXPECT_EQ(scene._targetHit.size(), count) << where;
    EXPECT_EQ(scene._targetLifeLost.size(), count) << where;
    EXPECT_EQ(scene._targetStatusCodes.size(), count) << where;
    EXPECT_EQ(scene._targetHpBands.size(), count) << where;
    for (const int value : scene._targetValues) {
        EXPECT_TRUE(value_codes::IsCode(value) || (value >= -999 && value <= 9999)) << where << " shows " << value;
    }
}

TEST_F(EveryActionTest, EveryAllyActionEndsItsRoundAndShowsWhatItDid) {
    for (int action = 0; action < kAllySkillCount; ++action) {
        if (action == action_ids::kLeave) {
            continue;
        }
        StartAgain(action);
        SetUpParty({0, 1, 2});
        SetUpEnemies({0, 1});
        // Both point gauges start full, and after the round neither may have dropped below zero.
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        GameState::BattleOutcome = BattleResult::Undecided;
        Battle().FlowManager->Begin();
        // Replaces the whole list, so the ally in slot 0 gives the only command, aimed at the
        // first enemy slot.
        GameState::ResultListA = {{0, slots::kFirstEnemy, action, 0, 0}};
        Battle().FlowManager->SetState(1);
        Battle().FlowManager->RunRound();
        const std::string where = "ally action " + std::to_string(action);
        for (const auto& scene : GameState::SceneParticipants) {
            ExpectListsInStep(*scene, where);
        }
        EXPECT_GE(Ally(0).GetPointsA(), 0) << where;
        EXPECT_GE(Ally(0).GetPointsB(), 0) << where;
    }
}

// Drives the resolver directly instead of running a round, so the chosen enemy action is resolved
// without any ally command.
TEST_F(EveryActionTest, EveryEnemyActionShowsWhatItDid) {
    for (int action = 0; action < kEnemySkillCount; ++action) {
        StartAgain(action);
        SetUpParty({0, 1, 2});
        SetUpEnemies({0, 1});
        GamePreset& preset = Battle();
        preset.FlowManager->Begin();
        ActionResolver resolver;
        resolver.Init();
        resolver.BuildHandlerTable();
        resolver.SetParties(preset.AllParty, preset.AllyParty, preset.EnemyParty);
        // Ally and enemy skills are both numbered from 0, so the source has to be named along with
        // the number.
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, action));
        // Here the first enemy slot acts and ally slot 0 is the target. The skill is moved into
        // the command and must not be used afterwards.
        resolver.SetCommand(QueuedAction::From({slots::kFirstEnemy, 0, action, 0, 0}, std::move(skill)));
        resolver.Resolve();
        const std::string where = "enemy action " + std::to_string(action);
        for (const auto& scene : GameState::SceneParticipants) {
            ExpectListsInStep(*scene, where);
        }
        for (int slot = 0; slot < slots::kCount; ++slot) {
            const BattleUnit& unit = *preset.AllUnits[slot];
            if (!unit._isVacant) {
                EXPECT_GE(unit.GetHp(), 0) << where;
                EXPECT_LE(unit.GetHp(), unit.GetMaxHp()) << where;
            }
        }
    }
}

using OddCommandsTest = BattleTest;

TEST_F(OddCommandsTest, NoPartySizeOrOrderOfCommandsBreaksARound) {
    // Party size repeats every 5 trials, enemy count every 3 and enemy id every 4. These share no
    // factor, so 60 trials meet each combination exactly once.
    for (int trial = 0; trial < 60; ++trial) {
        StartAgain(1000 + trial);
        const int members = 1 + trial % 5;
        std::vector<int> party;
        for (int member = 0; member < members; ++member) {
            party.push_back(member);
        }
        SetUpParty(party);
        // Makes several copies of one enemy: trial 5 gives three enemies with id 1.
        SetUpEnemies(std::vector<int>(1 + trial % 3, trial % 4));
        GameState::BattleOutcome = BattleResult::Undecided;
        Battle().FlowManager->Begin();
        // A fight still undecided after five rounds is no failure here; only the HP range is
        // judged.
        for (int round = 1; round <= 5 && GameState::BattleOutcome == BattleResult::Undecided; ++round) {
            GameState::ResultListA.clear();
            GameState::SceneParticipants.clear();
            // Eight commands whatever the party size, so a slot may act twice, and actors or
            // targets may be enemies or lie below slot 0.
            for (int command = 0; command < 8; ++command) {
                int action = GameUtil::RandomRange(-1, 266);
                // Swapped for kGuard rather than dropped, which keeps the list at eight commands.
                if (action == action_ids::kLeave) {
                    action = action_ids::kGuard;
                }
                GameState::ResultListA.push_back({GameUtil::RandomRange(-3, 23), GameUtil::RandomRange(-3, 23), action,
                                                  0, GameUtil::RandomRange(-1, 5)});
            }
            Battle().FlowManager->SetState(round);
            Battle().FlowManager->RunRound();
            for (int slot = 0; slot < slots::kCount; ++slot) {
                const BattleUnit& unit = *Battle().AllUnits[slot];
                if (!unit._isVacant) {
                    ASSERT_GE(unit.GetHp(), 0) << "trial " << trial;
                    ASSERT_LE(unit.GetHp(), std::max(unit.GetMaxHp(), 0)) << "trial " << trial;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ember::test
