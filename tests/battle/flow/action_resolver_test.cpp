/*
 * Runs single battle commands through the action resolver and checks the scenes, wounds, marks and
 * growth they leave behind. A test builds its parties, adjusts units and shared GameState flags,
 * makes a skill from a table row and resolves it. The helpers hand back the last scene queued,
 * while tests that need the whole list read GameState::SceneParticipants after ResolveCommand.
 * Because each skill is a fresh object, a case can force its hit, its area or its handler kind
 * without touching the table. Loops rebuild the parties where a case must start clean, and flags
 * are set after that. Where chance decides, a test repeats the action and judges the tries
 * together.
 */
#include <algorithm>
#include <array>

#include "battle/action/action_resolver.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/skill_learning.h"
#include "data/battle/action_ids.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "data/master/item_rows.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

using ActionResolverTest = BattleTest;

/// An ally's technique that gives it what its blow takes.
constexpr int kDrainAction = 213;

/// Resolves one command on its own, as the round would, and gives what the stage is to show.
std::shared_ptr<SceneRequest> ResolveSkill(int actorSlot, int targetSlot, int actionId,
                                           std::shared_ptr<BattleSkill> skill) {
    // Both trailing numbers are zero here. A test that uses up what lies in another slot, such as
    // the staff or the salve, builds its own command with that slot as the last number.
    BattleTest::ResolveCommand({actorSlot, targetSlot, actionId, 0, 0}, std::move(skill));
    // Gives the last scene alone, so an action that queues several, such as a blow with its
    // follow-up, has to be read from the list itself. An empty list gives null, which a test must
    // rule out before it reads the scene.
    return GameState::SceneParticipants.empty() ? nullptr : GameState::SceneParticipants.back();
}

// Makes a new skill on each call, so whatever a resolution changes in it is gone by the next. The
// source picks the table, and it matters because the same number names different actions: 16 is
// the party's Cross Cut and the enemies' Bite.
std::shared_ptr<SceneRequest> ResolveAction(int actorSlot, int targetSlot, SkillSource source, int actionId) {
    return ResolveSkill(actorSlot, targetSlot, actionId,
                        std::make_shared<BattleSkill>(BattleSkill::FromRow(source, actionId)));
}

/// An action of the party's own table.
std::shared_ptr<SceneRequest> ResolveAllyAction(int actorSlot, int targetSlot, int actionId) {
    return ResolveAction(actorSlot, targetSlot, SkillSource::Ally, actionId);
}

// The ally starts at 50 Hp to leave room for the heal, and the expected Hp stops at its maximum.
// With a maximum of 80, a drain of 20 would lead to 70 and one of 45 to 80.
TEST_F(ActionResolverTest, ADrainHealsByWhatItTookAndNeverByTheCodeOfADefeat) {
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& ally = Ally(0);
    BattleUnit& enemy = Enemy(0);
    ally.SetPointsA(ally.GetMaxPointsA());
    ally.SetHp(50);
    // Nothing resists the drain.
    enemy.SetStat5Base(0);

    // Slot 10 is the place of the first foe, the same one that other tests write as
    // slots::kFirstEnemy.
    const auto taken = ResolveAllyAction(0, 10, kDrainAction);
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->_targetValues.size(), 1U);
    const int damage = taken->_targetValues[0];
    ASSERT_GT(damage, 0);
    EXPECT_EQ(ally.GetHp(), std::min(50 + damage, ally.GetMaxHp()));
    // The scene gives the actor's gain with the sign turned: a target's positive value is Hp lost,
    // so a drain of 20 shows 20 for the foe and -20 for the ally.
    EXPECT_EQ(taken->_actorValue, -damage);

    // A foe that falls at 0 Hp shows the code of a defeat, which once healed the actor by minus ten thousand.
    ally.SetHp(50);
    enemy._diesAtZeroHp = true;
    // With a single Hp left, a drain that does any damage at all is a fatal one.
    enemy.SetHp(1);
    const auto defeat = ResolveAllyAction(0, 10, kDrainAction);
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->_targetValues[0], value_codes::kDefeated);
    EXPECT_EQ(defeat->_actorValue, value_codes::kDefeated);
    // The defeat code stands in the scene where an amount would otherwise be, so it has to be told
    // apart from a number before the actor is healed. The ally therefore stays at exactly 50.
    EXPECT_EQ(ally.GetHp(), 50);
}

// The ally casts each stance on itself, being both actor and target. Both stances go through the
// same steps with new parties, so the second does not profit from the affinity that the first has
// cleared.
TEST_F(ActionResolverTest, TheHazeAndTheTwinClearTheAffinityThatTheWornItemsLend) {
    constexpr int kHeatHaze = 180;
    constexpr int kShadowTwin = 211;
    for (const int stance : {kHeatHaze, kShadowTwin}) {
        SetUpParty({0});
        SetUpEnemies({0});
        BattleUnit& ally = Ally(0);
        ally.SetPointsA(ally.GetMaxPointsA());
        ally.SetPointsB(ally.GetMaxPointsB());
        // Reset comes before Apply so that the affinity is exactly 3, whatever the set-up left in
        // it. The assertion that follows makes sure that the final zero is a change and not the
        // starting value.
        ally._affinity.Reset();
        ally._affinity.Apply(3, MasterRow132::kMail);
        ASSERT_EQ(ally._affinity.GetValue(), 3);
        ResolveAllyAction(0, 0, stance);
        EXPECT_EQ(ally._affinity.GetValue(), 0) << "stance " << stance;
    }
}

TEST_F(ActionResolverTest, MirrorWaterThrowsItsUsersWoundsBackAtTheFoe) {
    constexpr int kMirrorWater = 48;
    // The first member has 80 Hp and stat 5 of 22. The answer strikes for twice that stat, and for 40 more for each
    // 16 Hp lost, divided by 80 / 64 + 1: at 16 Hp, 44 + 40 x 4 / 2 = 124 before the foe's defence.
    struct Case {
        int userHp;
        int least;
        int most;
    };
    // An unhurt user adds nothing for wounds, which leaves 2 x 22 = 44 and the range 35 to 50. At
    // 16 Hp, 64 are lost, which is 4 steps of 16, and 80 / 64 is 1 in whole numbers, so the
    // divisor is 2 and the sum 124, within 110 to 130. The two ranges lie far apart, so an answer
    // that ignored the wounds would fail the second case.
    const std::array cases = {Case{80, 35, 50}, Case{16, 110, 130}};
    for (const Case& c : cases) {
        SetUpParty({0});
        SetUpEnemies({0, 3});
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetHp(c.userHp);
        const int foeHp = Enemy(1).GetHp();
        // The second foe is the target, so a blow that simply went to the first foe would be
        // noticed.
        const auto scene = ResolveAllyAction(0, slots::kFirstEnemy + 1, kMirrorWater);
        ASSERT_NE(scene, nullptr) << c.userHp;
        ASSERT_EQ(scene->_targetSlots, std::vector<int>{slots::kFirstEnemy + 1}) << c.userHp;
        EXPECT_GE(scene->_targetValues[0], c.least) << c.userHp;
        EXPECT_LE(scene->_targetValues[0], c.most) << c.userHp;
        EXPECT_EQ(Enemy(1).GetHp(), foeHp - scene->_targetValues[0]) << c.userHp;
        EXPECT_EQ(Ally(0).GetHp(), c.userHp) << "the water never turns on its user";
    }
}

