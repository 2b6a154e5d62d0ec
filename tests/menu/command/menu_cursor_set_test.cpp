#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

struct GridMove {
    int index, direction, columns, count;
    bool moved;
    int expected;
};

TEST(MenuCursorSet, TheGridCursorWrapsRoundItsRowsAndColumns) {
    const GridMove moves[] = {
        {0, 1, 1, 5, true, 4},                           // up from the first row to the last
        {4, 2, 1, 5, true, 0},                           // down from the last to the first
        {2, 2, 1, 5, true, 3},  {0, 4, 1, 5, false, 0},  // one column: no sideways move
        {0, 8, 1, 5, false, 0}, {6, 8, 3, 7, true, 6},   // the last row holds one entry: right stays on it
        {6, 1, 3, 7, true, 3},  {6, 4, 3, 7, true, 6},  {3, 2, 3, 7, true, 6},
        {4, 2, 3, 7, true, 1},  // below a short row's gap: back to the top row
        {2, 1, 3, 7, true, 5},  // up from the top row where the last row is short: one row higher
        {1, 4, 3, 7, true, 0},  {0, 4, 3, 7, true, 2},  {0, 3, 1, 5, false, 0},  // no such direction
        {0, 2, 1, 0, false, 0},                                                  // nothing to move over
        {0, 2, 3, 2, false, 0},                                                  // every entry in one row
    };
    for (const GridMove& move : moves) {
        int index = move.index;
        EXPECT_EQ(MenuCursorSet::MoveGridCursor(index, move.direction, move.columns, move.count), move.moved)
            << "from " << move.index << " direction " << move.direction << " over " << move.count;
        EXPECT_EQ(index, move.expected) << "from " << move.index << " direction " << move.direction;
    }
}

class MenuCursorSetTest : public BattleTest {
protected:
    std::array<std::string, 6> names{"row_0", "row_1", "row_2", "row_3", "row_4", "row_5"};
};

TEST_F(MenuCursorSetTest, ATouchMovesTheCursorAndOnlyTheTwinOfOrdinaryTurnsWaitsForASecondTouch) {
    const MenuCursorSet menu;
    const StatusCursorSet status;
    int index = 0;
    EXPECT_FALSE(status.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(status.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);

    index = 0;
    EXPECT_TRUE(menu.SelectByName(index, names, "row_2", 0));
    EXPECT_EQ(index, 2);
    // With the list scrolled, the touched row lies further down the list.
    EXPECT_TRUE(menu.SelectByName(index, names, "row_2", 3));
    EXPECT_EQ(index, 5);
    index = 1;
    EXPECT_TRUE(status.SelectByName(index, names, "row_1", 2));
    EXPECT_EQ(index, 3);

    index = 4;
    EXPECT_FALSE(menu.SelectByName(index, names, "elsewhere", 0));
    EXPECT_FALSE(status.SelectByName(index, {}, "row_0", 0));
    EXPECT_EQ(index, 4);
}

TEST_F(MenuCursorSetTest, TheCommandMarkerStandsLeftOfItsRowAndTheTwinMakesNothingWithTheHeroInReserve) {
    MenuCursorSet menu;
    menu.Load();
    menu.PlaceCommandMarker(names, "row_2");
    EXPECT_TRUE(menu.GetMarker(MenuCursorSet::kCommandMarker).IsVisible());
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetX(), 163);
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetY(), 200);
    menu.PlaceCommandMarker(names, "elsewhere");
    EXPECT_EQ(menu.GetMarker(MenuCursorSet::kCommandMarker).GetY(), 80);
    EXPECT_FALSE(menu.GetMarker(MenuCursorSet::kTargetMarker).IsVisible());
    menu.SetMarkerVisible(true, 2);
    EXPECT_FALSE(menu.GetMarker(MenuCursorSet::kTargetMarker).IsVisible());
    menu.Release();

    GameMain::Progress()._mode = 1;
    StatusCursorSet status;
    status.Load();
    EXPECT_FALSE(status.IsLoaded());
    status.PlaceCommandMarker(names, "row_1");
    status.PlaceTargetMarker(names, "row_1", MenuCursorSet::kAllyMode);
    status.Draw();
    status.Release();
    EXPECT_FALSE(status.GetMarker(MenuCursorSet::kCommandMarker).IsVisible());
    EXPECT_EQ(status.GetMarker(MenuCursorSet::kCommandMarker).GetSprite(), nullptr);
    GameMain::Progress()._mode = 0;
}

