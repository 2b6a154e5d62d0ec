/*
 * Checks the doubles, figures lent from the player's TrailImages pool that wear a character's look
 * beside or across the stage's units. Each test plays a command with RunAlone, samples the
 * figure's shown position and pose on every pass, and compares single passes with positions worked
 * out from the stage's slots. CharacterDoubleA takes the figure's index as its argument, while
 * CharacterDoubleB uses one figure for each target, in the order of the target list. Refused
 * starts must leave every figure without a sprite.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/commands/trail_image_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class CharacterDoubleTest : public CurrentActionTest {
protected:
    TrailImageCommands::Figure& Figure(int index) { return Player().TrailImages().FigureAt(index); }
};

TEST_F(CharacterDoubleTest, TheSideDoubleStrikesItsPosesAndSlidesThirteenFourteenthsOfTheWayBack) {
    const engine::Vec2 actor = Stage()._slotPositions[0];
    std::vector<glm::ivec2> shown;
    std::vector<int> cells;
    std::vector<int> actorPoses;
    EXPECT_EQ(RunAlone("CharacterDoubleA", "2",
                       [&](int) {
                           shown.push_back(Figure(2).shown);
                           cells.push_back(Figure(2).pose);
                           actorPoses.push_back(Stage()._unitStates[0]);
                       }),
              43);
    ASSERT_NE(Figure(2).sprite, nullptr);
    EXPECT_EQ(Figure(2).sprite->GetRenderQueue(), 5001);
    // The double starts 68 to the left of the actor, with the coordinates cut to whole pixels.
    EXPECT_EQ(shown[0], glm::ivec2(static_cast<int>(actor.x) - 68, static_cast<int>(actor.y)));
    EXPECT_EQ(cells[0], 44);
    EXPECT_EQ(cells[9], 4);
    EXPECT_EQ(actorPoses[9], 5);
    EXPECT_EQ(cells[18], 9);
    EXPECT_EQ(actorPoses[18], 6);
    // Passes count from 1 here and samples from 0, so pass 31 is shown[30] and is compared with
    // shown[29], the even pass before it.
    for (int pass = 31; pass <= 41; pass += 2) {
        EXPECT_EQ(shown[static_cast<std::size_t>(pass - 1)], shown[static_cast<std::size_t>(pass - 2)])
            << "nothing new on odd pass " << pass;
    }
    // 68 / 14 * 13 = 63.14, so the double stops about 4.86 short of the actor. Index 41 is pass
    // 42; the run counts 43.
    const float last = actor.x - 68 + 68.0F / 14 * 13;
    EXPECT_EQ(shown[41].x, static_cast<int>(std::nearbyint(last))) << "13/14 of the way, not onto the actor";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CharacterDoubleTest, EachTargetsDoubleWaitsSixteenPassesThenDashesAcrossItBehindASlash) {
    // Figure 0 belongs to the enemy in slot 10 and figure 1 to slot 0, which is the actor itself.
    _scene->_targetSlots = {10, 0};
    std::vector<bool> slashShown;
    std::vector<glm::ivec2> shown;
    EXPECT_EQ(RunAlone("CharacterDoubleB", "",
                       [&](int) {
                           // Slot 0 may still be null early on, so that is tested before the model
                           // and the visibility.
                           slashShown.push_back(Stage().Slot(0) != nullptr && Stage().Slot(0)->HasModel() &&
                                                Stage().Slot(0)->IsVisible());
                           shown.push_back(Figure(0).shown);
                       }),
              16 + 14);
    EXPECT_FALSE(slashShown[14]);
    EXPECT_TRUE(slashShown[15]) << "the slash shows as the dash begins";
    EXPECT_EQ(Figure(1).position, engine::Vec2(-1000, -1000)) << "the actor's own double stands off the stage";
    EXPECT_EQ(Figure(0).sprite->GetRenderQueue(), 2660);
    // The base is where the dash ends; the shown position is that point rounded to whole pixels.
    EXPECT_EQ(shown.back(), glm::ivec2(static_cast<int>(std::nearbyint(Figure(0).base.x)),
                                       static_cast<int>(std::nearbyint(Figure(0).base.y))));
    EXPECT_FALSE(Stage().Slot(0)->HasModel()) << "the slashes are put away";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CharacterDoubleTest, ADoubleThatWouldCrossTheStagesEdgeDashesToItsLeftColumn) {
    // Moves the enemy's home rather than its present position, close enough to the left edge that
    // the base is held at 120.
    Stage()._slotBasePositions[10].x = 150;
    _scene->_targetSlots = {10};
    RunAlone("CharacterDoubleB", "");
    EXPECT_FLOAT_EQ(Figure(0).base.x, 120);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CharacterDoubleTest, ABadArgumentIsReportedOnceAndDressesNoDouble) {
    for (const std::string argument : {"10", "-1", "x", ""}) {
        RunAlone("CharacterDoubleA", argument);
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    // The valid target comes first, so the loop at the end also proves that no figure was dressed
    // for it before the bad one was found.
    _scene->_targetSlots = {10, 44};
    RunAlone("CharacterDoubleB", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "a target outside the stage";
    // The target is valid this time and the actor is the fault: slot 11 is an enemy.
    _scene->_actorSlots = {11};
    _scene->_targetSlots = {0};
    RunAlone("CharacterDoubleB", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy has no figure to lend";
    for (int i = 0; i < TrailImageCommands::kFigureCount; ++i) {
        EXPECT_EQ(Figure(i).sprite, nullptr) << i;
    }
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

}  // namespace
}  // namespace ember::test
