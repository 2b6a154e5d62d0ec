/*
 * Dispatches the SetupScene command under different actions and checks the effect object it leaves
 * in the static ModelCacheB: its place, scale, drawing order and queued follow-up. Show builds an
 * action and makes it current before dispatching, while ShowAlone works with whatever the stage
 * holds, including no action at all. The number at the head of the argument is also the cache
 * index, which is how the helpers find the object again. Battle flags in GameState are static, so
 * the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "script/scene/scene_caches.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

/// An effect animation of the second set on the stage: a member strikes the first enemy, or the enemy strikes a
/// member.
class EffectAnimationTest : public StageTest {
protected:
    EffectAnimationTest() { Enter(); }

    /// Shows the effect for the action and gives its object; the action stays current.
    DisplayObject& Show(SceneKind kind, int actor, int target, int skill, const std::string& argument) {
        // The fixture's shared pointer keeps the action alive, as the stage is handed only a raw
        // pointer to it.
        _scene = Action(kind, actor, target, 0, 5);
        _scene->_code = skill;
        Stage().SetCurrent(_scene.get());
        return ShowAlone(argument);
    }

    DisplayObject& ShowAlone(const std::string& argument) {
        // Emptied first, so that whatever is pending afterwards was queued by this one command.
        Player().Queue().Clear();
        Player().Dispatch("SetupScene", argument);
        // "30_0_centre" gives 30. A head that is no number would make stoi throw, which is why the
        // malformed arguments below are dispatched directly.
        const int effect = std::stoi(argument.substr(0, argument.find('_')));
        auto& entry = TextStyleTables::ModelCacheB[static_cast<std::size_t>(effect)];
        EXPECT_NE(entry, nullptr) << argument;
        return *entry;
    }

    static engine::Vec2 Scale(const DisplayObject& object) { return {object.GetScale().x, object.GetScale().y}; }

    std::shared_ptr<SceneRequest> _scene;
};

TEST_F(EffectAnimationTest, WithoutAnActionAnEffectInTheMiddleStandsThereAsDrawnAndItsFollowUpWatchesIt) {
    Stage().SetCurrent(nullptr);
    DisplayObject& effect = ShowAlone("30_0_centre");
    EXPECT_EQ(effect.GetScreenPosition(), engine::Vec2(480, 270));
    EXPECT_EQ(Scale(effect), engine::Vec2(1, 1));
    EXPECT_EQ(effect.Model().GetRenderQueue(), 5000);
    EXPECT_TRUE(effect.IsVisible());
    // Stops the test here if nothing was queued, since the next lines index the first entry.
    ASSERT_EQ(Player().Queue().Pending().size(), 1U);
    EXPECT_EQ(Player().Queue().Pending()[0].name, "AnimationFollow");
    EXPECT_EQ(Player().Queue().Pending()[0].argument, "30_0_centre");

    // The follow-up puts the effect away once it has played, with no action to follow.
    int passes = 0;
    // The limit of 300 passes turns a follow-up that never finishes into a failed check instead of
    // an endless loop.
    while (!Player().Queue().Empty() && passes < 300) {
        Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
        // A frame is drawn after each pass so that the effect can play on before the follow-up
        // looks at it again.
        Frame([&] { Stage().Draw(); });
        ++passes;
    }
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_FALSE(TextStyleTables::ModelCacheB[30]);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, TheDrawingOrderFollowsTheFrontWordAndTheForemostEffects) {
    struct Case {
        std::string argument;
        int queue;
    };
    // Effect 30 starts at 5000 and drops to 2621 with the word front. Effect 171 has 2622 with or
    // without that word, so its number decides; noframe only fills the frame's place so that a
    // later field can be given.
    const std::vector<Case> cases{
        {"30_0_centre", 5000},          {"30_0_centre_noframe_front", 2621}, {"171_0_centre", 2622},
        {"171_0_centre_4_front", 2622}, {"63_0_centre_noframe_sized", 2622},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(SceneKind::AllySkill, 0, 10, 1, c.argument).Model().GetRenderQueue(), c.queue) << c.argument;
    }
    // The fourth field is the starting frame.
    EXPECT_EQ(Show(SceneKind::AllySkill, 0, 10, 1, "30_0_centre_3").GetFrame(), 3);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, FixedPlacesAboutTheMiddleAndBesideTheStruckSide) {
    struct Case {
        SceneKind kind;
        int actor;
        int target;
        int skill;
        std::string argument;
        engine::Vec2 point;
        // The expected horizontal scale, or 0 where the row leaves it unchecked.
        float sign;
    };
    // Effect 120 is moved off the middle at 480 according to the struck side: 360 when an enemy is
    // hit, 650 when a member is. Some places depend on the skill as well, as with effect 30, which
    // skill 175 puts at 780. The word flank gives 720 beside the members and 390 beside the
    // enemies.
    const std::vector<Case> cases{
        {SceneKind::AllySkill, 0, 10, 1, "120_0_centre", {360, 270}, 1},
        {SceneKind::EnemySkill, 10, 1, 1, "120_0_centre", {650, 270}, 1},
        {SceneKind::EnemySkill, 10, 1, 1, "73_0_centre", {480, 270}, -1},
        {SceneKind::AllySkill, 0, 10, 1, "95_0_centre", {480, 270}, 1},
        {SceneKind::AllySkill, 0, 1, 175, "30_0_centre", {780, 270}, 1},
        {SceneKind::AllySkill, 0, 10, 149, "179_0_centre", {240, 270}, 1},
        {SceneKind::EnemySkill, 10, 0, 59, "30_0_centre", {480, 270}, -1},
        {SceneKind::EnemySkill, 10, 0, 1, "30_0_flank", {720, 270}, 0},
        {SceneKind::AllySkill, 0, 11, 1, "30_0_flank", {390, 270}, 0},
    };
    for (const Case& c : cases) {
        DisplayObject& effect = Show(c.kind, c.actor, c.target, c.skill, c.argument);
        EXPECT_EQ(effect.GetScreenPosition(), c.point) << c.argument << " " << c.skill;
        if (c.sign != 0) {
            EXPECT_EQ(effect.GetScale().x, c.sign) << c.argument << " " << c.skill;
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, TheSideStepEffectGoesTowardTheStruckSideAndInTheEscortBattleTowardAnyStruckMember) {
    struct Case {
        bool escort;
        std::vector<int> targets;  // empty: no action is being shown
        float x;
    };
    // The targets {10, 2} tell the two rules apart: normally the first target decides and the
    // effect goes to 360, but in the escort battle the struck member 2 is enough for 650. With no
    // action the default side changes too, from 650 to 360.
    const std::vector<Case> cases{
        {false, {}, 650}, {false, {1}, 650}, {false, {10}, 360}, {false, {10, 2}, 360},
        {true, {}, 360},  {true, {1}, 650},  {true, {10}, 360},  {true, {10, 2}, 650},
    };
    for (const Case& c : cases) {
        GameState::EventCode28 = c.escort;
        DisplayObject* effect = nullptr;
        if (c.targets.empty()) {
            // The row before may have left its action on the stage, so it has to be taken off
            // explicitly.
            Stage().SetCurrent(nullptr);
            effect = &ShowAlone("40_0_centre");
        } else {
            _scene = Action(SceneKind::AllySkill, 0, c.targets.front(), 0, 5);
            // Action accepts a single target, so the full list is put in afterwards and before the
            // stage sees the action.
            _scene->_targetSlots = c.targets;
            Stage().SetCurrent(_scene.get());
            effect = &ShowAlone("40_0_centre");
        }
        EXPECT_EQ(effect->GetScreenPosition(), engine::Vec2(c.x, 270)) << c.escort << " " << c.targets.size();
    }
    // The flag is static and would carry the escort rule into later tests.
    GameState::EventCode28 = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, AnEffectOnTheTargetTakesTheNudgeOfItsNumberOrOfTheFoesAction) {
    struct Case {
        SceneKind kind;
        int actor;
        int target;
        int skill;
        int effect;
        engine::Vec2 nudge;
    };
    // Against the plain effect 30 of an action without nudges, on the same target.
    const std::vector<Case> cases{
        {SceneKind::AllySkill, 0, 10, 1, 7, {0, -37}},    {SceneKind::AllySkill, 0, 10, 1, 77, {0, 12}},
        {SceneKind::EnemySkill, 10, 1, 1, 1, {20, 20}},   {SceneKind::EnemySkill, 10, 1, 1, 5, {-30, 10}},
        {SceneKind::EnemySkill, 10, 1, 1, 100, {0, 20}},  {SceneKind::EnemySkill, 10, 1, 53, 30, {-4, 27}},
        {SceneKind::EnemySkill, 10, 1, 67, 1, {0, 23}},   {SceneKind::EnemySkill, 10, 1, 67, 30, {0, 0}},
        {SceneKind::EnemySkill, 10, 1, 170, 20, {0, 30}}, {SceneKind::AllySkill, 0, 1, 1, 144, {-5, 25}},
        {SceneKind::AllySkill, 0, 1, 1, 220, {7, 52}},    {SceneKind::AllySkill, 0, 1, 1, 6, {0, 10}},
    };
    for (const Case& c : cases) {
        // Skill 1 with effect 30 serves as the zero point. Subtracting its position cancels the
        // target's own place, leaving only the nudge; the position is copied before the second
        // Show puts another effect on the stage.
        const engine::Vec2 plain = Show(c.kind, c.actor, c.target, 1, "30_0_target").GetScreenPosition();
        // The foe's skill can override the effect's own nudge: effect 1 moves by (20, 20) under
        // skill 1 but by (0, 23) under skill 67. That skill leaves effect 30 unmoved, so the pair
        // counts and not the skill alone.
        const engine::Vec2 point =
            Show(c.kind, c.actor, c.target, c.skill, std::to_string(c.effect) + "_0_target").GetScreenPosition();
        EXPECT_EQ(point - plain, c.nudge) << c.skill << " " << c.effect;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, AFoesEffectFacesAwayUnlessItsSkillAimsItAsDrawnAndSizedEffectsGrowWithTheFoe) {
    // A member's plain strike keeps the effect as drawn; an enemy's strike on a member turns it.
    EXPECT_EQ(Show(SceneKind::AllySkill, 0, 10, 1, "30_0_target").GetScale().x, 1);
    EXPECT_EQ(Show(SceneKind::EnemySkill, 10, 0, 1, "30_0_target").GetScale().x, -1);
    // A factor on the default scale shows only where the effect is turned.
    EXPECT_EQ(Scale(Show(SceneKind::EnemySkill, 10, 0, 1, "30_0_self_noframe_plain_1.5")), engine::Vec2(-1.5F, 1.5F));

    // The road bandit (64 by 56) is smaller than the mean of the two reference enemies: size 1. Its width against
    // the reference enemy's 90 pixels is 144 / 90 for the greatsword, whose effects grow with the width.
    EXPECT_EQ(Scale(Show(SceneKind::AllySkill, 0, 10, 1, "30_0_target_noframe_sized")), engine::Vec2(-1, 1));
    // With the same sized argument effect 30 is turned, while effect 102 stays as drawn.
    EXPECT_EQ(Scale(Show(SceneKind::AllySkill, 0, 10, 1, "102_0_target_noframe_sized")), engine::Vec2(1, 1));
    // Skill 2 scales both axes by 1.6, and only x takes the minus sign of the turn.
    EXPECT_EQ(Scale(Show(SceneKind::AllySkill, 0, 10, 2, "30_0_target_noframe_sized")), engine::Vec2(-1.6F, 1.6F));
    // On a member the size keeps the effect as drawn, whoever struck.
    EXPECT_EQ(Scale(Show(SceneKind::EnemySkill, 10, 0, 2, "102_0_target_noframe_sized")), engine::Vec2(1, 1));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectAnimationTest, AMalformedArgumentIsReportedOnceAndQueuesNothing) {
    _scene = Action(SceneKind::AllySkill, 0, 10, 0, 5);
    Stage().SetCurrent(_scene.get());
    // In turn: an effect that is no number, a second field that is no number, a missing place, and
    // an effect number beyond the cache.
    for (const std::string argument : {"x_0_centre", "30_y_centre", "30_0", "999_0_centre"}) {
        Player().Queue().Clear();
        // Dispatch returns true even for an argument it rejects, so the result alone does not
        // reveal the failure.
        EXPECT_TRUE(Player().Dispatch("SetupScene", argument));
        EXPECT_TRUE(Player().Queue().Empty()) << argument;
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    // A frame or a scale that is not a number is passed over.
    Player().Queue().Clear();
    Player().Dispatch("SetupScene", "30_0_centre_soon_front_big");
    EXPECT_EQ(Player().Queue().Pending().size(), 1U);
    // Without an action the actor and the target are unknown.
    Stage().SetCurrent(nullptr);
    // The accepted command above queued its follow-up, which would spoil the check for an empty
    // queue.
    Player().Queue().Clear();
    Player().Dispatch("SetupScene", "30_0_target");
    EXPECT_TRUE(Player().Queue().Empty());
    // The count covers both commands since the loop, so the single error also shows that soon and
    // big raised none.
    EXPECT_EQ(TakeErrorCount(), 1);
}

TEST_F(EffectAnimationTest, TheAlternativePresentationOpensWithSparklesOverTheMiddle) {
    // Earlier contents are released so that entry 68 can come only from Initialize.
    TextStyleTables::ReleaseCaches();
    Player().Initialize();
    EXPECT_FALSE(TextStyleTables::ModelCacheB[68]) << "an ordinary battle opens with none";
    GameState::EventCode21 = true;
    Player().Initialize();
    // Reset before the ASSERT below, which leaves the test at once on failure and would otherwise
    // leave the flag set.
    GameState::EventCode21 = false;
    ASSERT_TRUE(TextStyleTables::ModelCacheB[68]);
    EXPECT_TRUE(TextStyleTables::ModelCacheB[68]->IsVisible());
    EXPECT_EQ(TextStyleTables::ModelCacheB[68]->GetScreenPosition(), engine::Vec2(480, 270));
    ASSERT_EQ(Player().Queue().Pending().size(), 1U);
    EXPECT_EQ(Player().Queue().Pending()[0].name, "AnimationFollow");
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
