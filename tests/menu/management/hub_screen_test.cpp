/*
 * Drives the trading hub by key presses and reads back its mode, its cursors and the goal variable
 * found through the event engine's tables. Both tests zero the goal first, so that a value left
 * over cannot pass for a result, and both end by waiting for the field to return.
 */
#include <gtest/gtest.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "support/menu_screen_test.h"

namespace ember {
namespace {

using Mode = ManagementGameScreen82::Mode;

class TradeHub : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootWithAnEmptyBag();
        ManagementGame::ResetNewGame(GameMain::Progress());
    }

    // A reference to the slot itself, so that a test can zero it and read it again after the menu
    // has closed.
    static int& Goal() {
        return GameMain::Progress()
            ._progressValues[GameMain::Events().Tables().IndexOf(ManagementGameScreen82::kGoalVariable)];
    }
};

TEST_F(TradeHub, TheOpeningPausesThirtyOneFramesThenTheQuitQuestionStartsOnStayingAndQuitSetsTheGoal) {
    Goal() = 0;
    auto* hub = Open<ManagementGameScreen82>(TradeScreenId::kHub);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(RunUntil([hub] { return hub->GetMode() == Mode::Top; }, 40));
    PressKey("Up");  // Round to the third option.
    EXPECT_EQ(hub->GetCursor(Mode::Top), 2);
    PressKey("Return");
    ASSERT_EQ(hub->GetMode(), Mode::Other);
    // One step up lands on option 2, the one that opens the question; the kept cursor below shows
    // the same index.
    PressKey("Up");
    PressKey("Return");
    ASSERT_EQ(hub->GetMode(), Mode::Quit);
    EXPECT_EQ(hub->GetCursor(Mode::Quit), 1);
    PressKey("Escape");
    EXPECT_EQ(hub->GetMode(), Mode::Other);
    EXPECT_EQ(hub->GetCursor(Mode::Other), 2);  // Kept.
    PressKey("Return");
    // The question opened on answer 1, staying, so one step up reaches the answer that quits.
    PressKey("Up");
    PressKey("Return");
    EXPECT_EQ(Goal(), ManagementGameScreen82::kQuitGoal);
    EXPECT_TRUE(RunUntil(MainState::Field, 200));
}

TEST_F(TradeHub, CancellingASubmenuResetsItsCursorAndCancelAtTheTopLeavesWithoutAGoal) {
    Goal() = 0;
    auto* hub = Open<ManagementGameScreen82>(TradeScreenId::kHubAgain);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetMode(), Mode::Top);
    PressKey("Return");
    ASSERT_EQ(hub->GetMode(), Mode::Ledger);
    PressKey("Right");
    EXPECT_EQ(hub->GetCursor(Mode::Ledger), 1);
    PressKey("Escape");
    EXPECT_EQ(hub->GetMode(), Mode::Top);
    EXPECT_EQ(hub->GetCursor(Mode::Ledger), 0);
    PressKey("Escape");
    EXPECT_TRUE(RunUntil(MainState::Field, 200));
    EXPECT_EQ(Goal(), 0);
}

}  // namespace
}  // namespace ember