TEST_F(MenuCursorSetTest, TheTargetCursorStepsRoundTheEnemiesThatMayBeChosen) {
    SetUpParty({0, 1});
    SetUpEnemies({0, 0, 0});
    GameState::PositionEnabled.fill(false);
    GameState::PositionEnabled[0] = true;
    GameState::PositionEnabled[2] = true;
    EXPECT_EQ(MenuCursorSet::BuildPositionList(1), (std::vector<int>{0, 2}));

    const MenuCursorSet menu;
    int value = 7;  // not among them: it counts as the first
    EXPECT_TRUE(menu.MoveTargetCursor(value, 2, true, 1));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(menu.MoveTargetCursor(value, 4, true, 1));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(menu.MoveTargetCursor(value, 8, true, 1));
    EXPECT_EQ(value, 2);
    value = 7;
    EXPECT_TRUE(menu.MoveTargetCursor(value, 1, true, 1));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(menu.MoveTargetCursor(value, 3, true, 1));
    EXPECT_FALSE(menu.MoveTargetCursor(value, 2, false, 1));
    EXPECT_EQ(value, 2);
    GameState::PositionEnabled.fill(false);
}

/// A foe that can no longer be chosen hands the arrow on to the next one that can, and the arrow stands as the
/// picture of the foe that it moved to asks, not as that of the foe it left.
TEST_F(MenuCursorSetTest, TheArrowThatMovesOnToTheNextFoeStandsByThatFoesSize) {
    SetUpParty({0, 1});
    constexpr int kWisp = 160;
    constexpr int kBat = 80;
    ASSERT_NE(GameState::EnemySpriteSizes[kWisp], GameState::EnemySpriteSizes[kBat]);
    SetUpEnemies({kWisp, kBat});
    GameState::PositionEnabled[0] = false;
    const engine::Vec2 point = BattleHelpers::GetPositionForMember(1);
    const engine::Vec2 size = GameState::EnemySpriteSizes[kBat];
    MenuCursorSet menu;
    StatusCursorSet status;
    for (MenuCursorSet* set : std::array<MenuCursorSet*, 2>{&menu, &status}) {
        set->Load();
        set->PlaceTargetMarker(names, "row_0", MenuCursorSet::kPositionMode);
        const UiQuad& marker = set->GetMarker(MenuCursorSet::kTargetMarker);
        EXPECT_TRUE(marker.IsVisible());
        EXPECT_EQ(marker.GetX(), static_cast<int>(point.x) - static_cast<int>(size.x) - 35);
        EXPECT_EQ(marker.GetY(), static_cast<int>(point.y) - static_cast<int>(size.y) - 5);
        set->Release();
    }
    GameState::PositionEnabled.fill(false);
}

/// However a formation stands the party, Down steps to the member next below on the screen and Up to the one next
/// above, round from the bottom to the top: in the first formation of three the commanding member's own place, at
/// the top, is followed by the leader's in the middle, not by the third member's at the bottom.
TEST_F(MenuCursorSetTest, TheKeysStepTheAllyCursorDownAndUpTheScreenInEveryFormation) {
    SetUpParty({0, 1, 2, 3, 4});
    SetUpEnemies({0});
    const MenuCursorSet menu;
    const auto height = [](int formation, int ally) { return MasterData::GetGridCell(formation, ally).y; };
    for (int formation = 0; formation < ProgressRecord::kFormationCount; ++formation) {
        GameMain::Progress()._formation = formation;
        const int places = static_cast<int>(MenuSelectionHelper::GetMemberOrder(formation).size());
        for (int ally = 0; ally < 5; ++ally) {
            Ally(ally)._isVacant = ally >= places;
        }
        const auto choosable = [](int ally) { return Ally(ally).IsSelectableTarget(); };
        int top = 0;
        for (int ally = 1; ally < places; ++ally) {
            top = height(formation, ally) < height(formation, top) ? ally : top;
        }
        for (const int kind : {3, 7}) {
            int value = top;
            std::set<int> seen{top};
            for (int press = 1; press < places; ++press) {
                const int above = value;
                ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, kind)) << formation;
                EXPECT_GE(height(formation, value), height(formation, above))
                    << "formation " << formation << ": Down from member " << above << " reaches member " << value;
                seen.insert(value);
                int back = value;
                ASSERT_TRUE(menu.MoveTargetCursor(back, 1, true, kind));
                EXPECT_EQ(back, above) << "formation " << formation << ": Up goes back where Down came from";
                int stepped = above;
                stepped = StatusPagesController::Parts::StepAllyOnScreen(stepped, 1, choosable);
                EXPECT_EQ(stepped, value) << "formation " << formation << ": the party's own cursor steps alike";
            }
            EXPECT_EQ(std::ssize(seen), places) << "formation " << formation << " reaches every member once";
            ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, kind));
            EXPECT_EQ(value, top) << "formation " << formation << ": from the bottom, Down goes round to the top";
        }
    }
    GameMain::Progress()._formation = 24;
    int value = 1;
    ASSERT_TRUE(menu.MoveTargetCursor(value, 2, true, 3));
    EXPECT_EQ(value, 0) << "the second member stands above the leader, and the third below";
}

}  // namespace
}  // namespace ember::test
