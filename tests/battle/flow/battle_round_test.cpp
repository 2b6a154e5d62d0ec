/*
 * Drives whole battle rounds, and single steps of them, through the flow manager and the round
 * simulator, then checks what they leave behind. A test seats the parties, fills global GameState
 * with the origin, event codes and commands it needs, calls Begin and usually SetState, and runs
 * the round or just the rule under test. Results come back through the same globals: the outcome,
 * the list of scenes and the units themselves. Since that state outlives a round, tests clear the
 * scenes and reset the outcome before each step they measure. Where chance decides, they loop over
 * seeds or rolls and finally require that the awaited event came at least once.
 */
#include <algorithm>
#include <array>
#include <string>

#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/round_simulator.h"
#include "battle/units/battle_skill.h"
#include "core/util/game_util.h"
#include "data/battle/action_ids.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "support/battle_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

using BattleRoundTest = BattleTest;
using ActionQueueTest = BattleTest;

// Looks the manager up through the preset on each call, so a test that starts a new game halfway
// holds no reference from the game before.
BattleFlowManager& Flow() {
    return *GameMain::Preset().FlowManager;
}

/// Stands in for the battle controller: every ally that the player would command attacks an enemy at random.
void GiveRandomCommands() {
    // Commands are appended below, so one left over from an earlier round would be given a second
    // time.
    GameState::ResultListA.clear();
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& ally = GameMain::Preset().AllyParty.GetMember(position);
        // The loop visits every field position, including those without a member. A unit that the
        // menu could not select gets no command here, so the list may hold fewer entries than the
        // party has members, or none.
        if (!ally.IsSelectableInMenu()) {
            continue;
        }
        // The target is drawn before the action and without regard to it, so the pair is not
        // matched to what the action does.
        const int target = GameMain::Preset().EnemyParty.PickRandomTargetable();
        GameState::ResultListA.push_back({ally.GetSlotId(), target, ally.ChooseRandomAction(), 0, 0});
    }
}

// Walks every slot of the battle, allies, enemies and groups alike, skipping vacant ones. It uses
// EXPECT throughout, so a bad round reports each unit that is out of range and not just the first.
// HP is bounded on both sides, while the points and life are only held to zero or more.
void ExpectGaugesInRange() {
    for (int slot = 0; slot < slots::kCount; ++slot) {
        const BattleUnit& unit = *GameMain::Preset().AllUnits[slot];
        if (unit._isVacant) {
            continue;
        }
        EXPECT_GE(unit.GetHp(), 0) << "slot " << slot;
        EXPECT_LE(unit.GetHp(), unit.GetMaxHp()) << "slot " << slot;
        EXPECT_GE(unit.GetPointsA(), 0) << "slot " << slot;
        EXPECT_GE(unit.GetPointsB(), 0) << "slot " << slot;
        EXPECT_GE(unit.GetLife(), 0) << "slot " << slot;
    }
}

/// Fights until the battle is decided, or for so many rounds, and gives the scenes of every round.
std::string Fight(int rounds) {
    // The loop below runs only while the battle is undecided. With a result left from an earlier
    // fight it would run no round and give an empty log, and two empty logs would compare as
    // equal.
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    std::string log;
    for (int round = 1; round <= rounds && GameState::BattleOutcome == BattleResult::Undecided; ++round) {
        // Cleared at the start of a round, not at its end, so that after Fight returns the list
        // still holds the last round's scenes for the caller to search.
        GameState::SceneParticipants.clear();
        GiveRandomCommands();
        Flow().SetState(round);
        Flow().RunRound();
        // Checked after each round and not just at the end, so a gauge that strays for one round
        // and then recovers is still caught.
        ExpectGaugesInRange();
        log += BattleTest::DescribeScenes() + '\n';
    }
    return log;
}

/// A new game, as each test begins with one.
void StartAgainOnTheField(int seed) {
    // The origin and the subject index are set after the restart, so that it cannot overwrite
    // them. Callers seat their parties after this call.
    test::BattleTest::StartAgain(seed);
    GameState::BattleOrigin = battle_origins::kFieldContact;
    GameState::ActionSubjectIndex = -1;
}

// Each line-up is fought twice from seed 7 and the two logs are compared as text, so any random
// draw that the seed does not govern shows up as a difference. The parties must be seated in the
// same order both times.
TEST_F(BattleRoundTest, AFightRunsToItsEndAndASeedGivesTheSameFight) {
    for (const std::vector<int>& enemies : {std::vector<int>{0, 1, 2}, std::vector<int>{3, 3}, std::vector<int>{0}}) {
        StartAgainOnTheField(7);
        SetUpParty({0, 1, 2});
        SetUpEnemies(enemies);
        const std::string first = Fight(60);
        // Sixty rounds is the limit for the fight. One that is still undecided by then, or that
        // ended by leaving, fails here.
        EXPECT_TRUE(GameState::BattleOutcome == BattleResult::Victory ||
                    GameState::BattleOutcome == BattleResult::Defeat);

        StartAgainOnTheField(7);
        SetUpParty({0, 1, 2});
        SetUpEnemies(enemies);
        EXPECT_EQ(Fight(60), first);
    }
}

// Each answer is tried for forty rounds against a single foe. The scenes of a round are walked in
// order to tell the foe's blows from the answers, and the sums of both are then matched against
// the HP that each side lost.
TEST_F(BattleRoundTest, AHeldAnswerStrikesTheFoeThatStruckAndNeverItsUser) {
    // Each of these waits ready instead of acting in its turn, and may answer a blow on its user by striking the foe
    // that dealt it.
    struct HeldAnswer {
        int action;
        const char* name;
    };
    const std::array answers = {HeldAnswer{46, "Still Water"}, HeldAnswer{48, "Mirror Water"},
                                HeldAnswer{99, "Riposte"}, HeldAnswer{153, "Counter"}};
    constexpr int kRounds = 40;
    for (const HeldAnswer& answer : answers) {
        // A new game for each answer, so that nothing the last one left on the units or in the
        // queue carries over.
        StartAgainOnTheField(11);
        SetUpParty({0});
        // A foe that outlasts every answer of a round.
        SetUpEnemies({3});
        Flow().Begin();
        int struck = 0;
        for (int round = 1; round <= kRounds; ++round) {
            // Both sides start each round full, so the loss of the round is simply maximum minus
            // present HP. Without the refill, damage from earlier rounds would be counted again.
            Ally(0).SetHp(Ally(0).GetMaxHp());
            Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
            Enemy(0).SetHp(Enemy(0).GetMaxHp());
            // A round in which one side falls may leave a result here; it is put back so that the
            // next round is fought like the others.
            GameState::BattleOutcome = BattleResult::Undecided;
            GameState::SceneParticipants.clear();
            GameState::ResultListA = {{0, slots::kFirstEnemy, answer.action, 0, 0}};
            Flow().SetState(round);
            Flow().RunRound();
            int foeBlows = 0;
            int answerBlows = 0;
            bool foeHasActed = false;
            for (const auto& scene : GameState::SceneParticipants) {
                // Code and actor must both match, so that a foe's scene which happens to carry the
                // same number is not taken for an answer.
                const bool isAnswer = scene->_code == answer.action && scene->_actorSlots == std::vector<int>{0};
                if (isAnswer) {
                    EXPECT_TRUE(foeHasActed) << answer.name << " answers before any blow, round " << round;
                }
                // Updated after the check above, so an answer counts as late enough only when the
                // foe acted in an earlier scene of the same round.
                foeHasActed = foeHasActed || scene->_actorSlots == std::vector<int>{slots::kFirstEnemy};
                for (std::size_t i = 0; i < scene->_targetSlots.size(); ++i) {
                    // Values below zero stand for something other than damage, such as a miss, and
                    // must not lower the sums. Targets showing 30 and -1 add 30, not 29.
                    const int value = std::max(scene->_targetValues[i], 0);
                    if (!isAnswer) {
                        // Only what lands on the user in slot 0 counts for the foe; its scenes
                        // aimed elsewhere add nothing.
                        foeBlows += scene->_targetSlots[i] == 0 ? value : 0;
                        continue;
                    }
                    EXPECT_EQ(scene->_targetSlots[i], slots::kFirstEnemy) << answer.name << ", round " << round;
                    EXPECT_GT(scene->_targetValues[i], 0) << answer.name << ", round " << round;
                    answerBlows += value;
                }
                struck += isAnswer ? 1 : 0;
            }
            // The user loses only what the foe took, and the foe only what the answers took.
            EXPECT_EQ(Ally(0).GetMaxHp() - Ally(0).GetHp(), std::min(foeBlows, Ally(0).GetMaxHp()))
                << answer.name << ", round " << round;
            // HP stops at zero while the shown damage does not, so the sum is capped at the
            // maximum. For a unit with 50 HP, blows of 30 and 40 add up to 70, but the loss is
            // min(70, 50) = 50.
            EXPECT_EQ(Enemy(0).GetMaxHp() - Enemy(0).GetHp(), std::min(answerBlows, Enemy(0).GetMaxHp()))
                << answer.name << ", round " << round;
        }
        // The checks on answers above run only when an answer appears. Without this line, an
        // answer that never came in forty rounds would pass unnoticed.
        EXPECT_GT(struck, 0) << answer.name;
    }
}