TEST_F(ActionResolverTest, UsingATechniqueMayMasterIt) {
    constexpr int kCrossCut = 16;
    SetUpParty({0});
    SetUpEnemies({0});
    ASSERT_FALSE(GameMain::Progress()._learnedSkills[kCrossCut]);
    // Mastery is a matter of chance, so the technique is used up to 200 times and the loop ends as
    // soon as IdList holds something.
    for (int use = 0; use < 200 && GameState::IdList.empty(); ++use) {
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Enemy(0).SetHp(Enemy(0).GetMaxHp());
        // Hp and life are separate stores. Both are refilled before each use, along with the
        // ally's points, so that neither a fallen foe nor an unpaid cost spoils the later tries.
        Enemy(0).SetLife(Enemy(0).GetMaxLife());
        ResolveAllyAction(0, 10, kCrossCut);
    }
    // Since the loop stops at the first entry, the list must hold this one number once.
    EXPECT_EQ(GameState::IdList, std::vector<int>{kCrossCut});
}

TEST_F(ActionResolverTest, AnAllyMastersNothingByUsingAnEnemysAction) {
    // The enemies' Bite has the number of the party's Cross Cut, which using Cross Cut itself may master.
    constexpr int kBite = 16;
    SetUpParty({0});
    SetUpEnemies({0});
    ASSERT_FALSE(GameMain::Progress()._learnedSkills[kBite]);
    // Unlike the loop for Cross Cut, this one has no early end: the claim is that nothing is
    // mastered, so each of the 200 uses has to pass without an entry.
    for (int use = 0; use < 200; ++use) {
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Enemy(0).SetHp(Enemy(0).GetMaxHp());
        Enemy(0).SetLife(Enemy(0).GetMaxLife());
        // An ally acts here with a row of the enemies' table. The number 16 alone would lead to
        // Cross Cut, so the resolver has to heed the skill's source and not just its number.
        ASSERT_NE(ResolveAction(0, slots::kFirstEnemy, SkillSource::Enemy, kBite), nullptr) << "use " << use;
    }
    EXPECT_TRUE(GameState::IdList.empty());
}

TEST_F(ActionResolverTest, AnAllyMayLearnATechniqueFromItsFoeAndPerformsItFree) {
    SetUpParty({0});
    SetUpEnemies({0});
    // The pointer is followed at once, so the master data must hold row 1. Its candidates are the
    // actions that may come out of using action 1.
    const auto& row = *MasterData::FindRow67(1);
    int learned = action_ids::kNone;
    // Learning is rare enough to be given up to 5000 uses. The value kNone in learned means that
    // nothing has come yet, and the assertion after the loop fails if it is still there.
    for (int use = 0; use < 5000 && learned == action_ids::kNone; ++use) {
        // A single point is left to the ally, and it must still be there after the use that brings
        // a new technique. That is how the test sees that the new technique cost nothing.
        Ally(0).SetPointsA(1);
        Enemy(0).SetHp(Enemy(0).GetMaxHp());
        Enemy(0).SetLife(Enemy(0).GetMaxLife());
        const auto scene = ResolveAllyAction(0, 10, 1);
        ASSERT_NE(scene, nullptr);
        // The command names action 1 in each use, so a scene with any other code shows that a
        // learned technique took its place. That code is then the number of the technique.
        if (scene->_code != 1) {
            learned = scene->_code;
            EXPECT_EQ(Ally(0).GetPointsA(), 1) << "performed free";
            EXPECT_EQ(std::ranges::count(scene->_flaggedTargetsB, 0), 1);
        }
    }
    ASSERT_NE(learned, action_ids::kNone);
    EXPECT_TRUE(std::ranges::any_of(row._candidates, [&](const auto& c) { return c._actionId == learned; }));
    // What is learned may be kept in the unit's own skill list or in the party's progress, so
    // finding it in either place is enough.
    EXPECT_TRUE(Ally(0)._skillList->Contains(learned) || GameMain::Progress()._learnedSkills[learned]);
}

TEST_F(ActionResolverTest, APlanStrikesWithTheBlowsOfAllItsMembers) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GamePreset& preset = Battle();
    // The group is a unit of its own in AllUnits, apart from the members. Its _pendingCommands
    // name the members who take part, here slots 0 and 1, and the number of blows expected below
    // follows from them.
    BattleUnit& group = *preset.AllUnits[slots::kAllyGroup];
    group._isAlly = true;
    group._pendingCommands = {0, 1};
    auto plan = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, 0));
    // The counts below hold for a plan of kind 0. Should the table's row change, the test stops
    // here instead of failing later with a puzzling number of blows.
    ASSERT_EQ(plan->_linkIndexA, 0);
    ResolveCommand({slots::kAllyGroup, slots::kFirstEnemy, 0, -1, -1}, plan);
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    const SceneRequest& scene = *GameState::SceneParticipants[0];
    EXPECT_EQ(scene._targetSlots, std::vector<int>{slots::kFirstEnemy});
    EXPECT_EQ(GameState::ComboList.size(), 2U) << "one blow for each member";
    // The two blows do not get a scene each: the one scene carries them both, in the same order as
    // ComboList.
    EXPECT_EQ(scene._targetExtras, GameState::ComboList);
}

