/*
 * Keeps the pool as three parallel vectors behind one function-local static and forwards each
 * numbered call to the entry at that index. Lookups by number go through one bounds-checked helper
 * that answers null, so before the pool is created or after it is destroyed the calls change
 * nothing and the getters return a fallback. Showing a list takes a fixed path: size, position,
 * visibility, then lines. Lines are added to those already there, and lists are emptied
 * separately.
 */
#include "text/windows/window_pool.h"

#include <algorithm>

#include "core/util/checked.h"
#include "core/util/parse.h"
#include "core/util/utf8.h"
#include "text/windows/framed_text.h"

namespace ember {
namespace {

/// Empty while there is no pool.
struct Windows {
    std::vector<WindowFrame> frames;
    std::vector<FramedTextBox> textBoxes;
    std::vector<FramedTextList> lists;
};

// Built on the first call and shared by all the static methods, which hold no state of their own.
Windows& Pool() {
    static Windows windows;
    return windows;
}

// The pointer leads into the vector itself, so it holds good just until the pool is created or
// destroyed again; look an entry up for each call instead of keeping it.
template <typename Window>
Window* Find(std::vector<Window>& windows, int index) {
    return HasIndex(windows, index) ? &windows[index] : nullptr;
}

FramedTextList* FindList(int index) {
    return Find(Pool().lists, index);
}

// Lines go in with `refit` false: "a,b" adds two lines, and the list keeps the size that the
// caller has just set.
void AddCommaSeparated(int index, std::string_view text) {
    // No text is no row: the list stays empty for the rows that its caller adds.
    if (text.empty()) {
        return;
    }
    for (const std::string& line : Split(text, ',')) {
        WindowPool::AddListItem(index, line, false);
    }
}

// The size goes in before the position, so that a negative coordinate, which asks for centring,
// meets the new width and row count.
void ShowEmptyListPx(int index, int x, int y, int width, int rows) {
    if (FramedTextList* list = FindList(index)) {
        list->SetWidthAndRows(width, rows);
        WindowPool::SetPosition(index, x, y);
    }
}

}  // namespace

void WindowPool::CreateAll() {
    // Without this a second call would append to the old entries and leave the fresh ones beyond
    // the numbers in use.
    DestroyAll();
    Windows& pool = Pool();
    for (int index = 0; index < kCount; ++index) {
        pool.frames.emplace_back().SetStyle(FrameStyle::Dusk);
        pool.textBoxes.emplace_back().Open({});
        pool.lists.emplace_back().Open();
        // The hides look the entry up by number, so they must follow the three `emplace_back`
        // calls: until then `index` equals the vector's size and finds nothing.
        HideFrame(index);
        HideTextBox(index);
        HideWindow(index);
    }
}

void WindowPool::DestroyAll() {
    // Assigning an empty `Windows` destroys the entries and leaves the static usable for another
    // `CreateAll`.
    Pool() = {};
}

// Visibility is not tested here: `Draw` is called on hidden windows too. Frames go first, then
// text boxes, then lists.
void WindowPool::DrawAll() {
    for (WindowFrame& frame : Pool().frames) {
        frame.Draw();
    }
    for (FramedTextBox& box : Pool().textBoxes) {
        box.Draw();
    }
    for (FramedTextList& list : Pool().lists) {
        list.Draw();
    }
}

void WindowPool::ShowFrame(int index, int x, int y, int width, int height) {
    if (WindowFrame* frame = Find(Pool().frames, index)) {
        frame->SetRect({x, y, width, height});
        frame->SetVisible(true);
    }
}

void WindowPool::HideFrame(int index) {
    if (WindowFrame* frame = Find(Pool().frames, index)) {
        frame->SetVisible(false);
    }
}

void WindowPool::ShowTextBox(int index, int x, int y, int width, int height, std::string_view text) {
    if (FramedTextBox* box = Find(Pool().textBoxes, index)) {
        box->SetText(std::string(text));
        box->SetSize(width, height);
        box->SetPosition(x, y);
        box->SetVisible(true);
    }
}

void WindowPool::HideTextBox(int index) {
    if (FramedTextBox* box = Find(Pool().textBoxes, index)) {
        box->SetVisible(false);
    }
}

void WindowPool::ShowList(int index, int x, int y, int columns, int rows, std::string_view text) {
    ShowEmptyList(index, x, y, columns, rows);
    AddCommaSeparated(index, text);
}

// An empty text still adds a line here, unlike in `ShowList`, and "a,b" stays one line.
void WindowPool::ShowListItem(int index, int x, int y, int columns, int rows, std::string_view text) {
    ShowEmptyList(index, x, y, columns, rows);
    AddListItem(index, text, false);
}

void WindowPool::ShowListPx(int index, int x, int y, int width, int rows, std::string_view text) {
    ShowEmptyListPx(index, x, y, width, rows);
    AddCommaSeparated(index, text);
}

void WindowPool::ShowListItemPx(int index, int x, int y, int width, int rows, std::string_view text) {
    ShowEmptyListPx(index, x, y, width, rows);
    AddListItem(index, text, false);
}

void WindowPool::ShowEmptyList(int index, int x, int y, int columns, int rows) {
    if (FramedTextList* list = FindList(index)) {
        list->SetSizeInCells(columns, rows);
        SetPosition(index, x, y);
    }
}

void WindowPool::SetPosition(int index, int x, int y) {
    if (FramedTextList* list = FindList(index)) {
        list->SetPosition(x, y);
        list->SetVisible(true);
    }
}

void WindowPool::AddListItem(int index, std::string_view text, bool refit) {
    if (FramedTextList* list = FindList(index)) {
        list->AddLine(std::string(text), refit);
    }
}

void WindowPool::SetHighlight(int index, int line) {
    if (FramedTextList* list = FindList(index)) {
        list->SetHighlight(line);
    }
}

int WindowPool::GetHighlight(int index) {
    const FramedTextList* list = FindList(index);
    return list != nullptr ? list->GetHighlight() : FramedTextList::kNoHighlight;
}

std::string WindowPool::GetShownText(int index) {
    const FramedTextList* list = FindList(index);
    std::string text;
    if (list == nullptr || !list->IsVisible()) {
        return text;
    }
    for (const std::string& line : list->GetLines()) {
        // The space depends on the text gathered so far, not on the line's number: "", "a", "b"
        // gives "a b", while "a", "", "b" gives two spaces between the letters.
        text += text.empty() ? "" : " ";
        text += line;
    }
    return text;
}

WindowRect WindowPool::GetRect(int index) {
    const FramedTextList* list = FindList(index);
    return list != nullptr ? list->GetRect() : WindowRect{};
}

int WindowPool::GetItemCount(int index) {
    const FramedTextList* list = FindList(index);
    return list != nullptr ? list->GetLineCount() : 0;
}

void WindowPool::ClearWindow(int index) {
    if (FramedTextList* list = FindList(index)) {
        list->Clear();
    }
}

void WindowPool::HideWindow(int index) {
    if (FramedTextList* list = FindList(index)) {
        list->SetVisible(false);
        list->Clear();
    }
}

int WindowPool::LinesToPixels(int count) {
    // One unit is added for the margin, so three cells take four units and zero cells still take
    // one.
    return (count + 1) * TextUnit();
}

int LineSet::GetLongestLength() const {
    // Starting below zero keeps no lines (-1) apart from lines that are all empty (0).
    int longest = -1;
    for (const std::string& line : lines) {
        longest = std::max(longest, Utf8::Length(line));
    }
    return longest;
}

}  // namespace ember