// Compares the number a scene shows with the HP the enemy really lost in a single round of random
// commands.
TEST_F(BattleRoundTest, AnAttackOnAnEnemyShowsItsDamage) {
    SetUpParty({0});
    SetUpEnemies({0});
    const int hp = Enemy(0).GetHp();
    Fight(1);
    // Finds the first ally skill whose first target is slot 10, the first enemy. The list of
    // targets is tested for being empty before its first entry is read, as a scene may have no
    // target.
    const auto attack = std::ranges::find_if(GameState::SceneParticipants, [](const auto& scene) {
        return scene->_kind == SceneKind::AllySkill && !scene->_targetSlots.empty() && scene->_targetSlots[0] == 10;
    });
    ASSERT_NE(attack, GameState::SceneParticipants.end());
    const int shown = (*attack)->_targetValues[0];
    // A value of zero or more is damage: 20 HP and a shown 35 leave max(20 - 35, 0) = 0. A
    // negative one is a code, not an amount, and the HP must be as it was.
    if (shown >= 0) {
        EXPECT_EQ(Enemy(0).GetHp(), std::max(hp - shown, 0));
    } else {
        EXPECT_EQ(Enemy(0).GetHp(), hp) << "a miss changes nothing";
    }
}

// The command to leave stands second, behind an ordinary attack, so the round must look through
// all commands for it before carrying out the first.
TEST_F(BattleRoundTest, LeavingEndsTheRoundBeforeAnyAction) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    GameState::ResultListA = {{0, 10, 0, 0, 0}, {1, 10, action_ids::kLeave, 0, 0}};
    Flow().SetState(1);
    Flow().RunRound();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Left);
    EXPECT_TRUE(GameState::SceneParticipants.empty());
    // The attack that was never made has to go as well, or it would still be waiting in the list
    // for a later round.
    EXPECT_TRUE(GameState::ResultListA.empty());
    EXPECT_EQ(Enemy(0).GetHp(), Enemy(0).GetMaxHp());
}

// Chance picks the action, so twelve seeds are tried and the expected target is worked out from
// the skill that was chosen.
TEST_F(BattleRoundTest, AnAllyWhoseMindIsTurnedAimsItsBlowsAtItsFriendsAndItsHelpAtTheFoe) {
    int blows = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        StartAgainOnTheField(seed);
        SetUpParty({0, 1});
        SetUpEnemies({0});
        GameState::BattleOutcome = BattleResult::Undecided;
        Flow().Begin();
        Flow().BuildParticipantLists();
        // The condition is set directly on the unit, after Begin and after the participant lists
        // are built, so no enemy skill has to land first.
        Ally(0)._conditionB = true;
        GameState::ResultListA.clear();
        Flow().QueueAutomaticCommands();
        // Just one command is expected for two allies: ally 0 no longer obeys the menu, while ally
        // 1 still does and gets nothing automatic.
        ASSERT_EQ(GameState::ResultListA.size(), 1U) << "seed " << seed;
        const BattleCommand& command = GameState::ResultListA[0];
        const BattleSkill skill = BattleSkill::FromRow(SkillSource::Ally, command._actionId);
        // The scope is the one the skill has in its table row. A skill meant for the opposing side
        // must now go to slot 1, the only friend, and any other skill to the first enemy.
        if (skill._paramE == TargetScope::OpposingSide) {
            ++blows;
            EXPECT_EQ(command._targetSlot, 1) << "seed " << seed << ", action " << command._actionId;
        } else {
            EXPECT_EQ(command._targetSlot, slots::kFirstEnemy) << "seed " << seed << ", action " << command._actionId;
        }
    }
    // If chance picked only helping skills for all twelve seeds, the branch for blows would never
    // have been checked.
    EXPECT_GT(blows, 0) << "the weapon's strike is among the choices";
}

// A valid attack is waiting in the list, so the empty scene list can only mean that the battle
// code kept the round from being fought.
TEST_F(BattleRoundTest, ShownBattlesFightNothing) {
    SetUpParty({0});
    SetUpEnemies({0});
    GameState::EventBattleCode = 242;
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    GameState::ResultListA = {{0, 10, 0, 0, 0}};
    Flow().RunRound();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
    EXPECT_TRUE(GameState::SceneParticipants.empty());
}

// Slot 11, the second enemy, is put on the list of recoveries by hand and the flag makes the round
// refuse it. The refused entry must still leave the list: a round that works until the list is
// empty would otherwise never return.
TEST_F(BattleRoundTest, ARecoveryThatIsRefusedDoesNotHangTheRound) {
    SetUpParty({0});
    SetUpEnemies({0, 0});
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    // The enemies are caught off guard, so an enemy's recovery is refused.
    GameState::RoundFlagC = true;
    Flow().PendingRecoveries() = {11};
    GameState::ResultListA = {{0, 10, 0, 0, 0}};
    Flow().SetState(1);
    Flow().RunRound();
    EXPECT_TRUE(Flow().PendingRecoveries().empty());
}