TEST_F(ActionResolverTest, APlanMemberWithoutAFittingEntryJoinsWithTheBlowOfTheMemberBefore) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GamePreset& preset = Battle();
    BattleUnit& group = *preset.AllUnits[slots::kAllyGroup];
    group._isAlly = true;
    group._pendingCommands = {0, 1};
    BattleUnit& bare = Ally(1);
    // Clearing entries 0 to 3 leaves the second member nothing that could fit its part in the
    // plan.
    for (int entry = 0; entry < 4; ++entry) {
        bare._slotTable->ClearEntry(entry);
    }
    auto plan = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, 0));
    ResolveCommand({slots::kAllyGroup, slots::kFirstEnemy, 0, -1, -1}, plan);
    ASSERT_EQ(GameState::ComboList.size(), 2U);
    // The bare member still counts as a blow of its own, so the list keeps two places and the
    // second repeats the first.
    EXPECT_EQ(GameState::ComboList[1], GameState::ComboList[0]);
    // Without this check the comparison that follows would also hold if neither member grew at
    // all, since two arrays full of false are equal.
    ASSERT_TRUE(std::ranges::any_of(Ally(0)._skillGrowthEnabled, std::identity{})) << "the first member's blow grows";
    EXPECT_EQ(bare._skillGrowthEnabled, Ally(0)._skillGrowthEnabled) << "and so does the same in the bare member";
}

// Two rules meet here. The scene is picked by the grade of the last foe the action comes to, while
// the list of targets ends at the foe whose answer cuts the action short. The test sets them
// against each other, with the struck foe and the grading foe at opposite ends of the side.
TEST_F(ActionResolverTest, AGradedAfflictionShowsTheGradeOfTheLastFoeItComesToEvenWhenAnAnswerCutsItShort) {
    constexpr int kFiveThrows = 155;
    SetUpParty({0});
    SetUpEnemies({0, 0, 0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
    Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
    // The first foe is hale, the last nearly spent: their grades differ by two.
    Enemy(0).SetMaxHp(999);
    Enemy(0).SetHp(999);
    Enemy(2).SetHp(1);
    // The first foe answers the throws with the action it holds, so they reach no other foe.
    auto held = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, 0));
    // Set to 1000, the answer is sure to land, so chance does not decide whether it takes effect.
    held->_code = 1000;
    Enemy(0)._pinnedSkill = held;
    Enemy(0)._actionPinned = true;
    auto throws = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kFiveThrows));
    throws->_paramF = ActionArea::WholeSide;
    // These switches let the throws set off an action that a foe holds. The single target asserted
    // further down shows that the answer did come.
    throws->_switches[BattleSkill::kTriggersHeldA] = true;
    throws->_switches[BattleSkill::kTriggersHeldB] = true;
    ResolveCommand({0, slots::kFirstEnemy, kFiveThrows, 0, 0}, std::move(throws));
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    const SceneRequest& scene = *GameState::SceneParticipants.front();
    ASSERT_EQ(scene._targetSlots, std::vector<int>{Enemy(0)._slotId}) << "the answer cuts the throws short";
    const auto& variants = IdNameTable::Entry(kFiveThrows)._animationNum;
    // Entry 2 is read next, so the list must have at least three entries. The assertion ends the
    // test before a read past the end.
    ASSERT_GT(variants.size(), 2U);
    // The first foe has the lowest grade and would show entry 0, and the last, two grades on,
    // shows entry 2. This entry can therefore not come from the one foe that stands in the target
    // list.
    EXPECT_EQ(scene._scriptNumber, variants[2]) << "the grade of the last foe, nearly spent";
}

TEST_F(ActionResolverTest, AnActionWithoutAHandlerIsStillShown) {
    SetUpParty({0});
    SetUpEnemies({0});
    // Nothing more is learned in this battle, which would change the action.
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    // The two kinds lie on either side of those that have a handler, one negative and one too
    // large. Neither may be used to look up a handler unchecked.
    for (const int kind : {-1, 255}) {
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, 1));
        skill->_linkIndexA = kind;
        ResolveCommand({0, 10, 1, 0, 0}, skill);
        // The parties are not rebuilt between the two passes, so a count of one in the second also
        // means that the scene of the first is no longer in the list.
        ASSERT_EQ(GameState::SceneParticipants.size(), 1U) << "kind " << kind;
        EXPECT_TRUE(GameState::SceneParticipants[0]->_targetSlots.empty());
        EXPECT_EQ(Enemy(0).GetHp(), Enemy(0).GetMaxHp());
    }
}

/// Lets one ally strike the first foe, then heal itself, so many times; gives what the two scores became.
std::pair<int, int> StrikeAndHealRepeatedly(int times) {
    constexpr int kBareHands = 0;
    constexpr int kMendingLight = 90;
    for (int turn = 0; turn < times; ++turn) {
        BattleUnit& ally = GameMain::Preset().AllyParty.GetMember(0);
        BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(0);
        // The foe is refilled each turn so that it outlasts all the blows, and the ally is brought
        // down to 1 Hp so that the heal always has something to restore.
        enemy.SetHp(enemy.GetMaxHp());
        ally.SetHp(1);
        ally.SetPointsA(ally.GetMaxPointsA());
        ResolveAllyAction(0, 10, kBareHands);
        ResolveAllyAction(0, 0, kMendingLight);
    }
    const BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    return {flow.GetScoreALow(), flow.GetScoreBLow()};
}

TEST_F(ActionResolverTest, BlowsAndHealsScoreOnlyInTheChallenge) {
    SetUpParty({0});
    SetUpEnemies({0});
    // Both scores start at one; an ordinary battle never rolls for them.
    GameState::EventCode255 = false;
    EXPECT_EQ(StrikeAndHealRepeatedly(12), std::make_pair(1, 1));

    // In the challenge each blow may raise the first score and each heal the second, a quarter of the time.
    GameState::EventCode255 = true;
    // The battle is the same one as before, with no new parties in between. The scores thus start
    // from the 1 that the first call has just confirmed, and the flag is the one thing that
    // differs.
    const auto [blows, heals] = StrikeAndHealRepeatedly(12);
    EXPECT_GT(blows, 1);
    EXPECT_GT(heals, 1);
    // GameState is shared, so the challenge is switched off again once the scores are read.
    GameState::EventCode255 = false;
}

/// Strikes the first foe with the basic attack of the weapon in slot 0; gives every scene of the action.
std::vector<std::shared_ptr<SceneRequest>> StrikeWithFirstWeapon() {
    GamePreset& preset = GameMain::Preset();
    BattleUnit& ally = preset.AllyParty.GetMember(0);
    // The attack follows from the kind of weapon that the case has put into slot 0, so the action
    // always fits the weapon in hand.
    const int attack = ally._slotTable->GetEntryKindGroup(0);
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, attack));
    // Every blow lands, so that each case strikes.
    skill->_code = 1000;
    BattleTest::ResolveCommand({0, slots::kFirstEnemy, attack, 0, 0}, std::move(skill));
    // The whole list is given back because a follow-up adds a scene of its own, and the caller has
    // to compare the first with the last.
    return GameState::SceneParticipants;
}

