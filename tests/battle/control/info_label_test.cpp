/*
 * Checks that a label takes the battle's shared text when drawn, starts empty after Init and keeps
 * its old text while hidden. The fixture clears the shared text afterwards, so none of it outlasts
 * a test.
 */
#include <gtest/gtest.h>

#include "battle/control/info_label.h"
#include "data/battle/game_state.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

class InfoLabelTest : public GameTest {
protected:
    InfoLabelTest() { BootIdle(); }
    ~InfoLabelTest() override {
        label.Release();
        GameState::BattleText.clear();
    }

    InfoLabel label;
};

TEST_F(InfoLabelTest, TheLabelShowsTheBattlesTextAndStartsWithNone) {
    GameState::BattleText = "left over";
    label.SetText("old");
    label.Init();
    EXPECT_TRUE(label.IsVisible());
    EXPECT_TRUE(GameState::BattleText.empty());
    EXPECT_TRUE(label.GetText().empty());

    GameState::BattleText = "The wind turns.";
    label.Draw();
    EXPECT_EQ(label.GetText(), "The wind turns.");

    label.SetVisible(false);
    GameState::BattleText = "Unseen";
    label.Draw();
    EXPECT_EQ(label.GetText(), "The wind turns.") << "a hidden label takes nothing";
    // Release must bear repeating, as the fixture's destructor calls it a third time.
    label.Release();
    label.Release();
}

}  // namespace
}  // namespace ember::test