// Seeds are tried until the owl happens to choose its double peck. The strike after it must then
// carry the battle line's text as its name and not repeat the skill's own.
TEST_F(BattleRoundTest, AnEnemysChainShowsItsOwnNameAndThenTheFollowUpsName) {
    // The birds of the moor peck twice, as a chain of two strikes.
    constexpr int kDoublePeck = 11;
    constexpr int kStormOwl = 85;
    // Skill names are numbered one above the skill's index, so skill 11 has its name under 12.
    const std::string chainName = MessageTable::GetTextInCurrentLanguage(MessageCategory::EnemySkill, kDoublePeck + 1);
    const std::string followUp = MessageTable::GetTextInCurrentLanguage(MessageCategory::BattleLine, 52);
    // An empty text would also match a strike that carries no name, so the later comparison would
    // prove nothing.
    ASSERT_FALSE(followUp.empty());
    bool chained = false;
    for (int seed = 1; seed <= 60 && !chained; ++seed) {
        StartAgainOnTheField(seed);
        SetUpParty({0});
        // Far past the moor's own rank, the owl reaches its later skills.
        GameMain::Progress()._battleRank = 1000;
        SetUpEnemies({kStormOwl});
        Ally(0).SetHp(Ally(0).GetMaxHp());
        GameState::BattleOutcome = BattleResult::Undecided;
        Flow().Begin();
        GameState::SceneParticipants.clear();
        // The ally only guards, which leaves the enemy free to choose its skill without losing HP
        // to an attack first.
        GameState::ResultListA = {{0, 0, action_ids::kGuard, 0, 0}};
        Flow().SetState(1);
        Flow().RunRound();
        std::vector<std::string> names;
        // Only the names of enemy skills are kept, so the entry after the chain's name is the
        // enemy's next strike even if other scenes lie between the two.
        for (const auto& scene : GameState::SceneParticipants) {
            if (scene->_kind == SceneKind::EnemySkill) {
                names.push_back(scene->_skillName);
            }
        }
        const auto first = std::ranges::find(names, chainName);
        if (first == names.end()) {
            continue;
        }
        chained = true;
        // Keeps first[1] inside the list: a chain whose second strike is missing stops the test
        // here instead of reading past the end.
        ASSERT_LT(first + 1, names.end()) << "seed " << seed;
        EXPECT_EQ(first[1], followUp) << "seed " << seed;
    }
    EXPECT_TRUE(chained) << "some owl pecks twice";
}

// Builds a skill of its own on each call from ally row 1 and overrides two fields, so queue
// entries share no skill object. With keepQueued set, the action stays in the queue when
// interruptible actions are cancelled.
std::shared_ptr<BattleSkill> Skill(int kind, bool keepQueued = false) {
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, 1));
    skill->_linkIndexA = kind;
    skill->_keepQueued = keepQueued;
    return skill;
}

// Gives the ids from front to back, so comparing the result checks the order of the queue as well
// as its contents.
std::vector<int> QueuedIds() {
    std::vector<int> ids;
    for (const QueuedAction& action : Flow().GetActionQueue()) {
        ids.push_back(action._actionId);
    }
    return ids;
}

// Fills the queue by four kinds of insertion and empties it by three kinds of removal, checking
// after each group which entries remain.
TEST_F(ActionQueueTest, InsertionsGoFirstAndCancellationsSpareCountersAndThoseThatInsist) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    Flow().Begin();
    Flow().InsertActionForTarget(Ally(0), Enemy(0), 1, Skill(0));
    Flow().InsertCounterAction(Ally(0), Enemy(0), 2, Skill(0));
    Flow().InsertActionWithValues(Ally(0), Enemy(0), 3, 0, 0, Skill(0, true));
    Flow().InsertPriorityAction(Ally(1), Enemy(0), 4, Skill(0));
    // Every insertion goes to the front, so the queue grows as 1, then 2 1, then 3 2 1, then 4 3 2
    // 1.
    EXPECT_EQ(QueuedIds(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Ally(1).GetOrderBase(), 285);
    EXPECT_EQ(Ally(0).GetOrderBase(), 275);
    EXPECT_EQ(Flow().GetActionQueue()[0]._skill->_costA, 0);

    // Ally 0 owns 1, 2 and 3. Action 2 is spared as a counter and 3 because its skill was built
    // with keepQueued, so only 1 goes; action 4 belongs to ally 1.
    EXPECT_EQ(Flow().CancelInterruptibleActions(0), 1);
    EXPECT_EQ(QueuedIds(), (std::vector<int>{4, 3, 2}));
    // Both calls give 1, though between them they take a single entry out of 4 3 2. Ally 1 has one
    // action and keeps it; of ally 0's two, 3 goes and 2 stays. The result therefore cannot be
    // read as the number dropped.
    EXPECT_EQ(Flow().DropDuplicateAction(Ally(1)), 1);
    EXPECT_EQ(Flow().DropDuplicateAction(Ally(0)), 1);
    EXPECT_EQ(QueuedIds(), (std::vector<int>{4, 2}));
    // This removal has no exceptions for counters: the one that survived the earlier cancellation
    // goes now.
    EXPECT_EQ(Flow().CancelActionsOfActor(0), 1);
}

// Each append throws out the other kind even though the two actions belong to different allies, so
// the queue never holds both at once.
TEST_F(ActionQueueTest, AFormationStrikeAndAChainedActionReplaceEachOther) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    Flow().Begin();
    Flow().AppendType6Action(Ally(0), Enemy(0), 82, Skill(0));
    Flow().AppendType31Action(Ally(1), Enemy(0), 52, Skill(0));
    EXPECT_EQ(QueuedIds(), (std::vector<int>{52}));
    Flow().AppendType6Action(Ally(0), Enemy(0), 82, Skill(0));
    EXPECT_EQ(QueuedIds(), (std::vector<int>{82}));
    EXPECT_EQ(Ally(0).GetOrderBase(), 2);
    // Skill(0) leaves keepQueued off, so the protection comes from the way the action was appended
    // and not from the skill passed in.
    EXPECT_EQ(Flow().CancelInterruptibleActions(0), 0) << "it insists";
}

// The second call must find the first entry and add nothing. The action belongs to the allies'
// group slot and not to the one ally present.
TEST_F(ActionQueueTest, TheBarrierIsQueuedOnceARound) {
    SetUpParty({0});
    SetUpEnemies({0});
    Flow().Begin();
    Flow().QueueSupportAction();
    Flow().QueueSupportAction();
    EXPECT_EQ(QueuedIds(), (std::vector<int>{54}));
    EXPECT_EQ(Flow().GetActionQueue()[0]._actorSlot, slots::kAllyGroup);
}

using ChallengeTest = BattleTest;

// The form changes only while the challenger has from 1 to 1500 HP. The cases stand on both sides
// of the upper limit, and at zero, where a challenger that has already fallen must not rise in the
// new form.
TEST_F(ChallengeTest, TheChallengerEntersItsFinalFormAtFifteenHundredHp) {
    const struct {
        int hp;
        int formAfter;
    } cases[] = {{1500, 319}, {1501, 310}, {0, 310}, {1, 319}};
    for (const auto& c : cases) {
        // The enemy is seated again for every case, since the one before may have left it as form
        // 319.
        SetUpParty({0});
        SetUpEnemies({310});
        GameState::EventCode255 = true;
        Flow().Begin();
        GameState::SceneParticipants.clear();
        // Set after the set-up and Begin, so that the value under test is the last one written
        // before the check.
        Enemy(0).SetHp(c.hp);
        Flow().CheckChallengeFinish();
        EXPECT_EQ(Enemy(0)._characterId, c.formAfter) << c.hp;
        if (c.formAfter == 319) {
            EXPECT_EQ(Enemy(0).GetHp(), 4000) << "without a side form beaten, the end starts afresh";
            EXPECT_EQ(GameState::RoundStageValue, 8);
            // The change plays first and the final form's entrance after it, both on the challenger itself.
            std::vector<int> scripts;
            for (const auto& scene : GameState::SceneParticipants) {
                if (scene->_kind == SceneKind::EnemySkill) {
                    scripts.push_back(scene->_scriptNumber);
                    EXPECT_EQ(scene->_actorSlots, (std::vector<int>{slots::kFirstEnemy}));
                }
            }
            EXPECT_EQ(scripts, (std::vector<int>{217, 215})) << c.hp;
        }
    }
}

