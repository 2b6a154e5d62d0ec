// The two veils that open from the middle line of the screen.

#include <gtest/gtest.h>

#include "script/scene/command_args.h"
#include "script/scene/effects/two_slot_state.h"
#include "stage_test.h"

namespace ember::test {
namespace {

// Checks how far a veil has opened after a given number of updates, what a stop leaves behind, and
// which slots and lengths are refused. Two tests drive the veils directly through Start and
// UpdateAndDraw; the other lets StageFrame decide whether a started veil moves on.
class TwoSlotStateTest : public StageTest {
protected:
    TwoSlotState& Veils() { return Player().SpecialEffect(); }
};

TEST_F(TwoSlotStateTest, AVeilOpensInEighteenFramesAndStaysOpenUntilStopped) {
    Veils().Start(0, 36);
    Veils().UpdateAndDraw(0);
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 2.0F / 36);
    EXPECT_FLOAT_EQ(Veils().Overlay(0)->GetHeightScale(), 2.0F / 36);
    // An update adds 2/36, so with the one above these sixteen reach 34/36, and the next one
    // reaches 36/36.
    for (int frame = 2; frame <= 17; ++frame) {
        Veils().UpdateAndDraw(0);
    }
    EXPECT_LT(Veils().GetRatio(0), 1.0F);
    Veils().UpdateAndDraw(0);
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 1.0F) << "open on the eighteenth frame";
    Veils().UpdateAndDraw(0);
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 1.0F);
    EXPECT_TRUE(Veils().IsRunning(0));

    // The second veil lies over the first, and a stop ends both at once.
    Veils().Start(1, 36);
    EXPECT_GT(Veils().Overlay(1)->GetRenderQueue(), Veils().Overlay(0)->GetRenderQueue());
    Veils().StopAll();
    EXPECT_FALSE(Veils().IsRunning(0));
    EXPECT_FALSE(Veils().IsRunning(1));
    Veils().UpdateAndDraw(0);
    // StopAll keeps the old ratio, so IsRunning, not GetRatio, tells whether a veil is active.
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 1.0F) << "a stopped veil is not drawn";
    Veils().Start(0, 36);
    Veils().UpdateAndDraw(0);
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 2.0F / 36) << "a new start opens it from a line again";
}

TEST_F(TwoSlotStateTest, TheStageOpensAVeilOnlyOnceThePartyIsShown) {
    Player().Initialize();
    ASSERT_FALSE(Stage()._unitsVisible);
    Veils().Start(0, 36);
    StageFrame();
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 0.0F) << "the veil waits with the figures";
    Stage()._unitsVisible = true;
    StageFrame();
    EXPECT_FLOAT_EQ(Veils().GetRatio(0), 2.0F / 36);
}

TEST_F(TwoSlotStateTest, ABadSlotOrLengthIsAScriptError) {
    // Slots 0 and 1 exist; 2 and -1 lie just outside. The step is 2 / length, so a length of 0 has
    // none.
    EXPECT_THROW(Veils().Start(2, 36), ScriptError);
    EXPECT_THROW(Veils().Start(0, 0), ScriptError);
    EXPECT_THROW(Veils().UpdateAndDraw(-1), ScriptError);
}

}  // namespace
}  // namespace ember::test
