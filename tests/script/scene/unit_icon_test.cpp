/*
 * Plays the icon commands over stage units and checks where an icon stands, which slot holds it
 * and what is left there when it ends. Follow drives a command through RunAlone and samples the
 * icon's offset from its unit on each pass while it shifts the unit, so an icon that follows keeps
 * one offset and an icon that stays put falls behind. The current scene decides who acts and which
 * plan is playing, so the tests change it before they dispatch. Every test also takes the error
 * count, which keeps a reported argument from passing unnoticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class UnitIconTest : public CurrentActionTest {
protected:
    engine::Vec2& At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }

    /// Runs the command, moving the unit 5 pixels right on each pass and stepping the icon's animation, and gives
    /// the icon's point on each pass while it has a model.
    std::vector<engine::Vec2> Follow(const std::string& name, const std::string& argument, int slot, int unit,
                                     int& passes) {
        // The offset is sampled before the unit is shifted, so it compares the icon with the point
        // that the command has just used. An icon that follows gives the same value on each pass;
        // one that stays gives 5 less in x each time.
        std::vector<engine::Vec2> points;
        passes = RunAlone(name, argument, [&](int) {
            if (DisplayObject* icon = Stage().Slot(slot); icon != nullptr && icon->HasModel()) {
                points.push_back(icon->GetScreenPosition() - At(unit));
                icon->Update();
            }
            At(unit).x += 5;
        });
        return points;
    }
};

TEST_F(UnitIconTest, AnIconFollowsItsUnitExceptTheLowOneWhichStaysWhereItWasPut) {
    int passes = 0;
    // The slot comes from the last field: UnitIconA and UnitIconC use 20 plus the unit, so unit 10
    // is in slot 30, while UnitIconD uses 30 plus the unit, so its unit 0 has that same slot.
    const std::vector<engine::Vec2> star = Follow("UnitIconA", "99_1_0_10", 30, 10, passes);
    ASSERT_GT(star.size(), 3U);
    EXPECT_EQ(star.front(), engine::Vec2(0, -22)) << "the star stands over the unit's point";
    EXPECT_EQ(star[3], engine::Vec2(0, -22)) << "and follows it";
    EXPECT_EQ(Stage().Slot(30), nullptr) << "emptied once played";
    const engine::Vec2 home = At(11);
    const std::vector<engine::Vec2> drop = Follow("UnitIconA", "17_0_0_11", 31, 11, passes);
    ASSERT_GT(drop.size(), 3U);
    // Follow has moved unit 11 by 5 on every pass, so taking 5 * passes off its point gives home
    // back, and the equation holds only if the first sample stood at home + (8, 2).
    EXPECT_EQ(drop.front() + At(11) - engine::Vec2(5.0F * static_cast<float>(passes), 0), home + engine::Vec2(8, 2));
    // Three passes lie between samples 0 and 3, in which the unit went 3 * 5 = 15 to the right.
    EXPECT_EQ(drop[3].x, drop[0].x - 15) << "the drop does not follow";
    const std::vector<engine::Vec2> spark = Follow("UnitIconA", "0_0_0_0", 20, 0, passes);
    ASSERT_FALSE(spark.empty());
    EXPECT_EQ(spark[2], engine::Vec2(10, -22)) << "another icon stands 10 right and 22 up";
    EXPECT_EQ(RunAlone("UnitIconAStep", "0_0_0_5"), 1) << "a poll of an empty slot is done";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitIconTest, TheActorsIconsShowOnlyOverActingUnitsAndKeepTheirSlotsObject) {
    EXPECT_EQ(RunAlone("UnitIconC", "7_0_0_1"), 1);
    EXPECT_EQ(Stage().Slot(21), nullptr) << "unit 1 does not act";
    EXPECT_EQ(RunAlone("UnitIconD", "101_0_0_1"), 1);
    EXPECT_EQ(Stage().Slot(31), nullptr);
    int passes = 0;
    const std::vector<engine::Vec2> spark = Follow("UnitIconC", "7_0_0_0", 20, 0, passes);
    ASSERT_FALSE(spark.empty());
    EXPECT_EQ(spark.back(), engine::Vec2(0, -22)) << "placed before the test, so the last frame is at the unit";
    // After UnitIconA the slot is null, but here the object stays and only its model goes, so code
    // that reads a slot has to ask HasModel as well as test the pointer.
    ASSERT_NE(Stage().Slot(20), nullptr);
    EXPECT_FALSE(Stage().Slot(20)->HasModel());
    const std::vector<engine::Vec2> ring = Follow("UnitIconD", "101_1_0_0", 30, 0, passes);
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(ring.back(), engine::Vec2(10, -30));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitIconTest, HidingAnIconLeavesItPlayingAndASecondIconWithoutAnActionStandsOverAnyUnit) {
    RunAlone("UnitIconA", "99_0_0_12");
    // Dispatch runs the command once without playing it out, so the icon is still in slot 32 when
    // UnitIconB hides it.
    Player().Dispatch("UnitIconA", "99_0_0_12");
    Player().Dispatch("UnitIconB", "12");
    ASSERT_NE(Stage().Slot(32), nullptr);
    EXPECT_FALSE(Stage().Slot(32)->IsVisible());
    EXPECT_TRUE(Stage().Slot(32)->HasModel());
    // Without a current action nobody acts, yet UnitIconD still accepts unit 3 and fills slot 30 +
    // 3 = 33.
    Stage().SetCurrent(nullptr);
    Player().Dispatch("UnitIconD", "101_0_0_3");
    ASSERT_NE(Stage().Slot(33), nullptr);
    EXPECT_TRUE(Stage().Slot(33)->HasModel());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitIconTest, TheSparkOfTheReplacingPlanTakesTheSlotAndOtherPlansIconsStandLow) {
    _scene->_kind = SceneKind::Plan;
    _scene->_code = 35;
    Player().Dispatch("UnitIconA", "99_0_0_10");
    EXPECT_EQ(Stage().Slot(30)->Model().GetRenderQueue(), 2662);
    _scene->_code = 23;
    // The icon shown under code 35 has not been played out and still holds slot 30, so reading
    // 3000 there shows that the second command took the slot over.
    Player().Dispatch("UnitIconA", "7_0_0_10");
    EXPECT_EQ(Stage().Slot(30)->Model().GetRenderQueue(), 3000);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitIconTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"UnitIconA", "99_0_0"},  {"UnitIconA", "121_0_0_0"},  {"UnitIconA", "7_0_0_20"},  {"UnitIconA", "7_x_0_0"},
        {"UnitIconB", "20"},      {"UnitIconC", "-1_0_0_0"},   {"UnitIconD", "222_0_0_0"}, {"UnitIconD", "1_0_0_-1"},
        {"UnitIconAStep", "0_0"}, {"UnitIconDStep", "0_0_0_x"}};
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        // Slots 20 to 49 span both ranges, 20 plus the unit and 30 plus the unit, for units 0 to
        // 19.
        for (int slot = 20; slot < 50; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << name << ":" << argument;
        }
    }
}

TEST_F(StageTest, LullabyBreezeShowsItsIconsAndPlaysToItsEnd) {
    Enter();
    auto scene = Action(SceneKind::AllySkill, 0, 10, 10, 5);
    scene->_targetSlots = {10, 11};
    scene->_targetMarkA = {false, false};
    EXPECT_TRUE(PlayShowing(scene, {{6, "icon_lullaby_caster"}, {22, "icon_lullaby_foes"}}));
    for (int slot = 20; slot < 50; ++slot) {
        // A finished icon leaves its slot either null or with an object that has no model, so both
        // count as cleared.
        EXPECT_TRUE(Stage().Slot(slot) == nullptr || !Stage().Slot(slot)->HasModel()) << slot;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
