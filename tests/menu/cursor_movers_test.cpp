/*
 * Runs the cursor movers for grids, paged grids, scrolling lists and columns through tables of
 * starts, directions and expected landings. A mover changes the cursor, and the page or window top
 * where there is one, in place, and returns a CursorMove that says whether it moved and how many
 * notifications it made. Position and result are checked apart, since a move can go round and end
 * where it began.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menu/cursor_movers.h"

namespace ember {
namespace {

using namespace cursor_direction;

struct GridCase {
    std::string name;
    int columns;
    int count;
    int from;
    int direction;
    int to;
    bool moved;
};

TEST(CursorMovers, AGridWrapsAtEveryEdgeAndSkipsMissingCells) {
    // Seven cells in three columns: 0 1 2 / 3 4 5 / 6.
    const std::vector<GridCase> cases{
        {"up into the short row's gap", 3, 7, 1, kUp, 4, true},
        {"down from the middle row's gap", 3, 7, 4, kDown, 1, true},
        {"left in the short row", 3, 7, 6, kLeft, 6, true},
        {"right in the short row", 3, 7, 6, kRight, 6, true},
        {"right from the end of a row", 3, 7, 5, kRight, 3, true},
        {"up from the top of one column", 1, 5, 0, kUp, 4, true},
        {"down from the bottom of one column", 1, 5, 4, kDown, 0, true},
        {"left in one column", 1, 5, 2, kLeft, 2, false},
        {"right in one column", 1, 5, 2, kRight, 2, false},
        {"up in a single row", 5, 3, 1, kUp, 1, false},
        {"an unknown direction", 3, 7, 4, 16, 4, false},
        {"no cells", 3, 0, 0, kDown, 0, false},
    };
    // Up from cell 1 wraps to where cell 7 would be, finds none and goes on to 4. Right from 6
    // passes two missing cells and comes back to 6, which still counts as moved; with a single
    // column there is no other cell to try, so moved is false.
    for (const GridCase& test : cases) {
        int cursor = test.from;
        const CursorMove move = MoveGrid(cursor, test.direction, test.columns, test.count);
        EXPECT_EQ(cursor, test.to) << test.name;
        EXPECT_EQ(move.moved, test.moved) << test.name;
    }
}

TEST(CursorMovers, MarkedCellsArePassedAndEachStepIsTold) {
    // Right from 0 passes 1 and 2 and comes round to 0. The passed cells are notified as well as
    // the landing, which makes three.
    const std::array<bool, 7> skip{false, true, true, false, false, false, false};
    int cursor = 0;
    const CursorMove move = MoveGrid(cursor, kRight, 3, 7, skip);
    EXPECT_EQ(cursor, 0);
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(move.notifications, 3);

    // A set of marks shorter than the grid is not applied, not even to cell 1, which it covers and
    // marks.
    const std::array<bool, 2> tooShort{false, true};
    cursor = 0;
    EXPECT_EQ(MoveGrid(cursor, kRight, 3, 7, tooShort).notifications, 1);
    EXPECT_EQ(cursor, 1);
}

// The cursor counts within its page, so cursor 3 on page 2 is cell 23 of the whole.
struct PagedCase {
    std::string name;
    int count;
    int perPage;
    int columns;
    int flags;
    int cursor;
    int page;
    int direction;
    int toCursor;
    int toPage;
    bool moved;
};

TEST(CursorMovers, PagesTurnAtTheirEdgesAndTheShortLastPageLimitsTheLanding) {
    // 25 cells, 10 a page, 2 columns: pages of 10, 10 and 5 cells, the last with rows 0 1 / 2 3 / 4.
    const std::vector<PagedCase> cases{
        {"down off the last page", 25, 10, 2, 0, 3, 2, kDown, 1, 0, true},
        {"up off the first page", 25, 10, 2, 0, 1, 0, kUp, 3, 2, true},
        {"left off the first page", 25, 10, 2, 0, 0, 0, kLeft, 1, 2, true},
        {"right onto the short page", 25, 10, 2, 0, 9, 1, kRight, 4, 2, true},
        {"next page onto the short page", 25, 10, 2, 0, 9, 1, kNextPage, 4, 2, true},
        {"previous page", 25, 10, 2, 0, 4, 0, kPreviousPage, 4, 2, true},
        {"one page, up from the top", 5, 10, 2, 0, 0, 0, kUp, 4, 0, true},
        {"one page, next page", 5, 10, 2, 0, 0, 0, kNextPage, 0, 0, false},
        {"vertical moves kept on the page", 25, 10, 2, 6, 9, 0, kDown, 9, 0, false},
        {"horizontal moves still turn it", 25, 10, 2, 6, 1, 0, kRight, 0, 1, true},
        {"up wraps on the page", 25, 10, 2, 32, 0, 0, kUp, 8, 0, true},
        {"down goes on to the next page", 25, 10, 2, 32, 8, 0, kDown, 0, 1, true},
        {"no cells", 0, 10, 2, 0, 0, 0, kDown, 0, 0, false},
    };
    // Right from cell 9 of page 1 aims at the same row of page 2, cell 8, and is held to that
    // page's last cell, 4. Down from cell 3 of page 2 finds no cell 5, so it lands on page 0 with
    // column 1 kept.
    for (const PagedCase& test : cases) {
        int cursor = test.cursor;
        int page = test.page;
        const CursorMove move =
            MovePagedGrid(cursor, page, test.direction, test.perPage, test.count, test.columns, test.flags);
        EXPECT_EQ(cursor, test.toCursor) << test.name;
        EXPECT_EQ(page, test.toPage) << test.name;
        EXPECT_EQ(move.moved, test.moved) << test.name;
        EXPECT_EQ(move.notifications, test.moved ? 1 : 0) << test.name;
    }
}

TEST(CursorMovers, AScrollingListMovesItsWindowAtTheEdgesWithoutTelling) {
    struct Case {
        int cursor, top, direction, toCursor, toTop, notifications;
    };
    // Four of ten entries show.
    for (const Case& test : {Case{0, 0, kUp, 9, 6, 0}, Case{9, 6, kDown, 0, 0, 0}, Case{3, 0, kDown, 4, 1, 0},
                             Case{5, 4, kDown, 6, 4, 1}, Case{5, 4, kLeft, 5, 4, 0}}) {
        // From 3 with top 0 the cursor leaves the window of 0 to 3, so top becomes 1. From 5 with
        // top 4 it stays within 4 to 7, and that step is notified. Up from 0 sets top to 10 - 4 =
        // 6.
        int cursor = test.cursor;
        int top = test.top;
        const CursorMove move = MoveScroll(cursor, top, test.direction, 4, 10);
        EXPECT_EQ(cursor, test.toCursor) << test.cursor << " " << test.direction;
        EXPECT_EQ(top, test.toTop) << test.cursor << " " << test.direction;
        EXPECT_EQ(move.notifications, test.notifications) << test.cursor << " " << test.direction;
    }
    int cursor = 2;
    int top = 3;
    EXPECT_TRUE(MoveScroll(cursor, top, kDown, 5, 4).moved);
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(top, 0) << "a list that fits shows from its start";
}

TEST(CursorMovers, ColumnsRunIntoEachOtherWhenLinear) {
    struct Case {
        int from, direction;
        bool linear;
        int to;
    };
    // Seven items in columns of three: 0 1 2 | 3 4 5 | 6.
    for (const Case& test :
         {Case{0, kUp, true, 6}, Case{6, kDown, true, 0}, Case{4, kRight, true, 1}, Case{0, kLeft, true, 6},
          Case{1, kLeft, true, 4}, Case{2, kDown, true, 3}, Case{3, kUp, true, 2}, Case{2, kDown, false, 0},
          Case{3, kUp, false, 5}, Case{6, kDown, false, 6}}) {
        // Left from 1 tries the last column, where item 7 is missing, and goes on to 4. Without
        // linear, down from 6 finds no 7 or 8 and returns to 6, still a move.
        int cursor = test.from;
        EXPECT_TRUE(MoveColumns(cursor, test.direction, 3, 7, test.linear).moved);
        EXPECT_EQ(cursor, test.to) << test.from << " " << test.direction << " " << test.linear;
    }
    int cursor = 2;
    EXPECT_FALSE(MoveColumns(cursor, 64, 3, 7, true).moved);
    EXPECT_FALSE(MoveColumns(cursor, kDown, 3, 0, true).moved);
    EXPECT_EQ(cursor, 2);
}

}  // namespace
}  // namespace ember