TEST_F(ActionResolverTest, AMemberWithASecondWeaponFollowsUpAndShowsBothBlowsAsOne) {
    constexpr int kShortSword = 8;
    constexpr int kRoadSword = 9;
    constexpr int kBoundBlade = 13;
    constexpr int kSingleStriker = 16;
    struct Case {
        const char* name;
        bool canFollowUp;
        int firstWeapon;
        int secondWeapon;
        int character;
        std::size_t scenes;
    };
    // The first row meets every condition for a follow-up. Each of the others changes one thing:
    // the knack, the second weapon, the character, or a bound blade in the first or the second
    // hand. A row that fails therefore points to the rule that no longer holds.
    for (const Case& c :
         {Case{"two swords", true, kShortSword, kRoadSword, 0, 2},
          Case{"no knack for it", false, kShortSword, kRoadSword, 0, 1}, Case{"one sword", true, kShortSword, -1, 0, 1},
          Case{"one who never strikes twice", true, kShortSword, kRoadSword, kSingleStriker, 1},
          Case{"a bound blade strikes once", true, kBoundBlade, kRoadSword, 0, 1},
          Case{"a bound second blade stays still", true, kShortSword, kBoundBlade, 0, 1}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        BattleUnit& ally = Ally(0);
        BattleUnit& enemy = Enemy(0);
        ally._slotTable->SetEntry(0, c.firstWeapon);
        // An entry of -1 leaves the second hand empty.
        ally._slotTable->SetEntry(1, c.secondWeapon);
        ally._equipmentFlag191 = c.canFollowUp;
        ally._characterId = c.character;
        // So much Hp lets the foe survive both blows, and what it lacks afterwards is their exact
        // sum.
        enemy.SetMaxHp(9999);
        enemy.SetHp(9999);

        const auto scenes = StrikeWithFirstWeapon();
        ASSERT_EQ(scenes.size(), c.scenes) << c.name;
        const SceneRequest& shown = *scenes.back();
        ASSERT_EQ(shown._targetSlots, std::vector<int>{slots::kFirstEnemy}) << c.name;
        const int lost = 9999 - enemy.GetHp();
        // If the two blows took 30 and 20, the last scene would have to show 50. With a single
        // blow the last scene is also the first, and the same check holds.
        EXPECT_EQ(shown._targetValues.front(), lost) << c.name << ": the combined scene shows all that was lost";
        if (c.scenes == 2) {
            const SceneRequest& first = *scenes.front();
            EXPECT_EQ(first._targetValues.front(), value_codes::kNothing) << "the first blow shows no number";
            // Though it shows no number, the first scene keeps the code of the first weapon's
            // attack.
            EXPECT_EQ(first._code, ally._slotTable->GetEntryKindGroup(0));
            EXPECT_GT(lost, 0);
        }
    }
}

TEST_F(ActionResolverTest, TheTripShowsTheFoesItStrikesFromTheHighestPlaceKeyDown) {
    constexpr int kTrip = 110;
    SetUpParty({0});
    SetUpEnemies({0, 0, 0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    // The keys belong to the foes in order of their slots: slot 10 has 1, slot 11 has 5 and slot
    // 12 has 3. From the highest key down this gives 11, 12, 10, an order that neither the slots
    // nor the rising keys would produce.
    GameState::EnemyOrder = {1, 5, 3, 0, 0, 0, 0, 0, 0, 0};
    Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
    auto trip = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kTrip));
    trip->_paramF = ActionArea::WholeSide;
    trip->_code = 1000;
    ResolveCommand({0, slots::kFirstEnemy, kTrip, 0, 0}, std::move(trip));
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    const SceneRequest& scene = *GameState::SceneParticipants.front();
    EXPECT_EQ(scene._targetSlots, (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(scene._targetValues.size(), 3U) << "every list follows its slot";
}

TEST_F(ActionResolverTest, TheFlurryPlaysTheSceneOfItsActorsLevel) {
    constexpr int kFlurry = 170;
    struct Case {
        int level;
        int variant;
    };
    // The cases fit one scene for every five levels, up to the tenth: 23 / 5 gives 4 and 45 / 5
    // gives 9. Level 99 would give 19 and is held at 9, so the list is never read past its last
    // scene.
    for (const Case& c : {Case{0, 0}, Case{23, 4}, Case{45, 9}, Case{99, 9}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        BattleUnit& ally = Ally(0);
        const int school = BattleSkill::FromRow(SkillSource::Ally, kFlurry)._category;
        std::array<int, 6> levels{};
        // The six levels belong to the categories 6 to 11, hence the shift: category 8 is kept at
        // index 2. With at(), a category outside that range throws instead of writing elsewhere.
        levels.at(school - 6) = c.level;
        ally.SetSkillLevelsB(levels);
        ally.SetPointsB(ally.GetMaxPointsB());
        ally.SetPointsA(ally.GetMaxPointsA());
        const auto scene = ResolveAllyAction(0, slots::kFirstEnemy, kFlurry);
        ASSERT_NE(scene, nullptr) << "level " << c.level;
        EXPECT_EQ(scene->_scriptNumber, IdNameTable::Entry(kFlurry)._animationNum[c.variant]) << "level " << c.level;
    }
}

TEST_F(ActionResolverTest, ALanceOfALowLevelStrikesOneFoeAndFindsAnotherWhenItsTargetIsGone) {
    constexpr int kFireLance = 177;
    struct Case {
        int level;
        bool targetGone;
        std::size_t struck;
    };
    // At level 0 the lance strikes one foe, and at level 20 all three. The middle case takes its
    // target away, and the lance must still strike one foe.
    for (const Case& c : {Case{0, false, 1}, Case{0, true, 1}, Case{20, false, 3}}) {
        SetUpParty({0});
        SetUpEnemies({0, 0, 0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        BattleUnit& ally = Ally(0);
        auto lance = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kFireLance));
        // The area is the whole side in all three cases, so it is the level that holds the lance
        // to a single foe.
        lance->_paramF = ActionArea::WholeSide;
        lance->_code = 1000;
        std::array<int, 6> levels{};
        levels.at(lance->_category - 6) = c.level;
        ally.SetSkillLevelsB(levels);
        ally.SetPointsB(ally.GetMaxPointsB());
        if (c.targetGone) {
            // Both Hp and life are emptied, so that the second foe no longer stands as a target.
            Enemy(1).SetHp(0);
            Enemy(1).SetLife(0);
        }
        ResolveCommand({0, slots::kFirstEnemy + 1, kFireLance, 0, 0}, std::move(lance));
        ASSERT_EQ(GameState::SceneParticipants.size(), 1U) << "level " << c.level;
        const SceneRequest& scene = *GameState::SceneParticipants.front();
        ASSERT_EQ(scene._targetSlots.size(), c.struck) << "level " << c.level;
        if (c.struck == 1) {
            // Two truths are compared: the struck foe is the one aimed at exactly when that one
            // still stands. With the target gone, any other slot will do, as the test does not say
            // which foe is found.
            EXPECT_EQ(scene._targetSlots.front() == slots::kFirstEnemy + 1, !c.targetGone);
        }
    }
}

TEST_F(ActionResolverTest, AFoeWhoseTargetIsGoneReachesFurtherDownItsListForAnotherActionAsTheRoundsGoOn) {
    // The creeper's list holds its one action that needs no foe in its last place, three beyond its own level.
    constexpr int kStormCreeper = 41;
    constexpr int kFirstAction = 19;
    struct Case {
        int round;
        bool reaches;
    };
    // The change falls between rounds 15 and 16, so the cases sit right at that edge, with round 1
    // as the plain start.
    for (const Case& c : {Case{1, false}, Case{15, false}, Case{16, true}}) {
        SCOPED_TRACE(c.round);
        SetUpParty({0});
        SetUpEnemies({kStormCreeper});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Battle().FlowManager->SetState(c.round);
        int resolved = 0;
        // What is drawn is a matter of chance, so 64 attempts are counted. In the early rounds not
        // one may find an action; in round 16 at least one must, yet not all of them.
        for (int attempt = 0; attempt < 64; ++attempt) {
            // The skill is handed over with each command, so every attempt needs a new one.
            auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, kFirstAction));
            // The target kNone stands for a foe that is gone. The result of ResolveCommand tells
            // whether another action was found.
            resolved +=
                ResolveCommand({slots::kFirstEnemy, slots::kNone, kFirstAction, 0, 0}, std::move(skill)) ? 1 : 0;
        }
        EXPECT_EQ(resolved > 0, c.reaches) << resolved << " of 64 found an action";
        EXPECT_LT(resolved, 64) << "only the widest draw reaches it";
    }
}

TEST_F(ActionResolverTest, TwoStrikesGiveUpOnTheirOtherTargetsWhenTheFirstIsNotHit) {
    struct Case {
        int actionId;
        int kind;
        bool lands;
        std::size_t struck;
        bool givesUpScene;
    };
    // Both strikes are aimed at three foes. When action 31 misses the first, it stops there and
    // switches to script 240; action 62 stops as well but keeps its usual scene. When 31 lands, it
    // goes on to all three.
    for (const Case& c : {Case{31, 0, false, 1, true}, Case{62, 1, false, 1, false}, Case{31, 0, true, 3, false}}) {
        SetUpParty({0});
        SetUpEnemies({0, 0, 0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        auto strike = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, c.actionId));
        strike->_linkIndexA = c.kind;
        strike->_paramF = ActionArea::WholeSide;
        // A code of 1000 makes the strike sure to land and one of -1000 sure to miss, which takes
        // chance out of the count of foes.
        strike->_code = c.lands ? 1000 : -1000;
        ResolveCommand({0, slots::kFirstEnemy, c.actionId, 0, 0}, std::move(strike));
        ASSERT_EQ(GameState::SceneParticipants.size(), 1U) << c.actionId;
        const SceneRequest& scene = *GameState::SceneParticipants.front();
        EXPECT_EQ(scene._targetSlots.size(), c.struck) << c.actionId << (c.lands ? " landing" : " missing");
        EXPECT_EQ(scene._scriptNumber == 240, c.givesUpScene) << c.actionId;
    }
}

TEST_F(ActionResolverTest, AMissedAfflictionOfTheListedKindsShowsThePlainMiss) {
    constexpr int kListedAction = 130;
    constexpr int kUnlistedAction = 131;
    constexpr int kMissScene = 7;
    for (const int kind : {2, 14, 18}) {
        // Both actions are given the same kind and the same sure miss, so the action's number is
        // what decides between the two scenes.
        for (const int actionId : {kListedAction, kUnlistedAction}) {
            SetUpParty({0});
            SetUpEnemies({0});
            GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
            Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
            Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
            auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, actionId));
            skill->_linkIndexA = kind;
            skill->_code = -1000;  // never lands
            ResolveCommand({0, slots::kFirstEnemy, actionId, 0, 0}, std::move(skill));
            ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
            const int scene = GameState::SceneParticipants.front()->_scriptNumber;
            const int miss = IdNameTable::Entry(kMissScene)._animationNum.front();
            // The check works both ways: action 130 must show the first scene of entry 7, and
            // action 131 must show some other one.
            EXPECT_EQ(scene == miss, actionId == kListedAction) << "kind " << kind << ", action " << actionId;
        }
    }
}

