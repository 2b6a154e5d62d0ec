/*
 * Moves a menu cursor by one key press over a grid, a list filled column by column, a paged grid
 * or a scrolling list. MoveGrid and MoveColumns hand a single-step function to StepPastSkipped,
 * which repeats it over marked cells. MovePagedGrid works out its own steps and page turns, while
 * MoveScroll shifts its window at the edges and leaves other steps to MoveGrid. Nothing is kept
 * between calls: cursor, page and top belong to the caller, who must pass them in range, and the
 * returned CursorMove tells whether a step was made.
 */
#include "menu/cursor_movers.h"

#include <algorithm>

namespace ember {
namespace {

using namespace cursor_direction;

int CeilDiv(int a, int b) {
    // Rounds up for a count of 0 or more and a positive b: 7 cells in rows of 3 give 9 / 3 = 3
    // rows.
    return (a + b - 1) / b;
}

bool IsSkipped(std::span<const bool> skip, int count, int cell) {
    // A span shorter than the list marks nothing, so an empty one means that no cell is skipped.
    return static_cast<int>(skip.size()) >= count && skip[static_cast<std::size_t>(cell)];
}

/// One step of the grid; false when the direction has no target.
bool StepGrid(int& cursor, int direction, int columns, int count) {
    // A list shorter than one row narrows the grid to its own length, so that sideways steps wrap
    // at the last cell. Both numbers must be at least 1, or the divisions below fail; MoveGrid
    // sees to that.
    const int c = std::min(columns, count);
    const int rows = CeilDiv(count, c);
    int row = cursor / c;
    int col = cursor % c;
    switch (direction) {
        case kUp:
            if (count <= columns) {
                return false;
            }
            row = row == 0 ? rows - 1 : row - 1;
            // The last row may lack this column. With 7 cells in 3 columns, up from cell 1 aims at
            // row 2, where 2 * 3 + 1 = 7 does not exist, and lands on cell 4 in row 1.
            if (row * c + col >= count) {
                --row;
            }
            break;
        case kDown:
            if (count <= columns) {
                return false;
            }
            row = row == rows - 1 ? 0 : row + 1;
            if (row * c + col >= count) {
                row = 0;
            }
            break;
        case kLeft:
            if (c < 2) {
                return false;
            }
            col = col == 0 ? c - 1 : col - 1;
            if (row * c + col >= count) {
                // Picks the last cell of a short bottom row: with 8 cells in 3 columns, left from
                // cell 6 gives column 2 + 8 - 9 = 1, cell 7.
                col = c - 1 + count - rows * c;
            }
            break;
        case kRight:
            if (c < 2) {
                return false;
            }
            col = col == c - 1 ? 0 : col + 1;
            if (row * c + col >= count) {
                col = 0;
            }
            break;
        default:
            return false;
    }
    cursor = row * c + col;
    return true;
}

bool StepColumns(int& cursor, int direction, int perColumn, int count, bool linear) {
    const int n = std::min(perColumn, count);
    const int columns = CeilDiv(count, n);
    // Only the last column can be short: 7 entries at 3 per column give sizes 3, 3 and 1. Here g
    // is the column and e the place in it.
    const auto size = [&](int column) { return column < columns - 1 ? n : count - (columns - 1) * n; };
    int g = cursor / n;
    int e = cursor % n;
    switch (direction) {
        case kUp:
            if (e > 0) {
                --e;
            } else {
                // When linear, the list reads as one chain, so up from entry 3 of those 7 goes to
                // entry 2; otherwise it stays in its column and wraps to entry 5.
                if (linear) {
                    g = g == 0 ? columns - 1 : g - 1;
                }
                e = size(g) - 1;
            }
            break;
        case kDown:
            if (e + 1 == n) {
                e = 0;
                if (linear) {
                    g = (g + 1) % columns;
                }
            } else if (g * n + e + 1 < count) {
                ++e;
            } else {
                // Reached at the end of a short last column, where the chain starts again at entry
                // 0 or the column at its own top.
                e = 0;
                if (linear) {
                    g = 0;
                }
            }
            break;
        case kLeft:
            g = g == 0 ? columns - 1 : g - 1;
            // A short last column may lack this place; the one before it is full. Left from entry
            // 2 of 7 passes over the column of one and lands on entry 5.
            if (size(g) <= e) {
                g = std::max(g - 1, 0);
            }
            break;
        case kRight:
            g = g == columns - 1 ? 0 : g + 1;
            if (size(g) <= e) {
                g = 0;
            }
            break;
        default:
            return false;
    }
    cursor = g * n + e;
    return true;
}

/// Repeats a step past marked cells. A list that marks every cell of the way is no valid input; the count bounds it.
template <typename Step>
CursorMove StepPastSkipped(int& cursor, int count, std::span<const bool> skip, Step step) {
    // The steps run on a copy, so the cursor changes only when the whole move succeeds. With cell
    // 1 of 3 marked in a single column, down from 0 takes two steps to cell 2 and reports 2
    // notifications.
    CursorMove move;
    int target = cursor;
    do {
        if (!step(target)) {
            return move;
        }
        move.moved = true;
        ++move.notifications;
    } while (IsSkipped(skip, count, target) && move.notifications <= count);
    cursor = target;
    return move;
}

}  // namespace

CursorMove MoveGrid(int& cursor, int direction, int columns, int count, std::span<const bool> skip) {
    if (count < 1 || columns < 1) {
        return {};
    }
    return StepPastSkipped(cursor, count, skip,
                           [&](int& target) { return StepGrid(target, direction, columns, count); });
}

CursorMove MoveColumns(int& cursor, int direction, int perColumn, int count, bool linear, std::span<const bool> skip) {
    if (count < 1 || perColumn < 1) {
        return {};
    }
    return StepPastSkipped(cursor, count, skip,
                           [&](int& target) { return StepColumns(target, direction, perColumn, count, linear); });
}

CursorMove MovePagedGrid(int& cursor, int& page, int direction, int perPage, int count, int columns, int flags) {
    if (count <= 0 || perPage <= 0) {
        return {};
    }
    const int p = std::min(perPage, count);
    const int c = std::max(columns, 1);
    const int last = (count - 1) / p;
    // Every page but the last is full: 11 entries at 4 per page give last = 2 and pages of 4, 4
    // and 3.
    const auto cells = [&](int on) { return on < last ? p : count - last * p; };
    const auto next = [&](int from) { return from == last ? 0 : from + 1; };
    const auto previous = [&](int from) { return from == 0 ? last : from - 1; };
    // The bottom row of a page in a column; the row above when that column is missing there.
    const auto bottom = [&](int on, int col) {
        const int n = cells(on);
        const int rows = CeilDiv(n, c);
        // On a page of 3 cells in 2 columns, column 1 has no cell 3 in the bottom row, so the
        // answer is cell 1 in the row above. A page of one row falls back to its last cell.
        if ((rows - 1) * c + col < n) {
            return (rows - 1) * c + col;
        }
        return rows >= 2 ? (rows - 2) * c + col : n - 1;
    };
    const auto top = [&](int on, int col) { return col < cells(on) ? col : cells(on) - 1; };
    // Keeps a row and column that came from another page within this one.
    const auto limit = [&](int on, int row, int col) {
        const int n = cells(on);
        const int rows = CeilDiv(n, c);
        // Only the bottom row can be short, so the column is cut there alone: row 1, column 1 on a
        // page of 3 cells in 2 columns becomes cell 2.
        if (row >= rows - 1) {
            row = rows - 1;
            col = std::min(col, n - (rows - 1) * c - 1);
        }
        return row * c + col;
    };

    const int n = cells(page);
    const int row = cursor / c;
    const int col = cursor % c;
    int newCursor = cursor;
    int newPage = page;
    switch (direction) {
        case kUp:
            if (row > 0) {
                newCursor = cursor - c;
            } else if ((flags & 2) != 0) {
                return {};
            } else if ((flags & 32) != 0) {
                newCursor = bottom(page, col);
            } else {
                newPage = previous(page);
                newCursor = bottom(newPage, col);
            }
            break;
        case kDown:
            if (cursor + c < n) {
                newCursor = cursor + c;
            } else if (flags % 4 != 0) {
                return {};
            } else if (flags % 32 != 0) {
                newCursor = top(page, col);
            } else {
                newPage = next(page);
                newCursor = top(newPage, col);
            }
            break;
        case kLeft:
            if (col > 0) {
                newCursor = cursor - 1;
            } else if ((flags & 16) != 0) {
                return {};
            } else {
                newPage = previous(page);
                newCursor = limit(newPage, row, c - 1);
            }
            break;
        case kRight:
            // The first test finds the edge of the grid, the second the end of a short bottom row.
            if (col + 1 < c && cursor + 1 < n) {
                newCursor = cursor + 1;
            } else if ((flags & 8) != 0) {
                return {};
            } else {
                newPage = next(page);
                newCursor = limit(newPage, row, 0);
            }
            break;
        case kNextPage:
            newPage = next(page);
            newCursor = limit(newPage, row, col);
            break;
        case kPreviousPage:
            newPage = previous(page);
            newCursor = limit(newPage, row, col);
            break;
        default:
            return {};
    }
    // With a single page, a turn can come back to the same cell; that counts as no move.
    const bool changed = newCursor != cursor || newPage != page;
    cursor = newCursor;
    page = newPage;
    return {changed, changed ? 1 : 0};
}

CursorMove MoveScroll(int& cursor, int& top, int direction, int visible, int count) {
    if (visible >= count) {
        top = 0;
        return MoveGrid(cursor, direction, 1, count);
    }
    if (direction == kUp && cursor == top) {
        if (top > 0) {
            --top;
            --cursor;
        } else {
            // The window jumps to the far end with the cursor: with 10 entries and 4 visible, up
            // from 0 gives top 6 and cursor 9. These window shifts report a move with 0
            // notifications.
            top = count - visible;
            cursor = count - 1;
        }
        return {true, 0};
    }
    if (direction == kDown && cursor - top >= visible - 1) {
        if (cursor + 1 == count) {
            top = 0;
            cursor = 0;
        } else {
            ++top;
            ++cursor;
        }
        return {true, 0};
    }
    int offset = cursor - top;
    // Up and down at the window's edges are dealt with above, so the offset moves by one inside
    // the window and cannot wrap. A single column has no left or right, and those leave the cursor
    // alone.
    const CursorMove move = MoveGrid(offset, direction, 1, count);
    if (move.moved) {
        cursor = top + offset;
    }
    return move;
}

}  // namespace ember