// Runs the finale for real: the finisher strikes the leader in battle 31, and the scenes from the
// Kind15 opening to the Kind16 close are checked by their place. Since the blow may miss, up to
// twenty seeds are tried.
TEST_F(BattleRoundTest, TheFinishersBlowOnTheRisenLeaderEndsTheFinaleWithWordsAndTwoNamedStrikes) {
    constexpr int kFinisher = 15;
    constexpr int kRisenLeader = 299;
    // Checked first because the command below uses action 0. If the table gave that row another
    // kind, the finale would not start and every seed would be tried in vain.
    ASSERT_LE(MasterData::AllySkills[0]._actionKind, 3) << "the weapon's plain strike is one of the finishing kinds";
    bool finished = false;
    for (int seed = 1; seed <= 20 && !finished; ++seed) {
        StartAgainOnTheField(seed);
        SetUpParty({kFinisher});
        SetUpEnemies({kRisenLeader});
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = 31;
        GameState::EventBattleUnit = GameMain::Preset().AllyUnits[0];
        GameState::BattleOutcome = BattleResult::Undecided;
        Flow().Begin();
        GameState::SceneParticipants.clear();
        GameState::ResultListA = {{0, slots::kFirstEnemy, 0, 0, 0}};
        Flow().SetState(1);
        Flow().RunRound();
        const auto& scenes = GameState::SceneParticipants;
        const auto opening =
            std::ranges::find(scenes, SceneKind::Kind15, [](const auto& scene) { return scene->_kind; });
        // Without an opening scene the blow did not land with this seed, and the next one is
        // tried.
        if (opening == scenes.end()) {
            continue;
        }
        finished = true;
        EXPECT_EQ(GameState::BattleOutcome, BattleResult::Victory);
        // The checks below read as far as opening[4], so five scenes are needed, counting the
        // opening itself.
        ASSERT_GE(scenes.end() - opening, 5);
        EXPECT_EQ(opening[1]->_kind, SceneKind::Message) << "the words come between the hush and the strikes";
        EXPECT_EQ(opening[2]->_skillName, MessageTable::GetTextInCurrentLanguage(MessageCategory::BattleLine, 50));
        EXPECT_EQ(opening[3]->_skillName, MessageTable::GetTextInCurrentLanguage(MessageCategory::BattleLine, 51));
        EXPECT_EQ(opening[2]->_actorSlots, (std::vector<int>{0}));
        EXPECT_EQ(opening[4]->_kind, SceneKind::Kind16);
        EXPECT_EQ(scenes.back()->_targetValues.front(), value_codes::kNothing) << "the blow itself shows no number";
    }
    EXPECT_TRUE(finished) << "some blow lands";
}

// The condition may take several updates to come on, so the first loop waits for it, but for no
// more than 200 calls. If it never comes, the stage stays 0 and the check after the loop fails.
TEST_F(ChallengeTest, APendingConditionComesOnOnlyWhileNoneOfItsKindIsOn) {
    SetUpParty({0});
    SetUpEnemies({0});
    GameState::PendingConditionA = 2;
    GameState::RoundStage = 0;
    int rounds = 0;
    while (GameState::RoundStage == 0 && rounds < 200) {
        Flow().UpdateFieldConditions();
        ++rounds;
    }
    EXPECT_EQ(GameState::RoundStage, 2);
    // Once the stage is 2, fifty further updates must neither end the condition nor put another in
    // its place.
    for (int round = 0; round < 50; ++round) {
        Flow().UpdateFieldConditions();
    }
    EXPECT_EQ(GameState::RoundStage, 2) << "once on, it stays";
}

using ReserveOrdersTest = BattleTest;

/// The hero commands from the reserve: the round's decision and tactic come from the menu.
void Decide(RoundDecision decision, int tacticMode) {
    // Switches to play from the reserve and replaces both menu lists with a single entry, which
    // serves for one round. The tests here call it after Begin.
    GameState::ProgressModeOne = true;
    GameMain::Progress()._tacticMode = tacticMode;
    GameMain::Preset()._roundDecisions = {decision};
    GameMain::Preset()._roundTactics = {{0, slots::kNone}};
}

// The decision names item 0 and the ally in slot 1. The item must be spent, the target must show
// the recovery, and the decision itself must be used up by the round.
TEST_F(ReserveOrdersTest, AnItemIsUsedByTheReserveAndLeavesTheBag) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    ProgressRecord& progress = GameMain::Progress();
    progress.AddItem(0);
    ASSERT_TRUE(progress.HasItem(0));
    // Lowered so that there is HP to restore; the item is then used on this same ally.
    Ally(1).SetHp(10);
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    Decide({RoundDecision::kItem, 0, 1}, 1);
    Flow().SetState(1);
    Flow().RunRound();
    EXPECT_FALSE(progress.HasItem(0));
    // The scene is sought by its code and its target, since other actions of the round may come
    // before or after it.
    const auto used = std::ranges::find_if(GameState::SceneParticipants, [](const auto& scene) {
        return scene->_code == 8 && !scene->_targetSlots.empty() && scene->_targetSlots[0] == 1;
    });
    ASSERT_NE(used, GameState::SceneParticipants.end());
    // Recovery is shown as a negative number where damage is positive, so -100 means 100 HP given
    // back.
    EXPECT_EQ((*used)->_targetValues[0], -100) << "a salve restores four times its amount";
    EXPECT_TRUE(GameMain::Preset()._roundDecisions.empty());
}

// The choice to leave comes from the decision list here, and no ally has been given a command in
// ResultListA.
TEST_F(ReserveOrdersTest, LeavingFromTheReserveEndsTheBattleBeforeAnyAction) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    Decide({RoundDecision::kLeave, 0, slots::kNone}, 1);
    Flow().SetState(1);
    Flow().RunRound();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Left);
}

// Only the input phase is run, so the support command can be read before the rest of the round
// uses it up.
TEST_F(ReserveOrdersTest, TheMembersOfAPlanGiveUpTheirTurnsToTheGroup) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    // A known amount above zero, so that a plan which wrongly took points would show in the later
    // comparison.
    GameState::SharedPoints = 5;
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
    // The support action needs no members and costs nothing.
    Decide({RoundDecision::kPlan, 54, 10}, 1);
    Flow().RunAllyInputPhase();
    EXPECT_EQ(Flow().SupportCommand()._actionId, 54);
    EXPECT_EQ(Flow().SupportCommand()._actorSlot, slots::kAllyGroup);
    EXPECT_EQ(GameState::SharedPoints, 5);
    // The plan needs no members, so the group stands in as its own and only participant.
    EXPECT_EQ(Battle().AllUnits[slots::kAllyGroup]->_pendingCommands, std::vector<int>{slots::kAllyGroup});
}