TEST_F(ActionResolverTest, TheFinishingAfflictionMarksAFoeItLeavesWithoutHp) {
    constexpr int kFinishingSpell = 201;
    constexpr int kOtherSpell = 200;
    constexpr int kAfflictKind = 18;
    struct Case {
        int actionId;
        bool downAlready;
        bool immune;
        bool marked;
    };
    // The mark needs the finishing spell and a foe without Hp. The second case uses the spell on a
    // foe that keeps its Hp, and the third uses another spell on a foe that has none.
    for (const Case& c : {Case{kFinishingSpell, true, false, true}, Case{kFinishingSpell, false, true, false},
                          Case{kOtherSpell, true, false, false}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        BattleUnit& foe = Enemy(0);
        // The mark is cleared beforehand, so that finding it afterwards is the work of this
        // action.
        foe._defeatedMark = false;
        // Immunity to all of these conditions keeps the spell from wearing the foe down in the
        // second case, so its Hp must not be empty at the end.
        foe._immuneKnockOut = foe._immuneStatus1 = foe._immuneStatus2 = foe._immuneStatus34 = c.immune;
        foe._immuneExtraStatus = foe._immuneConditions = foe._immunePoison = foe._immuneStatus5 = c.immune;
        if (c.downAlready) {
            foe.SetHp(0);
        }
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, c.actionId));
        skill->_linkIndexA = kAfflictKind;
        skill->_code = 1000;
        ResolveCommand({0, slots::kFirstEnemy, c.actionId, 0, 0}, std::move(skill));
        // The spell itself must not change whether the foe has Hp left. Otherwise the mark would
        // be judged on a state other than the one the case describes.
        EXPECT_EQ(foe.IsHpEmpty(), c.downAlready) << "action " << c.actionId;
        EXPECT_EQ(foe._defeatedMark, c.marked) << "action " << c.actionId << ", immune " << c.immune;
    }
}

