#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "engine/math/rect.h"
#include "input/input_manager.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/menu_touch_areas.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

constexpr int E = MenuCommandRows::kEmpty;

/// A battle may set special units in the places of members 1 and 3; the menus then treat those places their own way.
class SpecialMembersTest : public BattleTest {
protected:
    SpecialMembersTest() {
        SetUpParty({0, 1, 2, 3});
        SetUpEnemies({0, 0, 0, 0});
    }
    // The flags are static and outlive the fixture, so they are cleared even when a test ends
    // early on a failed assert.
    ~SpecialMembersTest() override {
        GameState::SpecialMemberOne = false;
        GameState::SpecialMemberThree = false;
        GameState::SpecialSecondAction = false;
    }
};

TEST_F(SpecialMembersTest, ASpecialUnitIsOfferedOnlyItsOwnActionsAndTheFixedCommands) {
    struct Case {
        int kind;
        bool memberOne;
        bool secondAction;
        CommandRowSet rows;
    };
    // Rows 0 to 3 and 5 stay empty, row 4 holds the unit's own actions and row 6 the fixed
    // commands. Kind 282 gains action 265 only with the second action flag, and lacks the fixed
    // command 257 in both cases.
    const std::vector<Case> cases{
        {258, true, false, {{E}, {E}, {E}, {E}, {259, 260, 261, 262, 263}, {E}, {257, 258}}},
        {282, false, false, {{E}, {E}, {E}, {E}, {264}, {E}, {258}}},
        {282, false, true, {{E}, {E}, {E}, {E}, {264, 265}, {E}, {258}}},
    };
    for (const Case& c : cases) {
        GameState::SpecialMemberOne = c.memberOne;
        GameState::SpecialSecondAction = c.secondAction;
        Ally(1)._characterId = c.kind;
        EXPECT_EQ(MenuCommandRows::BuildCommandRows(Ally(1)), c.rows) << c.kind << " " << c.secondAction;
    }
    // Kind 258 without its battle's flag is an ordinary member.
    GameState::SpecialMemberOne = false;
    Ally(1)._characterId = 258;
    const CommandRowSet rows = MenuCommandRows::BuildCommandRows(Ally(1));
    EXPECT_EQ(rows.at(MenuCommandRows::kBasicRow).front(), 0);
    EXPECT_EQ(rows.at(MenuCommandRows::kFixedRow), (std::vector<int>{257, 258}));
}

TEST_F(SpecialMembersTest, WithASpecialUnitInPlaceTheTargetsAreNeverTheStandIn) {
    for (int position = 0; position < 4; ++position) {
        // With all four places vacant there is no ordinary target left, so the list shows only
        // what is put in for want of one.
        Ally(position)._isVacant = true;
    }
    ASSERT_EQ(MenuSelectionHelper::BuildTargetList(3).size(), 1U) << "without one, the stand-in alone";
    GameState::SpecialMemberThree = true;
    EXPECT_TRUE(MenuSelectionHelper::BuildTargetList(3).empty());
}

TEST_F(SpecialMembersTest, ASpecialUnitsTouchAreaIsAsLargeAsItsKindWhereTheBattlesPlacesPutIt) {
    GameState::SpecialMemberOne = true;
    std::array<std::string, 4> names{"ally_a", "ally_b", "ally_c", "ally_d"};
    const std::array<engine::Vec2, 4> points{{{700, 200}, {710, 260}, {720, 320}, {730, 380}}};
    MenuTouchAreas areas;
    int count = 0;
    areas.AddAllyAreas(count, names, points, MenuTouchAreas::kAllyAreas);
    // The member in place 1 keeps its ordinary kind here; the flag alone makes the area take the
    // size listed for 258.
    const engine::Vec2 size = GameState::EnemySpriteSizes[258];
    const engine::Vec2 place = BattleHelpers::GetPositionForMember(1);
    const engine::Rect special = InputManager::GetButtonRect(names[1]);
    const int width = static_cast<int>(size.x * MenuTouchAreas::kScaleX);
    const int height = static_cast<int>(size.y * MenuTouchAreas::kScaleY);
    // The area is centred on the unit's place and its lower edge lies on it. Sizes and positions
    // are cut to whole numbers before the subtraction, so a width of 45 would move the left edge
    // by 22, not 22.5.
    EXPECT_EQ(special, (engine::Rect{static_cast<float>(static_cast<int>(place.x) - width / 2),
                                     static_cast<float>(static_cast<int>(place.y) - height), static_cast<float>(width),
                                     static_cast<float>(height)}));
    // The others keep the ordinary area around their figures.
    EXPECT_EQ(InputManager::GetButtonRect(names[2]), (engine::Rect{709, 275, 36, 46}));
    areas.RemoveAreas(names);
}

}  // namespace
}  // namespace ember::test