// Runs two plans through the same steps. After the input phase the members of both are automatic;
// once the commands are queued, those of the pincer stay so, while those of the shield line are
// free to choose again.
TEST_F(ReserveOrdersTest, OnceQueuedAWardingPlanLeavesItsMembersToChooseForThemselves) {
    constexpr int kPincer = 0;
    constexpr int kShieldLine = 10;  // a ward, which the members hold up while they act on their own
    for (const auto& [plan, membersTakePart] : {std::pair{kPincer, true}, std::pair{kShieldLine, false}}) {
        SCOPED_TRACE(plan);
        StartAgainOnTheField(3);
        SetUpParty({2, 0, 1});  // a sword and a hatchet at the flanks, as the pincer needs
        SetUpEnemies({0});
        GameState::BattleOutcome = BattleResult::Undecided;
        Flow().Begin();
        Decide({RoundDecision::kPlan, plan, slots::kFirstEnemy}, 1);
        Flow().RunAllyInputPhase();
        ASSERT_EQ(Flow().SupportCommand()._actionId, plan);
        // Copied and not referenced, because the members are gone through again after
        // QueueScriptedCommands, which may change the group's own list.
        const std::vector<int> members = Battle().AllUnits[slots::kAllyGroup]->_pendingCommands;
        ASSERT_FALSE(members.empty());
        for (const int member : members) {
            EXPECT_TRUE(Ally(member)._isAutomatic) << member;
        }

        Flow().QueueScriptedCommands();
        for (const int member : members) {
            EXPECT_EQ(Ally(member)._isAutomatic, membersTakePart) << member;
        }
    }
}

// Looks at the poses that the input phase writes to the stage: one worked out from a random
// command, one forced by low HP and one left alone. The first five places must also be repeated
// from index 10 on.
TEST_F(ReserveOrdersTest, TheAlliesTakeThePosesOfTheirAutomaticCommandsAndKeepThemForTheLineupsReturn) {
    constexpr int kUnset = 99;
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    Ally(1).SetHp(1);
    GameMain::Preset().InitSubsystems();
    Flow().Begin();
    SceneStage& stage = GameMain::Preset().MessageStage()->Stage();
    // Fills all places with a value that none of the expected poses uses, so a place that was
    // never written can be told from one that was.
    stage._unitStates.fill(kUnset);
    // Ally 2 was commanded from the menu already: it keeps its pose.
    GameState::TemporaryParty = true;
    Decide({RoundDecision::kPlan, 54, 10}, 1);
    GameState::ResultListA.push_back({2, 10, 0, 0, 0});
    Flow().RunAllyInputPhase();
    GameState::TemporaryParty = false;

    const auto& commands = GameState::ResultListA;
    // Ally 0's action is a free choice, so its command is looked up first and the expected pose is
    // derived from it.
    const auto own = std::ranges::find(commands, 0, &BattleCommand::_actorSlot);
    ASSERT_NE(own, commands.end());
    ASSERT_FALSE(Ally(0)._resistance.HasKindFlag3Or1Unless(false)) << "a place that rules no pose";
    const int action = own->_actionId;
    // The test for 257 must come first, since that action also lies above 170. Action 257 gives
    // pose 8, action 200 gives 20 and action 5 gives 25.
    const int pose = action == 257 ? 8 : action >= 170 ? 20 : 25;
    EXPECT_EQ(stage._unitStates[0], pose) << "action " << action;
    EXPECT_EQ(stage._slotFlagsB[0], action == 257) << "a guard settles steady";
    EXPECT_EQ(stage._slotFlagsD[0], action >= 170 && action != 257) << "a technique settles in its pose";
    EXPECT_EQ(stage._unitStates[1], 26) << "an ally low on life shows it whatever it does";
    EXPECT_EQ(stage._unitStates[2], kUnset);
    for (std::size_t place = 0; place < 5; ++place) {
        EXPECT_EQ(stage._unitStates[place + 10], stage._unitStates[place]) << "place " << place;
    }

    // The three members stand ready, and so does the group that carries the support plan.
    Flow().BuildParticipantLists();
    for (std::size_t slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        // Slots 0 to 2 hold the three members and slot 9 the group, so 3 to 8 are the places
        // marked absent.
        EXPECT_EQ(stage._absentAllySlots[slot], slot > 2 && slot != 9) << "slot " << slot;
    }
}

// The same twenty tries are made twice, and the only thing changed between them is whether the one
// enemy can be targeted. Upgrades must turn up in the first run and be wholly missing from the
// second.
TEST_F(ReserveOrdersTest, TheLineupKeepsItsOwnPlanWhenNoEnemyCanBeAimedAt) {
    // The arrowhead's own plan is party action 2; fighting in it may bring actions 3 to 6 to light.
    constexpr int kArrowhead = 1;
    constexpr int kOwnPlan = 2;
    constexpr int kFoundMark = 100;
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GameMain::Progress()._formation = kArrowhead;
    // So strong a foe makes every plan as easy to find as it can be.
    Enemy(0)._rewardD = 99;
    Flow().Begin();
    BattleUnit& group = *Battle().AllUnits[slots::kAllyGroup];
    const int ownCost = BattleSkill::FromRow(SkillSource::Plan, kOwnPlan)._planValues._partyCost;
    // A plan that was found costs nothing. Were the line-up's own plan free too, the check on the
    // cost could not tell the two apart.
    ASSERT_GT(ownCost, 0);

    // Gives how many of twenty rounds found a plan, and checks what each left behind.
    const auto countUpgrades = [&] {
        int upgrades = 0;
        for (int round = 0; round < 20; ++round) {
            // UpgradeLineupPlan changes the skill and the decision in place, and the subject index
            // and the group's mark along with them. All four are set anew on each pass, or one
            // upgrade would be counted again in the passes after it.
            BattleSkill skill = BattleSkill::FromRow(SkillSource::Plan, kOwnPlan);
            RoundDecision decision{RoundDecision::kPlan, kOwnPlan, slots::kNone};
            GameState::ActionSubjectIndex = kOwnPlan;
            group._enemyParam = 0;
            Flow().UpgradeLineupPlan(skill, decision);
            const bool upgraded = decision._decisionId != kOwnPlan;
            upgrades += upgraded ? 1 : 0;
            // The index, the decision, the cost and the mark must change together. When no plan
            // was found, all four must still hold the values given above.
            EXPECT_EQ(GameState::ActionSubjectIndex, decision._decisionId);
            EXPECT_EQ(skill._planValues._partyCost, upgraded ? 0 : ownCost);
            EXPECT_EQ(group._enemyParam, upgraded ? kFoundMark : 0);
            if (upgraded) {
                EXPECT_GE(decision._decisionId, 3);
                EXPECT_LE(decision._decisionId, 6);
            }
        }
        return upgrades;
    };
    EXPECT_GT(countUpgrades(), 0) << "a foe in sight can show the line-up a new plan";

    Enemy(0)._isUntargetable = true;
    EXPECT_EQ(countUpgrades(), 0) << "with nobody to aim at, the line-up's own plan stays";
}

using EnemyGroupPlanTest = BattleTest;

/// How often in so many rolls of the numbered battle's event the enemies came together, and who took part.
int PlansRolled(int battle, int round, int rolls, std::vector<int>* members = nullptr) {
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventBattleCode = battle;
    BattleUnit& group = *GameMain::Preset().AllUnits[slots::kEnemyGroup];
    int happened = 0;
    for (int roll = 0; roll < rolls; ++roll) {
        // A non-empty list is the sign that the enemies came together, so members left from the
        // roll before would count as another success.
        group._pendingCommands.clear();
        Flow().SetState(round);
        Flow().RollEnemyGroupPlan();
        if (!group._pendingCommands.empty()) {
            ++happened;
            // The caller gets the members of the last roll that succeeded; if none did, its vector
            // is left as it was.
            if (members != nullptr) {
                *members = group._pendingCommands;
            }
        }
    }
    return happened;
}

