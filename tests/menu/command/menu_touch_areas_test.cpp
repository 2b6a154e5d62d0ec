/*
 * Checks that list rows become named buttons, spaced 40 apart from y 125, and that a name already
 * registered keeps its button.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "input/input_manager.h"
#include "menu/command/menu_touch_areas.h"
#include "support/engine_test.h"

namespace ember::test {
namespace {

class MenuTouchAreasTest : public EngineTest {
protected:
    // The buttons live in InputManager and would outlast the fixture, so they are removed by name.
    ~MenuTouchAreasTest() override { areas.RemoveAreas(names); }

    MenuTouchAreas areas;
    std::array<std::string, 3> names{"row_a", "row_b", "row_c"};
};

TEST_F(MenuTouchAreasTest, ListRowsStandOneUnderAnotherAndARegisteredNameKeepsItsButton) {
    InputManager::AddButton(10, 20, 30, 40, names[1], true, true, 0);
    areas.AddListRows(names, 3);
    const engine::Rect first = InputManager::GetButtonRect(names[0]);
    EXPECT_EQ(first.x, 200);
    EXPECT_EQ(first.y, 125);
    EXPECT_EQ(first.width, 200);
    EXPECT_EQ(first.height, 30);
    EXPECT_EQ(InputManager::GetButtonRect(names[1]).x, 10);
    // 125 + 2 * 40 = 205: the row that kept its old button still takes up its place.
    EXPECT_EQ(InputManager::GetButtonRect(names[2]).y, 205);

    EXPECT_TRUE(MenuTouchAreas::IsButtonName("row_c", names));
    EXPECT_FALSE(MenuTouchAreas::IsButtonName("row", names));

    areas.RemoveAreas(names);
    areas.AddListRows(names, 2);
    EXPECT_EQ(InputManager::GetButtonRect(names[1]).y, 165);
}

}  // namespace
}  // namespace ember::test
