/*
 * Opens the party's command pages over a field of five enemies and compares the rectangles of
 * three panel buttons with those of the enemies, once for each of three enemy layouts. The fixture
 * arranges both sides before it enters the battle, and the test then runs frames until the pages
 * wait for input. Enemy rectangles come from touch areas that the test registers under its own
 * names and removes again. The positions noted during the battle are compared with those after the
 * pages close.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "engine/math/rect.h"
#include "input/input_manager.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_touch_areas.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/scripted_fight_test.h"

namespace ember::test {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 10 and one from 10 to 20 pass.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.MaxX() && b.x < a.MaxX() && a.y < b.MaxY() && b.y < a.MaxY();
}

// The order matters: entry 0 must name the panel's button 3, because the test reads the same
// button as GetButton(button + 3).
constexpr std::array<std::string_view, 3> kColumn{MenuCommandPanel::kCommandButton3, MenuCommandPanel::kCommandButton4,
                                                  MenuCommandPanel::kCommandButton5};

/// The hero leads from the reserve against five enemies, so that the party's pages show the status, orders and
/// formation buttons over a full field.
class BattleCommandColumnTest : public ScriptedFightTest, public ::testing::WithParamInterface<int> {
protected:
    BattleCommandColumnTest() {
        BootIdle();
        ArrangeHeroInReserve({1, 2, 3});
        ArrangeEnemies({0, 0, 0, 0, 0}, GetParam());
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }
};

TEST_P(BattleCommandColumnTest, ThePartysButtonsCoverNoEnemyAndGoBackToTheMenusRowAfterTheBattle) {
    ASSERT_TRUE(RunUntil(PagesWait, 600)) << "the party's pages never opened";
    RunFrames(2);
    std::array<std::string, 5> names{"enemy_a", "enemy_b", "enemy_c", "enemy_d", "enemy_e"};
    MenuTouchAreas areas;
    int count = 0;
    areas.AddEnemyAreas(count, true, names, MenuTouchAreas::kAllEnemyAreas);
    ASSERT_EQ(count, 5);
    const MenuCommandPanel& panel = MenuManager::GetInstance().GetCommandPanel();
    std::array<engine::Vec3, 3> battlePlaces{};
    for (int button = 0; button < 3; ++button) {
        const engine::Rect rect = InputManager::GetButtonRect(kColumn.at(button));
        ASSERT_GT(rect.width, 0) << kColumn.at(button) << " is not on the screen";
        EXPECT_GE(rect.x, 0);
        EXPECT_LE(rect.MaxX(), 960);
        EXPECT_LE(rect.MaxY(), 540);
        for (const std::string& name : names) {
            EXPECT_FALSE(Overlap(rect, InputManager::GetButtonRect(name))) << kColumn.at(button) << " covers " << name;
        }
        // Kept by value, since the layout after the battle moves the buttons.
        battlePlaces.at(button) = panel.GetButton(button + 3)->GetPosition();
    }
    areas.RemoveAreas(names);
    Screenshot("battle_command_column_" + std::to_string(GetParam()));

    // Once the battle is over, a menu screen's layout finds the buttons in their own row again.
    GameMain::Preset().MenuPages().CloseIfActive();
    MenuCommandPanel& commands = MenuManager::GetInstance().GetCommandPanel();
    // The positions are read only after this layout; until then the buttons may still stand where
    // the battle put them.
    commands.LayoutAll();
    const float row = commands.GetButton(3)->GetPosition().y;
    for (int button = 0; button < 3; ++button) {
        EXPECT_NE(commands.GetButton(button + 3)->GetPosition(), battlePlaces.at(button));
        EXPECT_EQ(commands.GetButton(button + 3)->GetPosition().y, row);
    }
}

INSTANTIATE_TEST_SUITE_P(EnemyLayouts, BattleCommandColumnTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace ember::test