// Five enemies are seated so that no position an event names is empty. Only the event's condition
// and its chance are then left to decide.
TEST_F(EnemyGroupPlanTest, AnEventComesSurelyInTheRoundsItsConditionNamesAndOtherwiseByItsChance) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0, 0, 0, 0, 0});
    // The bands lie 40 either side of the mean: 5 in 8 of 400 is 250, so 210 to 290, and 2 in 8 is
    // 100, so 60 to 140. The standard deviation is at most 10, so a fair roll stays inside them
    // nearly always.
    constexpr int kRolls = 400;
    // Battle 19 holds event 3 (always); 80 event 5 (the first round, else 5 in 8); 56 event 4 (rounds 1-3, else
    // 4 in 8); 64 event 7 (never certain, 2 in 8).
    const struct {
        int battle;
        int round;
        int fewest;
        int most;
    } cases[] = {
        {19, 1, kRolls, kRolls}, {19, 9, kRolls, kRolls}, {80, 1, kRolls, kRolls}, {80, 2, 210, 290},
        {56, 3, kRolls, kRolls}, {56, 4, 160, 240},       {64, 1, 60, 140},        {64, 3, 60, 140},
    };
    for (const auto& c : cases) {
        const int happened = PlansRolled(c.battle, c.round, kRolls);
        EXPECT_GE(happened, c.fewest) << "battle " << c.battle << ", round " << c.round;
        EXPECT_LE(happened, c.most) << "battle " << c.battle << ", round " << c.round;
    }
    std::vector<int> members;
    // One roll is enough, since event 3 comes every time. The slots in the result are the
    // positions plus 10.
    PlansRolled(19, 1, 1, &members);
    EXPECT_EQ(members, (std::vector<int>{10, 11, 12})) << "event 3's one option names positions 0-2";
}

// Events are numbered from one and the table from zero, so entry 1 is event 2 and entry 2 is event
// 3.
TEST_F(EnemyGroupPlanTest, AnOptionCountsOnlyWhenEveryPositionItNamesCanTakeACommand) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0, 0, 0});
    BattleUnit& group = *GameMain::Preset().AllUnits[slots::kEnemyGroup];
    // Event 2's single option needs positions 3 and 4, which hold nobody here.
    Flow().SetUpEnemyGroupPlan(MasterData::BattleEventTable[1]);
    EXPECT_TRUE(group._pendingCommands.empty());

    // With five enemies, positions 3 and 4 are filled, and the option refused before now gives
    // slots 13 and 14.
    SetUpEnemies({0, 0, 0, 0, 0});
    group._pendingCommands.clear();
    Flow().SetUpEnemyGroupPlan(MasterData::BattleEventTable[1]);
    EXPECT_EQ(group._pendingCommands, (std::vector<int>{13, 14}));

    // An unused option never counts, whatever its flags: event 3's second and third name positions 1 and 2.
    Enemy(0).SetHp(0);
    group._pendingCommands.clear();
    Flow().SetUpEnemyGroupPlan(MasterData::BattleEventTable[2]);
    EXPECT_TRUE(group._pendingCommands.empty());
}

using ScriptedRulesTest = BattleTest;

// Two allies are out of life at once, yet the defeat must be shown by a single scene.
TEST_F(ScriptedRulesTest, EarlyInTheStoryAnAllyOutOfLifeLosesTheBattleOnce) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    Ally(0).SetLife(0);
    Ally(1).SetLife(0);
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Defeat);
    EXPECT_EQ(std::ranges::count_if(GameState::SceneParticipants,
                                    [](const auto& scene) { return scene->_kind == SceneKind::Kind24; }),
              1);

    // The allies are still without life, but with the story value at 7 the same call no longer
    // ends the battle. Later tests set this value too, so that the early rule does not interfere
    // with theirs.
    GameMain::Progress()._progressValues[128] = 7;
    GameState::BattleOutcome = BattleResult::Undecided;
    GameState::SceneParticipants.clear();
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
}

// The fall of either ally loses the battle, but the rest differs. When the first falls, the second
// loses its life; when the second falls, the first loses its HP and the second keeps its life.
TEST_F(ScriptedRulesTest, InAPairBattleAFallenFirstCostsTheSecondItsLife) {
    const struct {
        int fallen;
        bool firstHpEmpty;
        bool secondLifeEmpty;
    } cases[] = {{0, true, true}, {1, true, false}};
    for (const auto& c : cases) {
        // Both allies are seated afresh, because the rule empties gauges of the one that did not
        // fall.
        SetUpParty({0, 1});
        SetUpEnemies({0});
        GameMain::Progress()._progressValues[128] = 7;
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventCode21 = true;
        GameState::BattleOutcome = BattleResult::Undecided;
        Ally(c.fallen).KnockOut();
        Flow().ApplyScriptedRulesAfterAction();
        EXPECT_EQ(GameState::BattleOutcome, BattleResult::Defeat) << c.fallen;
        EXPECT_EQ(Ally(0).IsHpEmpty(), c.firstHpEmpty) << c.fallen;
        EXPECT_EQ(Ally(1).IsLifeEmpty(), c.secondLifeEmpty) << c.fallen;
    }
}

// The leader falls once and the rule is then applied three times to the same state. Battles 11 and
// 14 announce it each time, battle 8 only the first time and battle 9 not at all.
TEST_F(ScriptedRulesTest, AFallenLeaderIsAnnouncedAfterEveryActionOrOnceAsTheBattleSays) {
    struct Case {
        int battle;
        std::size_t messages;
    };
    constexpr int kActions = 3;
    for (const Case& c : {Case{11, kActions}, Case{14, kActions}, Case{8, 1}, Case{9, 0}}) {
        SetUpParty({0, 1});
        // The second enemy stays on its feet, so the battle can remain undecided after the
        // leader's fall.
        SetUpEnemies({0, 0});
        GameMain::Progress()._progressValues[128] = 7;
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        // Reset for every case along with the scenes, so that nothing marked in one battle affects
        // the count of the next.
        GameState::BattleFlagB = false;
        GameState::BattleOutcome = BattleResult::Undecided;
        GameState::SceneParticipants.clear();
        Enemy(0).KnockOut();
        for (int action = 0; action < kActions; ++action) {
            Flow().ApplyScriptedRulesAfterAction();
        }
        const auto messages = std::ranges::count_if(
            GameState::SceneParticipants, [](const auto& scene) { return scene->_kind == SceneKind::Message; });
        EXPECT_EQ(static_cast<std::size_t>(messages), c.messages) << "battle " << c.battle;
        EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided) << "the announcement ends nothing";
    }
}

using LineupRulesTest = BattleTest;

// Position n - 1 joins in round n: position 1 in round 2, up to position 3 in round 4. Round 5
// then turns the first enemy into the boss.
TEST_F(LineupRulesTest, InTheRelayBattleMembersJoinRoundByRoundBeforeTheBoss) {
    SetUpParty({0, 1, 2, 3});
    SetUpEnemies({0});
    // All but the first member begin off the field, so each later check sees a real change.
    for (int position = 1; position < 4; ++position) {
        Ally(position)._isRemoved = true;
    }
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventCode120 = true;
    for (int round = 2; round <= 4; ++round) {
        GameState::SceneParticipants.clear();
        Flow().SetState(round);
        Flow().ApplyRelayLineup();
        EXPECT_FALSE(Ally(round - 1)._isRemoved) << round;
        ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
        EXPECT_EQ(GameState::SceneParticipants[0]->_kind, SceneKind::MemberJoins);
        // The enemy must stay the same while members are still joining.
        EXPECT_EQ(Enemy(0)._characterId, 0);
    }
    GameState::SceneParticipants.clear();
    Flow().SetState(5);
    Flow().ApplyRelayLineup();
    EXPECT_EQ(Enemy(0)._characterId, 294);
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    EXPECT_EQ(GameState::SceneParticipants.back()->_kind, SceneKind::Kind6);
}

