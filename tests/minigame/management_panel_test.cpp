/*
 * Clicks through the match's developer pages at fixed screen positions and checks the switches
 * that the clicks change. A small behaviour draws the navigator and the panel in each GUI pass, so
 * a click goes through the same input path as in play and shows its effect after the frames run
 * next. Each test starts from the closed page 10 and opens the others from there.
 */
#include <algorithm>

#include "core/util/debug_navigator.h"
#include "engine/input/action_player.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "minigame/management_fixture.h"
#include "minigame/management_game.h"
#include "support/game_test.h"

namespace ember {
namespace {

/// The match's developer page in every GUI pass of the real game.
class MatchPanel : public test::GameTest {
protected:
    struct PanelRunner : engine::Behaviour {
        void OnGui() override {
            DebugNavigator::Update();
            ManagementGame::DrawDebugPanel();
        }
    };

    // The reset follows the boot and comes before the first drawn frames, so the panel starts from
    // default switches.
    MatchPanel() {
        BootIdle();
        DebugNavigator::Reset();
        test::ResetManagementState();
        _runner = engine::SceneObject::Create("Panel")->AddComponent<PanelRunner>();
        RunFrames(2);
    }

    /// Clicks the button of a row of the left column: rows are 42 apart from y 80, 140 wide from x 32.
    void ClickRow(int row) {
        // Row 3, for example, is clicked at (82, 226), inside its button.
        Click(32 + 50, 80 + 42 * row + 20);
        RunFrames(2);
    }

    static ManagementGame::DeveloperSwitches& Switches() { return ManagementGame::Switches(); }

private:
    engine::Handle<PanelRunner> _runner;
};

TEST_F(MatchPanel, TheMatchPageSwitchesTheRivalAndTheFreezesAndWinsTheMatch) {
    ClickRow(0);
    ASSERT_EQ(Switches().page, 11);
    ClickRow(3);
    EXPECT_FALSE(Switches().rivalDecisions);
    ClickRow(4);
    EXPECT_TRUE(Switches().driftFreeze);
    ClickRow(5);
    EXPECT_TRUE(Switches().levelFreeze);
    // The win comes last because it closes the page, which would leave no rows for the other
    // clicks.
    ClickRow(2);
    EXPECT_TRUE(Switches().win);
    EXPECT_EQ(Switches().page, 10);
}

TEST_F(MatchPanel, AtMostOneTraceIsShown) {
    ClickRow(0);
    ClickRow(1);
    ASSERT_EQ(Switches().page, 12);
    ClickRow(1);
    // Rows 1 and 2 are the first two traces; choosing the second must switch off the first.
    ClickRow(2);
    EXPECT_EQ(Switches().showTrace, (std::array<bool, 3>{false, true, false}));
    ClickRow(0);
    EXPECT_EQ(Switches().page, 11);
}

TEST_F(MatchPanel, TheRivalMovePageForcesTheSelectedMoveAndFreesIt) {
    ClickRow(0);
    ClickRow(7);
    ASSERT_EQ(Switches().page, 14);
    // The list stands at (32, 132); its two buttons beside it, 60 wide.
    Click(32 + 240 + 60 + 30, 132 + 20);
    RunFrames(2);
    EXPECT_EQ(Switches().forcedRivalMove, 18);
    Click(32 + 240 + 30, 132 + 20);
    RunFrames(2);
    EXPECT_EQ(Switches().forcedRivalMove, -1);
}

TEST_F(MatchPanel, TheAwardPageSetsAndClearsTheSelectedAward) {
    ClickRow(0);
    ClickRow(8);
    ASSERT_EQ(Switches().page, 13);
    // Cleared first, so that the count below sees only what the click set.
    Switches().pendingAwards.fill(false);
    // The list stands at (32, 132), 200 wide; clear, then set, beside it, 60 wide each.
    Click(32 + 200 + 60 + 30, 132 + 20);
    RunFrames(2);
    EXPECT_TRUE(Switches().pendingAwards[0]);
    EXPECT_EQ(std::ranges::count(Switches().pendingAwards, true), 1);
    Click(32 + 200 + 30, 132 + 20);
    RunFrames(2);
    EXPECT_FALSE(Switches().pendingAwards[0]);
    ClickRow(0);
    EXPECT_EQ(Switches().page, 11);
}

TEST_F(MatchPanel, ThePanelsActionOpensItAsItsButtonDoes) {
    ASSERT_EQ(Switches().page, 10);
    engine::ActionPlayer& player = engine::ActionPlayer::Get();
    const engine::KeyboardMap keys = player.keyboardMap;
    // The player is shared, so its map is saved here and put back before the test ends.
    player.keyboardMap[11] = engine::Key::F2;
    RunFrames(1);
    PressKey("F2");
    RunFrames(2);
    player.keyboardMap = keys;
    EXPECT_EQ(Switches().page, 11);
}

}  // namespace
}  // namespace ember
