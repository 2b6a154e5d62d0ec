#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/windows/window_layout.h"

namespace ember {

/// Ten frames, ten text boxes and ten lists that scripts and screens show by number without owning them. The main
/// loop draws them all. A number outside the pool is ignored, and a negative coordinate centres a box or a list.
class WindowPool {
public:
    static constexpr int kCount = 10;

    /// Everything starts hidden.
    static void CreateAll();
    static void DestroyAll();
    static void DrawAll();

    static void ShowFrame(int index, int x, int y, int width, int height);
    static void HideFrame(int index);

    static void ShowTextBox(int index, int x, int y, int width, int height, std::string_view text);
    static void HideTextBox(int index);

    // Showing a list adds to its lines, so clear it before showing it again. `ShowList` makes a line of each
    // comma-separated part; `ShowListItem` makes one of the whole text. The "Px" forms take the width in pixels.
    static void ShowList(int index, int x, int y, int columns, int rows, std::string_view text);
    static void ShowListItem(int index, int x, int y, int columns, int rows, std::string_view text);
    static void ShowListPx(int index, int x, int y, int width, int rows, std::string_view text);
    static void ShowListItemPx(int index, int x, int y, int width, int rows, std::string_view text);
    static void ShowEmptyList(int index, int x, int y, int columns, int rows);

    /// Moves a list and shows it.
    static void SetPosition(int index, int x, int y);
    static void AddListItem(int index, std::string_view text, bool refit);
    static void SetHighlight(int index, int line);
    /// -1 for none.
    static int GetHighlight(int index);
    static int GetItemCount(int index);
    /// The lines of a list that is shown, joined by spaces; empty for a hidden one.
    static std::string GetShownText(int index);
    /// Where a list stands and its size, shown or not; an empty rectangle for a number outside the pool.
    static WindowRect GetRect(int index);
    /// Removes a list's lines.
    static void ClearWindow(int index);
    /// Hides a list and removes its lines.
    static void HideWindow(int index);

    /// The extent of so many cells with their margin.
    static int LinesToPixels(int count);
};

/// The lines of a text, for sizing a list to them.
struct LineSet {
    std::vector<std::string> lines;

    /// In characters; -1 when there are no lines.
    int GetLongestLength() const;
};

}  // namespace ember