// Two rolls meet one fallen enemy and one empty place. The fallen one is replaced first, and both
// arrivals share a single scene.
TEST_F(LineupRulesTest, ReinforcementsFillFallenPlacesWhenTheirRollComes) {
    SetUpParty({0});
    SetUpEnemies({0, 0});
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::BattleRow = {};
    GameState::BattleRow._reinforcementCount = 2;
    GameState::BattleRow._reinforcementChance = 99;
    GameState::BattleRow._followerHpFactor = 1;
    // The row counts characters from one: entry 2 brings in the character with id 1. The scene
    // likewise gives its own numbering, positions 1 and 2 and not slots 11 and 12.
    GameState::BattleRow._reinforcements = {2, 2, 2, 2, 2};
    GameState::BattleOutcome = BattleResult::Undecided;
    Enemy(1).KnockOut();
    Flow().RollReinforcements();
    EXPECT_EQ(Enemy(1)._characterId, 1);
    EXPECT_TRUE(Enemy(1).CanAct());
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    // The second roll finds the next place of the layout empty, and fills it too.
    EXPECT_EQ(GameState::SceneParticipants[0]->_actorSlots, (std::vector<int>{1, 2}));
}

using DuelTest = BattleTest;

// The parties must already be seated. The opponents follow the list of event values: after the
// first 0, wins bring on 1, 2, 3 and 0, and in the longer series 1 once more. All of it is set
// before Begin.
void StartDuelSeries(int battle = 225) {
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventCode225To239 = true;
    GameState::EventBattleCode = battle;
    GameState::EventValues = {0, 1, 2, 3, 0, 1, -1};
    GameState::BattleOutcome = BattleResult::Undecided;
    Flow().Begin();
}

std::vector<SceneKind> Kinds() {
    std::vector<SceneKind> kinds;
    for (const auto& scene : GameState::SceneParticipants) {
        kinds.push_back(scene->_kind);
    }
    return kinds;
}

using enum SceneKind;
// Each win shows its banner and each new opponent steps in under its own; the last win ends the series under the
// banner of the series won.
const std::vector<SceneKind> kNextOpponent = {Kind13, Message, Kind13, Message, Kind6};
// Nobody steps in after the last win, so there is no second banner and no Kind6 at the end.
const std::vector<SceneKind> kSeriesWon = {Kind14, Kind13, Message};

/// Fells the opponent again and again; gives the kinds of the scenes of each fall, and checks who steps in.
void FightSeries(int battle, const std::vector<int>& opponents, const std::vector<std::vector<SceneKind>>& scenes) {
    StartDuelSeries(battle);
    // The reference is taken once and knocked out at every fall, so each new opponent has to take
    // over this same unit and not a new one.
    BattleUnit& opponent = GameMain::Preset().EnemyParty.GetMember(0);
    for (std::size_t fall = 0; fall < scenes.size(); ++fall) {
        GameState::SceneParticipants.clear();
        opponent.KnockOut();
        GameMain::Preset().FlowManager->ApplyDuelRules();
        EXPECT_EQ(Kinds(), scenes[fall]) << "battle " << battle << ", win " << fall + 1;
        if (fall < opponents.size()) {
            EXPECT_EQ(GameMain::Preset().EnemyParty.GetMember(0)._characterId, opponents[fall]);
            EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
        }
    }
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Victory) << "battle " << battle;
}

// Five lists of scenes make five falls, with a newcomer after each of the first four.
TEST_F(DuelTest, ASeriesEndsInVictoryAfterFiveWinsUnderABannerForEach) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    FightSeries(225, {1, 2, 3, 0}, {kNextOpponent, kNextOpponent, kNextOpponent, kNextOpponent, kSeriesWon});
}

// Six falls here. The fifth brings on the champion with an extra message, and the sixth leads
// straight into the finale.
TEST_F(DuelTest, TheLongSeriesAnnouncesItsChampionAndEndsWithAFinale) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    // The champion is announced before it steps in, and its fall has no banner of its own before the finale.
    const std::vector<SceneKind> champion = {Kind13, Message, Message, Kind13, Message, Kind6};
    const std::vector<SceneKind> finale = {Message, Kind14, Kind13, Message};
    FightSeries(236, {1, 2, 3, 0, 1}, {kNextOpponent, kNextOpponent, kNextOpponent, kNextOpponent, champion, finale});
}

TEST_F(DuelTest, AFallenFighterIsReplacedByTheNextMember) {
    SetUpParty({0, 1, 2});
    SetUpEnemies({0});
    StartDuelSeries();
    // The set-up keeps position 1 for the retired fighter; the next one waits at position 2.
    const int second = Ally(2)._characterId;
    GameState::SceneParticipants.clear();
    Ally(0).KnockOut();
    Flow().ApplyDuelRules();
    // The fighter steps out, its bout's banner shows, and the next steps in.
    EXPECT_EQ(Kinds(), (std::vector{Kind12, Kind13, Message, Kind12}));
    EXPECT_EQ(Ally(0)._characterId, second);
    EXPECT_TRUE(Ally(0).CanAct());
    // The newcomer fights from the retired fighter's slot, so commands and scenes that use slot 0
    // now mean it.
    EXPECT_EQ(Ally(0).GetSlotId(), 0);
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
    // With three members, the second fall brings on the last of them and the third leaves nobody,
    // which loses the battle.
    Ally(0).KnockOut();
    Flow().ApplyDuelRules();
    Ally(0).KnockOut();
    Flow().ApplyDuelRules();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Defeat) << "the line-up is used up";
}

using LeaderFormsTest = BattleTest;

// The leader falls twice in the same place, first to rise in its second form and then for good.
// The scenes that the rule adds are compared each time.
TEST_F(LeaderFormsTest, TheFinalLeaderIsAnnouncedAsItRisesAndAgainUnderItsBannerAsItFalls) {
    constexpr int kFinaleBattle = 31;
    constexpr int kFirstForm = 29;
    constexpr int kSecondForm = 299;
    SetUpParty({0});
    SetUpEnemies({kFirstForm});
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventBattleCode = kFinaleBattle;
    GameState::BattleOutcome = BattleResult::Undecided;
    GameMain::Progress()._progressValues[128] = 7;
    const auto kinds = [] {
        std::vector<SceneKind> found;
        for (const auto& scene : GameState::SceneParticipants) {
            found.push_back(scene->_kind);
        }
        return found;
    };
    // A blank scene stands for the blow that felled the leader. It appears as AllySkill in the
    // lists below, and whatever the rule adds comes after it.
    GameState::SceneParticipants = {std::make_shared<SceneRequest>()};
    Enemy(0).KnockOut();
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(Enemy(0)._characterId, kSecondForm);
    EXPECT_EQ(kinds(), (std::vector{SceneKind::AllySkill, SceneKind::Message}));

    GameState::SceneParticipants = {std::make_shared<SceneRequest>()};
    Enemy(0).KnockOut();
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(kinds(), (std::vector{SceneKind::AllySkill, SceneKind::Kind28}));
    // The second fall also changes the scene that was already there: the blow's own values are
    // replaced by the code for waiting.
    EXPECT_EQ(GameState::SceneParticipants.front()->_targetValues, std::vector{value_codes::kWait});
    EXPECT_TRUE(GameState::LeaderBannerShown);
}