TEST_F(ActionResolverTest, BanishStrikesTheFoesOfTheDispelledClassAndThoseOfNoClassAndSparesTheRest) {
    constexpr int kBanish = 200;
    struct Case {
        int classBits;
        bool struck;
    };
    // Bit 8 is the dispelled class. One matching bit is enough, so 8 | 2 = 10 is struck although 2
    // alone is spared, and a foe with no bits at all is struck too.
    for (const Case c : {Case{0, true}, Case{8, true}, Case{8 | 2, true}, Case{2, false}, Case{16, false}}) {
        SCOPED_TRACE(testing::Message() << "class bits " << c.classBits);
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        BattleUnit& foe = Enemy(0);
        foe._subState->_attributeBits = c.classBits;
        const auto shown = ResolveAllyAction(0, slots::kFirstEnemy, kBanish);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->_targetSlots.size(), 1U) << "a spared foe is still shown";
        EXPECT_EQ(shown->_targetSlots[0], slots::kFirstEnemy);
        // A spared foe also has its place in the scene, so whether it was struck is read from its
        // Hp.
        EXPECT_EQ(foe.GetHp() < foe.GetMaxHp(), c.struck);
    }
    // An ally of no class is spared.
    SetUpParty({0, 1});
    SetUpEnemies({0});
    Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
    Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
    // The same zero that has a foe struck must leave a partner alone, so here it is the side that
    // makes the difference.
    Ally(1)._subState->_attributeBits = 0;
    const int hp = Ally(1).GetHp();
    ASSERT_NE(ResolveAllyAction(0, 1, kBanish), nullptr);
    EXPECT_EQ(Ally(1).GetHp(), hp);
}

// A plan has no single actor whose skill could grow, so each partner grows by the role it was
// given. The growth flags of both are cleared first, since the counts at the end are about this
// action alone.
TEST_F(ActionResolverTest, APlansAfflictionLetsEachPartnerGrowInTheSkillOfItsRole) {
    constexpr int kSleepyMist = 59;
    constexpr int kAfflictionKind = 14;
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    BattleUnit& group = *Battle().AllUnits[slots::kAllyGroup];
    group._pendingCommands = {0, 1};
    // Each pair joins a member to its role: member 0 has role 0, and member 1 has role 4.
    GameState::EffectTargets._assigned = {{0, 0}, {1, 4}};
    Ally(0)._skillGrowthEnabled.fill(false);
    Ally(1)._skillGrowthEnabled.fill(false);
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, kSleepyMist));
    skill->_linkIndexA = kAfflictionKind;
    ResolveCommand({slots::kAllyGroup, slots::kFirstEnemy, kSleepyMist, -1, -1}, std::move(skill));
    // Role 0 grows in skill 8, role 4 in skill 10.
    EXPECT_TRUE(Ally(0)._skillGrowthEnabled[8 - 1]);
    // Skills are numbered from one but stored from zero, so skill 10 is at index 9.
    EXPECT_TRUE(Ally(1)._skillGrowthEnabled[10 - 1]);
    // The count makes sure that the first partner did not also grow in the skill of the second
    // one's role.
    EXPECT_EQ(std::ranges::count(Ally(0)._skillGrowthEnabled, true), 1);
}

TEST_F(ActionResolverTest, HeatHazeMarksItsAllyWhileItsFirstReactionIsArmedAndItCanStillBeAimedAt) {
    constexpr int kHeatHaze = 180;
    struct Case {
        bool armed;
        bool hidden;
        bool marked;
    };
    // The mark needs an armed reaction and a caster that can be aimed at. The second case takes
    // away the first condition, and the third takes away the other.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "armed " << c.armed << ", hidden " << c.hidden);
        SetUpParty({0, 1});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        Ally(0)._reaction->SetState219(c.armed);
        // The caster is hidden by hand before the command. It is this earlier state that the mark
        // depends on, not the hiding that the haze itself brings to its target.
        Ally(0)._isUntargetable = c.hidden;
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kHeatHaze));
        ASSERT_EQ(skill->_linkIndexA, 21);
        // The haze hides the ally it is cast on; the one who casts it is marked.
        ResolveCommand({0, 1, kHeatHaze, 0, 0}, skill);
        EXPECT_EQ(GameState::SceneParticipants.back()->_actorMark, c.marked);
    }
}

TEST_F(ActionResolverTest, APractisedRemedyAlsoCuresAndShowsItsStrongerScene) {
    constexpr int kPoultice = 188;
    constexpr int kSpringWater = 192;
    constexpr int kMoonDew = 208;
    struct Case {
        int actionId;
        int level;
        bool thirdCured;
        bool secondCured;
        bool blindnessCured;
        int variant;
    };
    // The levels sit at the steps where something changes. The poultice cures the third status
    // from 15, changes its scene at 20 and cures the second from 30. Spring water has the same
    // cures, but its scene changes at 10 and again at 20. Moon dew cures blindness at 20 and keeps
    // its one scene.
    for (const Case& c : {Case{kPoultice, 14, false, false, false, 0}, Case{kPoultice, 15, true, false, false, 0},
                          Case{kPoultice, 20, true, false, false, 1}, Case{kPoultice, 30, true, true, false, 1},
                          Case{kSpringWater, 9, false, false, false, 0}, Case{kSpringWater, 10, false, false, false, 1},
                          Case{kSpringWater, 15, true, false, false, 1}, Case{kSpringWater, 20, true, false, false, 2},
                          Case{kSpringWater, 30, true, true, false, 2}, Case{kMoonDew, 19, false, false, false, 0},
                          Case{kMoonDew, 20, false, false, true, 0}}) {
        SetUpParty({0, 1});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        BattleUnit& healer = Ally(0);
        BattleUnit& patient = Ally(1);
        const int school = BattleSkill::FromRow(SkillSource::Ally, c.actionId)._category;
        std::array<int, 6> levels{};
        // As with the flurry, categories start at 6, so the level goes into the place of the
        // remedy's own category and the others stay at zero.
        levels.at(school - 6) = c.level;
        healer.SetSkillLevelsB(levels);
        healer.SetPointsA(healer.GetMaxPointsA());
        healer.SetPointsB(healer.GetMaxPointsB());
        // The patient bears all three ailments in every case, so a remedy that cures more than it
        // should is noticed as well as one that cures too little.
        patient._status2 = true;
        patient._status3 = true;
        patient._extraStatus = true;
        const auto scene = ResolveAllyAction(0, 1, c.actionId);
        ASSERT_NE(scene, nullptr) << "action " << c.actionId << ", level " << c.level;
        // Each flag is turned round for the comparison: a status that is still set counts as not
        // cured.
        EXPECT_EQ(!patient._status3, c.thirdCured) << "action " << c.actionId << ", level " << c.level;
        EXPECT_EQ(!patient._status2, c.secondCured) << "action " << c.actionId << ", level " << c.level;
        EXPECT_EQ(!patient._extraStatus, c.blindnessCured) << "action " << c.actionId << ", level " << c.level;
        EXPECT_EQ(scene->_scriptNumber, IdNameTable::Entry(c.actionId)._animationNum[c.variant])
            << "action " << c.actionId << ", level " << c.level;
    }
}

