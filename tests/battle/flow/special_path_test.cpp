/*
 * Resolves group plans through ResolveCommand and checks the scenes they leave in
 * GameState::SceneParticipants. A test seats the units, marks a group unit as ally or foe, lists
 * the acting members in its _pendingCommands, and passes in a plan whose chance rate is 100. The
 * battle's origin, its row and the learning counter are shared GameState values that outlast a
 * single case, so the tests set those they depend on before resolving.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "data/battle/scene_request.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

using SpecialPath = BattleTest;

/// The group unit performs a plan with these members; gives every scene that the action published.
std::vector<std::shared_ptr<SceneRequest>> PerformPlan(int groupSlot, std::vector<int> members, int actionId,
                                                       int targetSlot) {
    GamePreset& preset = GameMain::Preset();
    BattleUnit& group = *preset.AllUnits[groupSlot];
    // The side follows from the slot alone: any slot but kAllyGroup makes the group a foe.
    group._isAlly = groupSlot == slots::kAllyGroup;
    group._pendingCommands = std::move(members);
    auto plan = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, actionId));
    // Nothing decides by chance: every plan succeeds.
    plan->_planValues._chanceRate = 100.0;
    BattleTest::ResolveCommand({groupSlot, targetSlot, actionId, -1, -1}, plan);
    // Returned by value: the caller gets its own list, though the scene requests in it are shared
    // with GameState.
    return GameState::SceneParticipants;
}

// The scene shown depends on mode and action together. Action 1 gives 68 in modes 4 and 7 but 69
// in mode 5. Mode -1 shows the action's own number, 5 for 5, and so do modes 8 and 9 for action
// 30. Mode 3 gives -1.
TEST_F(SpecialPath, AnEnemyPlanIsShownByTheBattlesPresentationMode) {
    struct Case {
        int mode;
        int actionId;
        int scene;
    };
    // The skill comes from row 0 in every case while the action number travels in the command, so
    // the differing scenes come from the command and the mode, not from the row.
    constexpr int kPlan = 0;
    // The mode is the battle's event; the small value that the row carries beside it sways nothing.
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::BattleRow._valueA = 6;
    for (const Case& c :
         {Case{-1, 5, 5}, Case{1, 0, 67}, Case{1, 5, 68}, Case{3, 0, -1}, Case{4, 0, 67}, Case{4, 1, 68},
          Case{4, 9, 71}, Case{5, 1, 69}, Case{6, 2, 70}, Case{7, 1, 68}, Case{7, 2, 67}, Case{8, 30, 30},
          Case{8, 2, 66}, Case{9, 29, 66}, Case{9, 30, 30}, Case{9, 2, 65}}) {
        SetUpParty({0});
        SetUpEnemies({0});
        GameState::BattleRow._battleEvent = c.mode;
        GamePreset& preset = GameMain::Preset();
        BattleUnit& group = *preset.AllUnits[slots::kEnemyGroup];
        group._isAlly = false;
        group._pendingCommands = {slots::kFirstEnemy};
        auto plan = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, kPlan));
        plan->_planValues._chanceRate = 100.0;
        ResolveCommand({slots::kEnemyGroup, 0, c.actionId, -1, -1}, plan);
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_FALSE(GameState::SceneParticipants.empty()) << "mode " << c.mode << ", action " << c.actionId;
        EXPECT_EQ(GameState::SceneParticipants.front()->_scriptNumber, c.scene)
            << "mode " << c.mode << ", action " << c.actionId;
        EXPECT_EQ(GameState::SceneParticipants.front()->_actorName, scene_tags::kFoes);
    }
    // A battle that no number starts has no event, whatever definition an earlier battle left.
    GameState::BattleOrigin = battle_origins::kFieldContact;
    // The loop last set _battleEvent to 9, where action 2 gave 65. With a field contact as the
    // origin, action 1 simply shows scene 1.
    SetUpParty({0});
    SetUpEnemies({0});
    BattleUnit& group = *GameMain::Preset().AllUnits[slots::kEnemyGroup];
    group._isAlly = false;
    group._pendingCommands = {slots::kFirstEnemy};
    auto plan = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, kPlan));
    plan->_planValues._chanceRate = 100.0;
    ResolveCommand({slots::kEnemyGroup, 0, 1, -1, -1}, plan);
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    EXPECT_EQ(GameState::SceneParticipants.front()->_scriptNumber, 1);
    // The party's own plans show their own scene whatever the mode.
    GameState::BattleOrigin = battle_origins::kScripted;
    SetUpParty({0, 1});
    SetUpEnemies({0});
    // Mode 3 turned the enemy plan's scene into -1; the party's action 0 keeps scene 0.
    GameState::BattleRow._battleEvent = 3;
    const auto scenes = PerformPlan(slots::kAllyGroup, {0, 1}, 0, slots::kFirstEnemy);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()->_scriptNumber, 0);
    EXPECT_EQ(scenes.front()->_actorName, scene_tags::kParty);
}

// A plan of n partners publishes n scenes: one strike for each partner but the last, then a
// closing scene led by the last partner and aimed at the party's own group slot.
TEST_F(SpecialPath, AJointStrikeShowsEachPartnersBlowAndCloses) {
    struct Case {
        int plan;
        std::vector<int> partners;
    };
    for (const Case& c : {Case{2, {0, 1}}, Case{33, {0, 1}}, Case{24, {0, 1, 2}}}) {
        SetUpParty({0, 1, 2});
        SetUpEnemies({0});
        // The counter already stands at its limit for a battle, so that learning rolls are used up
        // before the plan is performed.
        GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
        const auto scenes = PerformPlan(slots::kAllyGroup, c.partners, c.plan, slots::kFirstEnemy);
        ASSERT_EQ(scenes.size(), c.partners.size()) << "plan " << c.plan << ": one scene a partner, not the plan's";
        // Stops one short of the end, since the last scene is the closing one and follows other
        // rules.
        for (std::size_t index = 0; index + 1 < scenes.size(); ++index) {
            const SceneRequest& strike = *scenes[index];
            EXPECT_EQ(strike._actorSlots, std::vector<int>{c.partners[index]}) << "plan " << c.plan;
            EXPECT_EQ(strike._targetSlots, std::vector<int>{slots::kFirstEnemy});
            EXPECT_EQ(strike._targetValues, std::vector<int>{value_codes::kNothing});
            EXPECT_EQ(strike._variant, SceneVariant::Partner);
            EXPECT_TRUE(strike._actorMark);
            EXPECT_EQ(strike._skillName.empty(), index > 0) << "only the first names the plan";
            EXPECT_EQ(strike._actorName, index == 0 ? scene_tags::kPlain : "");
        }
        const SceneRequest& closing = *scenes.back();
        // The last partner moves to the front and the others keep their order: {0, 1, 2} becomes
        // {2, 0, 1}.
        std::vector<int> actors = {c.partners.back()};
        actors.insert(actors.end(), c.partners.begin(), c.partners.end() - 1);
        EXPECT_EQ(closing._actorSlots, actors) << "plan " << c.plan;
        EXPECT_EQ(closing._targetSlots, std::vector<int>{slots::kAllyGroup});
        EXPECT_TRUE(closing._skillName.empty());
    }
}

// Plan 24 gave three scenes with three partners; with a single member in the group it stays one
// scene.
TEST_F(SpecialPath, AJointStrikeWithoutItsPartnersIsShownAsOneScene) {
    SetUpParty({0, 1});
    SetUpEnemies({0});
    GameState::LearnRollCounter = SkillLearning::kMostPerBattle;
    EXPECT_EQ(PerformPlan(slots::kAllyGroup, {0}, 24, slots::kFirstEnemy).size(), 1U);
}

// The amount comes from the Gauge1Max of characters 2 and 9, neither of whom is seated in the
// party. The plan runs once against an ordinary foe and once against the challenger form, which
// changes both the scene number and what happens to the foe.
TEST_F(SpecialPath, TheSupportPlanHealsTheWholePartyAndTheFirstFoeByAQuarterOfTwoHealersHp) {
    constexpr int kSupportPlan = 54;
    constexpr int kChallengerForm = 319;
    constexpr int kLastForm = 310;
    GameMain::Character(2).Gauge1Max = 150;
    GameMain::Character(9).Gauge1Max = 90;
    for (const bool challenger : {false, true}) {
        SetUpParty({0, 1});
        SetUpEnemies({0});
        if (challenger) {
            Enemy(0).SetupFromEnemy(kChallengerForm);
        }
        for (BattleUnit* unit : {&Ally(0), &Ally(1), &Enemy(0)}) {
            // A quarter of the maximum leaves room to see the healing and keeps the units above
            // the point where they would already be full.
            unit->SetHp(unit->GetMaxHp() / 4);
        }
        const int enemyHp = Enemy(0).GetHp();
        const auto scenes = PerformPlan(slots::kAllyGroup, {0}, kSupportPlan, slots::kFirstEnemy);
        ASSERT_EQ(scenes.size(), 1U);
        const SceneRequest& scene = *scenes.front();
        EXPECT_EQ(scene._targetSlots, (std::vector<int>{0, 1, slots::kFirstEnemy}));
        for (const BattleUnit* ally : {&Ally(0), &Ally(1)}) {
            // The cap matters for a maximum below 80: with 60, 15 + 60 would be 75 and is held at
            // 60, while with 200 the result is 50 + 60 = 110.
            EXPECT_EQ(ally->GetHp(), std::min(ally->GetMaxHp() / 4 + 60, ally->GetMaxHp())) << "(150 + 90) / 4";
        }
        EXPECT_EQ(scene._scriptNumber, challenger ? 54 : 90);
        if (challenger) {
            // The challenger heals by its own rule, and keeps that Hp as it takes its last form.
            EXPECT_EQ(Enemy(0)._characterId, kLastForm);
            EXPECT_GT(Enemy(0).GetHp(), enemyHp);
            EXPECT_LE(Enemy(0).GetHp(), enemyHp + 60);
        } else {
            // A foe that falls at 0 Hp is beyond this healing.
            EXPECT_EQ(Enemy(0).GetHp(), enemyHp);
            // The foe is the last of the three targets, so the last value is its own.
            EXPECT_EQ(scene._targetValues.back(), value_codes::kNoEffect);
        }
    }
}

// Unit 1 is listed as a member, yet the scene names unit 0 alone and unit 1's order base is the
// same before and after.
TEST_F(SpecialPath, TheSupportPlanKeepsTheActorItNamesAndLeavesItsPartnersTurnsAlone) {
    constexpr int kSupportPlan = 54;
    SetUpParty({0, 1});
    SetUpEnemies({0});
    const int orderBefore = Ally(1).GetOrderBase();
    const auto scenes = PerformPlan(slots::kAllyGroup, {0, 1}, kSupportPlan, slots::kFirstEnemy);
    ASSERT_EQ(scenes.size(), 1U);
    EXPECT_EQ(scenes.front()->_actorSlots, std::vector<int>{0});
    EXPECT_EQ(Ally(1).GetOrderBase(), orderBefore);
}

// Sets the group up by hand instead of through PerformPlan, because the strike's kind and its
// _orderReset must be changed before it is resolved.
TEST_F(SpecialPath, TheGroupsSweepingStrikeHitsItsTargetThenEveryOtherFoe) {
    constexpr int kSweepingStrike = 49;
    constexpr int kFormationStrikeKind = 31;
    SetUpParty({0, 1});
    SetUpEnemies({0, 0, 0});
    GamePreset& preset = GameMain::Preset();
    BattleUnit& group = *preset.AllUnits[slots::kAllyGroup];
    group._isAlly = true;
    group._pendingCommands = {0, 1};
    auto strike = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, kSweepingStrike));
    strike->_linkIndexA = kFormationStrikeKind;
    // Not held, so that its scene is published at once.
    strike->_orderReset = false;
    strike->_planValues._chanceRate = 100.0;
    ASSERT_TRUE(ResolveCommand({slots::kAllyGroup, slots::kFirstEnemy + 1, kSweepingStrike, -1, -1}, strike))
        << "the resolver let it stand";
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    const SceneRequest& scene = *GameState::SceneParticipants.front();
    EXPECT_EQ(scene._scriptNumber, kSweepingStrike);
    // The command names only the middle foe, and the resolver adds the other two. Their order
    // after the first is left open here.
    ASSERT_EQ(scene._targetSlots.size(), 3U);
    EXPECT_EQ(scene._targetSlots.front(), slots::kFirstEnemy + 1) << "its own target first";
    EXPECT_TRUE(scene._actorMark);
}

}  // namespace
}  // namespace ember::test