// The same call is made after each fall. Twice it brings the leader back in the next form, 266 to
// 267 to 268, and the battle goes on; with no form left, it ends in victory.
TEST_F(LeaderFormsTest, ALeaderRisesThroughItsFormsAndTheLastFallEndsTheBattle) {
    SetUpParty({0});
    SetUpEnemies({266});
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventCode20 = true;
    GameState::BattleOutcome = BattleResult::Undecided;
    GameMain::Progress()._progressValues[128] = 7;
    for (const int next : {267, 268}) {
        Enemy(0).KnockOut();
        Flow().ApplyScriptedRulesAfterAction();
        EXPECT_EQ(Enemy(0)._characterId, next);
        EXPECT_TRUE(Enemy(0).CanAct());
        EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
    }
    Enemy(0).KnockOut();
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Victory);
    EXPECT_EQ(GameState::SceneParticipants.back()->_kind, SceneKind::Kind5);
}

// After a blow that hit two of the enemies, all of them must drop to the lowest HP among them, and
// the scene must show one hit in place of two.
TEST_F(LeaderFormsTest, EnemiesThatShareTheirHpAllFallToTheLowest) {
    SetUpParty({0});
    SetUpEnemies({0, 0, 0});
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventCode9Or10 = true;
    GameMain::Progress()._progressValues[128] = 7;
    // These battles field eight enemies.
    for (int position = 3; position < 8; ++position) {
        Enemy(position).SetupFromEnemy(0);
    }
    // The lowest is neither first nor last, so taking the HP of either end would fail: 50, 30 and
    // 80 must all become 30.
    Enemy(0).SetHp(50);
    Enemy(1).SetHp(30);
    Enemy(2).SetHp(80);
    auto blow = std::make_shared<SceneRequest>();
    BattleActionRecord first{._unitId = 11, ._value = 12};
    BattleActionRecord second{._unitId = 12, ._value = 12};
    blow->AddTarget(first);
    blow->AddTarget(second);
    // The list shares ownership of the scene with the test, so changes the rule makes to it can be
    // read through blow afterwards.
    GameState::SceneParticipants = {blow};
    Flow().ApplyScriptedRulesAfterAction();
    EXPECT_EQ(Enemy(0).GetHp(), 30);
    EXPECT_EQ(Enemy(2).GetHp(), 30);
    // Eight enemies fill slots 10 to 17, so 18 is none of them and stands for the whole group. The
    // two equal values of 12 shrink to one entry.
    EXPECT_EQ(blow->_targetSlots, std::vector<int>{18}) << "shown as one blow on them all";
    EXPECT_EQ(blow->_targetValues.size(), 1U);
}

using RoundSimulatorTest = BattleTest;

// The entry must have at least one animation, since front on an empty list is undefined.
int FirstAnimationOf(int skill) {
    return IdNameTable::Entry(skill)._animationNum.front();
}

// Two commands and two enemies make four scenes, the allies' first. Even the guard is played as a
// blow with a value, and is told apart by its script number.
TEST_F(RoundSimulatorTest, EachCommandBecomesABlowAndEveryEnemyStrikesBack) {
    SetUpParty({0, 1});
    SetUpEnemies({0, 0});
    for (int position = 0; position < 2; ++position) {
        // The maximum is raised first so that HP never stands above it. With blows under 200,
        // neither of the enemies can fall and both are there to strike back.
        Enemy(position).SetMaxHp(5000);
        Enemy(position).SetHp(5000);
    }
    GameState::PositionEnabled = {true, true};
    RoundSimulator& simulator = RoundSimulator::GetInstance();
    // Init hands the simulator the units and the progress record and must come before Run, which
    // takes no arguments.
    simulator.Init(Battle().AllyUnits, Battle().EnemyUnits, GameMain::Progress());
    GameState::ResultListA = {{0, 10, 1, 0, 0}, {1, 11, action_ids::kGuard, 0, 0}};
    simulator.Run();
    ASSERT_EQ(GameState::SceneParticipants.size(), 4U);
    for (int scene = 0; scene < 2; ++scene) {
        const auto& blow = *GameState::SceneParticipants[scene];
        ASSERT_EQ(blow._targetValues.size(), 1U);
        EXPECT_GE(blow._targetValues[0], 50);
        EXPECT_LT(blow._targetValues[0], 200);
    }
    EXPECT_EQ(GameState::SceneParticipants[1]->_scriptNumber, 60);
    EXPECT_EQ(GameState::SceneParticipants[2]->_kind, SceneKind::EnemySkill);
}

// Restoring items use 251 plus their number: item 2 gives 253 and item 4 gives 255. Item 5 is of
// the other sort and takes the first animation of skill 10.
TEST_F(RoundSimulatorTest, ARestoringItemIsShownByItsOwnAnimationOfTheSalveSkill) {
    // The salve skill's animations are 251 to 255, one for each restoring item; a thrown pot shows its skill's first.
    struct Case {
        int item;
        int script;
    };
    for (const Case c : {Case{0, 251}, Case{2, 253}, Case{4, 255}, Case{5, FirstAnimationOf(10)}}) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        SetUpParty({0, 1});
        SetUpEnemies({0});
        ProgressRecord& progress = GameMain::Progress();
        // The mode is switched on for the run only. It is put back before the ASSERT below, so a
        // failure there cannot leave it set.
        progress._mode = 1;
        progress.AddItem(c.item);
        GameState::PositionEnabled = {true};
        GameMain::Preset()._roundDecisions = {{RoundDecision::kItem, c.item, 0}};
        RoundSimulator& simulator = RoundSimulator::GetInstance();
        simulator.Init(Battle().AllyUnits, Battle().EnemyUnits, progress);
        simulator.Run();
        progress._mode = 0;
        const auto used = std::ranges::find(GameState::SceneParticipants, SceneKind::AllySkill,
                                            [](const auto& scene) { return scene->_kind; });
        ASSERT_NE(used, GameState::SceneParticipants.end());
        EXPECT_EQ((*used)->_scriptNumber, c.script);
    }
}

// Here the main point is that Run returns at all: a search that repeated its pick until it met a
// standing target would go on for ever. The command must still produce a scene.
TEST_F(RoundSimulatorTest, ABlowAtFallenFoesEndsItsSearch) {
    SetUpParty({0});
    SetUpEnemies({0, 0});
    // Stale marks say a place beyond the group stands, so no pick inside the group can succeed.
    GameState::PositionEnabled = {};
    // Only two enemies are seated, at places 0 and 1, so the mark on place 5 says that someone
    // stands while no place within the group is marked.
    GameState::PositionEnabled[5] = true;
    RoundSimulator& simulator = RoundSimulator::GetInstance();
    simulator.Init(Battle().AllyUnits, Battle().EnemyUnits, GameMain::Progress());
    GameState::ResultListA = {{0, 10, 1, 0, 0}};
    simulator.Run();
    EXPECT_FALSE(GameState::SceneParticipants.empty());
}

}  // namespace
}  // namespace ember::test