TEST_F(ActionResolverTest, ABlindedArcherLoosesTheChargedShotUnderThePlainCaption) {
    constexpr int kChargingShot = 131;
    constexpr int kChargedShot = 145;
    for (const bool blinded : {false, true}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        Ally(0)._extraStatus = blinded;
        // The same command is given both times, so the other code and the other caption are owed
        // to blindness alone.
        const auto scene = ResolveAllyAction(0, slots::kFirstEnemy, kChargingShot);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->_code, blinded ? kChargedShot : kChargingShot);
        EXPECT_EQ(scene->_actorName, blinded ? scene_tags::kPlain : scene_tags::kStandard);
    }
}

TEST_F(ActionResolverTest, AMembersActionCarriesTheStandardTagAndAFoesItsName) {
    constexpr int kPunch = 0;
    constexpr int kBlow = 0;
    for (const bool commanded : {false, true}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        GameState::CommandOverride = commanded;
        const auto strike = ResolveAllyAction(0, slots::kFirstEnemy, kPunch);
        // The flag is put back before the assertion, because a failed ASSERT leaves the test at
        // once and the shared flag would stay on.
        GameState::CommandOverride = false;
        ASSERT_NE(strike, nullptr);
        // A basic strike goes unnamed; its tag says whether the story commanded it.
        EXPECT_EQ(strike->_skillName, "");
        EXPECT_EQ(strike->_actorName, commanded ? scene_tags::kForced : scene_tags::kStandard) << commanded;
        EXPECT_NE(strike->_actorName, scene_tags::kPlain);
    }
    // A basic strike that carries one of the first two effect rows takes the name of a plan, and drops the row.
    for (const auto& [effectRow, planText] : std::vector<std::pair<int, int>>{{1, 20}, {2, 11}, {3, 0}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kPunch));
        skill->_effectId = effectRow;
        // The skill is passed as a shared copy and not moved, so that its effect row can still be
        // read after the action.
        const auto named = ResolveSkill(0, slots::kFirstEnemy, kPunch, skill);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->_skillName,
                  planText == 0 ? std::string()
                                : MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, planText))
            << effectRow;
        EXPECT_EQ(skill->_effectId, planText == 0 ? effectRow : 0);
    }
    SetUpParty({0});
    SetUpEnemies({0});
    const auto blow = ResolveAction(slots::kFirstEnemy, 0, SkillSource::Enemy, kBlow);
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(blow->_actorName, Enemy(0).GetDisplayName());
    // The texts of the enemies' skills count from one, so action 0 has text 1.
    EXPECT_EQ(blow->_skillName, MessageTable::GetTextInCurrentLanguage(MessageCategory::EnemySkill, kBlow + 1));
}

TEST_F(ActionResolverTest, ASpentStaffLeavesItsHandAndIsNamedInANotice) {
    constexpr int kShatterStaff = 92;
    constexpr int kEmberStaff = 45;
    constexpr int kStaffSlot = 1;
    SetUpParty({0});
    SetUpEnemies({0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    BattleUnit& ally = Ally(0);
    ally._slotTable->SetEntry(kStaffSlot, kEmberStaff);
    ally.SetPointsA(ally.GetMaxPointsA());
    ally.SetPointsB(ally.GetMaxPointsB());
    GamePreset& preset = GameMain::Preset();
    // The resolver is driven by hand here, because spending the entry is a step of its own that
    // follows Resolve. Before that it needs its handler table, the parties and the command.
    ActionResolver resolver;
    resolver.Init();
    resolver.BuildHandlerTable();
    resolver.SetParties(preset.AllParty, preset.AllyParty, preset.EnemyParty);
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kShatterStaff));
    resolver.SetCommand(QueuedAction::From({0, slots::kFirstEnemy, kShatterStaff, 0, kStaffSlot}, std::move(skill)));
    // The list is emptied first, so that the scenes found afterwards belong to this command.
    GameState::SceneParticipants.clear();
    resolver.Resolve();
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    // This is the step that empties the hand and queues the notice, so the notice is the last
    // scene in the list.
    resolver.SpendEntry();
    EXPECT_EQ(ally._slotTable->GetEntryId(kStaffSlot), -1);
    const SceneRequest& notice = *GameState::SceneParticipants.back();
    EXPECT_EQ(notice._kind, SceneKind::Message);
    EXPECT_EQ(notice._actorSlots, std::vector<int>{0});
}

