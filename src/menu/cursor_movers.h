#pragma once

// The cursor rules of the menus, as pure functions over positions. A screen calls them through `MenuScreen`, which
// tells its listeners once for every step that a mover reports.

#include <span>

namespace ember {

/// The directions that the movers take: the command codes of the pad and keys.
namespace cursor_direction {
inline constexpr int kUp = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeft = 4;
inline constexpr int kRight = 8;
inline constexpr int kNextPage = 256;
inline constexpr int kPreviousPage = 512;
}  // namespace cursor_direction

/// What a move did: whether the cursor moved, and how many times the screen's listeners are to hear of it.
struct CursorMove {
    bool moved = false;
    int notifications = 0;
};

/// The flags of `MovePagedGrid`.
namespace paged_cursor_flags {
inline constexpr int kFreePages = 0;       ///< Every direction may change the page.
inline constexpr int kStayVertically = 6;  ///< Up and down keep to the page; left and right turn it.
inline constexpr int kWrapUpOnPage = 32;   ///< Up from the top row wraps on the page; down goes on to the next.
}  // namespace paged_cursor_flags

/// Cells in rows of `columns`, only the last row partial. A move wraps at every edge; a marked cell of `skip` is
/// passed over in the same direction. A skip list shorter than the cells is ignored.
CursorMove MoveGrid(int& cursor, int direction, int columns, int count, std::span<const bool> skip = {});

/// A grid spread over pages of `perPage` cells (a multiple of `columns`); `cursor` is the place on the page.
CursorMove MovePagedGrid(int& cursor, int& page, int direction, int perPage, int count, int columns, int flags);

/// One column of `count` entries, of which `visible` show from `top` on.
CursorMove MoveScroll(int& cursor, int& top, int direction, int visible, int count);

/// Items in columns of `perColumn`: up and down step through a column, left and right go from column to column.
/// With `linear` the steps run on into the neighbouring columns.
CursorMove MoveColumns(int& cursor, int direction, int perColumn, int count, bool linear,
                       std::span<const bool> skip = {});

}  // namespace ember