TEST_F(ActionResolverTest, AFoesStampedeShowsTheFirstMembersItPassesOverAndNoBandOfItsOwnHp) {
    constexpr int kFallingGate = 45;
    constexpr int kBlow = 0;
    struct Case {
        int actor;
        int target;
        SkillSource source;
        int action;
        // The slots in the order the scene must list them, with the members passed over before the
        // foe that acts.
        std::vector<int> shown;
        /// Beside the band of each shown unit's record.
        std::size_t actorBands;
    };
    const std::array cases = {
        // Member 1 has left the field and member 3 is beyond the first three.
        Case{slots::kFirstEnemy, 0, SkillSource::Enemy, action_ids::kStampede, {0, 2, slots::kFirstEnemy}, 0},
        Case{slots::kFirstEnemy, 0, SkillSource::Enemy, kBlow, {slots::kFirstEnemy}, 1},
        Case{0, slots::kFirstEnemy, SkillSource::Ally, kFallingGate, {0}, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SetUpParty({0, 1, 2, 3});
        SetUpEnemies({0});
        // Member 1 is taken off the field in every case, though it is the stampede alone that
        // would otherwise show it.
        Ally(1)._isRemoved = true;
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        Ally(0).SetPointsB(Ally(0).GetMaxPointsB());
        const auto scene = ResolveAction(c.actor, c.target, c.source, c.action);
        ASSERT_NE(scene, nullptr) << i;
        EXPECT_EQ(scene->_actorSlots, c.shown) << i;
        // The stampede shows three units and adds nothing, which makes 3 bands. The other two
        // actions show the actor alone and add one for it, which makes 1 + 1 = 2.
        EXPECT_EQ(scene->_actorHpBands.size(), c.shown.size() + c.actorBands) << i;
    }
}

TEST_F(ActionResolverTest, InTheEscortBattleAGroupActionReachesTheFixedGroupOfItsSideAndAMembersOneReachesEveryFoe) {
    constexpr int kPunch = 0;
    const std::vector<int> foes = {slots::kFirstEnemy, slots::kFirstEnemy + 1, slots::kFirstEnemy + 2};
    const std::vector<int> everyFoe = {slots::kFirstEnemy, slots::kFirstEnemy + 1, slots::kFirstEnemy + 2,
                                       slots::kFirstEnemy + 3};
    struct Case {
        int actor;
        int target;
        TargetScope side;
        std::vector<int> struck;
    };
    // Each side has four units. The allies' group is all four with slot 3 in front, while the
    // foes' group is the first three, so the fourth foe is struck in the first case alone.
    const std::vector<Case> cases = {
        // A member's blow at all the foes is aimed at the first of them that stands, and from there reaches all.
        {0, slots::kNone, TargetScope::OpposingSide, everyFoe},
        {0, slots::kNone, TargetScope::OwnSide, {3, 0, 1, 2}},
        {slots::kFirstEnemy, slots::kNone, TargetScope::OwnSide, foes},
        {slots::kFirstEnemy, slots::kNone, TargetScope::OpposingSide, {3, 0, 1, 2}},
        // Aimed at the second slot, a group action takes the other side's group.
        {0, 1, TargetScope::OpposingSide, foes},
        // Any other side reaches nobody.
        {0, slots::kNone, TargetScope::Default, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SetUpParty({0, 1, 2, 3});
        SetUpEnemies({0, 0, 0, 0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        GameState::EventCode28 = true;
        // The table must match the side of the actor, as the punch is read from the enemies' rows
        // when a foe acts.
        const SkillSource source = slots::IsEnemy(c.actor) ? SkillSource::Enemy : SkillSource::Ally;
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(source, kPunch));
        skill->_switches[BattleSkill::kHitsAll] = true;
        // The skill is otherwise the same plain punch, so what differs between the cases is the
        // actor, the target and this side.
        skill->_paramE = c.side;
        const auto scene = ResolveSkill(c.actor, c.target, kPunch, skill);
        // Even the case that reaches nobody must give a scene, with an empty list of targets.
        ASSERT_NE(scene, nullptr) << i;
        EXPECT_EQ(scene->_targetSlots, c.struck) << i;
    }
}

TEST_F(ActionResolverTest, ABasicAttackThatTheGroupsActionAllowsIsShownAsAQuickSecondAction) {
    constexpr int kPunch = 0;
    constexpr int kCrossCut = 16;
    struct Case {
        int action;
        bool groupActionBegun;
        bool ignoresGuard;
        bool quick;
    };
    // The first case has all that a quick action needs. Each of the others lacks one part: the
    // group's action has not begun, the skill's own flag is off, or the action is not a basic
    // attack.
    const std::array cases = {Case{kPunch, true, true, true}, Case{kPunch, false, true, false},
                              Case{kPunch, true, false, false}, Case{kCrossCut, true, true, false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        GameState::ActionFlagD = c.groupActionBegun;
        Ally(0).SetPointsA(Ally(0).GetMaxPointsA());
        // The order starts at 40, well away from the 5 that a quick action leaves, so a 5
        // afterwards can only come from the change.
        Ally(0).SetOrderBase(40);
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, c.action));
        skill->_orderReset = c.ignoresGuard;
        const auto scene = ResolveSkill(0, slots::kFirstEnemy, c.action, skill);
        ASSERT_NE(scene, nullptr) << i;
        EXPECT_EQ(scene->_variant, c.quick ? SceneVariant::QuickAction : SceneVariant::Plain) << i;
        // The order and its fixed mark go together with the quick scene: a quick action must set
        // both, and a plain one neither.
        EXPECT_EQ(Ally(0).GetOrderBase() == 5, c.quick) << i;
        EXPECT_EQ(Ally(0)._orderFixed, c.quick) << i;
    }
}

TEST_F(ActionResolverTest, AnItemAndTheGuardsFullRecoveryPlayTheirOwnScenesOfTheirActions) {
    constexpr int kUseItem = 8;
    constexpr int kStrongSalve = 1;
    constexpr int kItemSlot = 1;
    SetUpParty({0});
    SetUpEnemies({0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    Ally(0)._slotTable->SetEntry(kItemSlot, kStrongSalve);
    Ally(0).SetHp(1);
    // The last number of the command is the slot that holds the salve, which tells the action
    // which item is used.
    ResolveCommand({0, 0, kUseItem, 0, kItemSlot},
                   std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kUseItem)));
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    // The item's number picks the scene from the list of the action: the salve is item 1, so entry
    // 1 is expected.
    EXPECT_EQ(GameState::SceneParticipants.back()->_scriptNumber,
              IdNameTable::Entry(kUseItem)._animationNum[kStrongSalve]);
    EXPECT_GT(Ally(0).GetHp(), 1);

    // The fatal-blow guard's recovery is its action's second scene.
    SetUpParty({0});
    SetUpEnemies({0});
    // Starting from 1 Hp, reaching the maximum at the end shows a full recovery and not a partial
    // one.
    Ally(0).SetHp(1);
    auto recovery = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, action_ids::kGuardRecovery));
    recovery->_orderRule = 1;
    ResolveCommand({0, 0, action_ids::kGuardRecovery, 0, 0}, recovery);
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    EXPECT_EQ(GameState::SceneParticipants.back()->_scriptNumber,
              IdNameTable::Entry(action_ids::kGuardRecovery)._animationNum[1]);
    EXPECT_EQ(Ally(0).GetHp(), Ally(0).GetMaxHp());
}

}  // namespace
}  // namespace ember::test
