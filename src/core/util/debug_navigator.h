#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/math/rect.h"

namespace ember {

/// A scrolling list of text lines on a developer page, one of which is selected.
class DebugLineList {
public:
    static constexpr int kLineHeight = 40;

    void AddLine(std::string line) { lines.push_back(std::move(line)); }
    void AddLines(std::span<const std::string> more) { lines.insert(lines.end(), more.begin(), more.end()); }
    /// True in the pass in which an entry was chosen.
    bool Draw();
    void SetRect(int x, int y, int w, int h);
    /// The selected index must lie inside the lines.
    const std::string& GetSelectedLine() const { return lines.at(static_cast<std::size_t>(selectedIndex)); }

    int selectedIndex = 0;
    engine::Vec2 scroll{};
    std::vector<std::string> lines;
    // The visible area.
    int width = 200;
    int height = 400;
    int lineHeight = kLineHeight;
    engine::GuiStyle style;
    /// Its corner places the list and the page's buttons.
    engine::Rect rect{8.0f, 132.0f, 960.0f, 540.0f};
};

/// What the navigator keeps from pass to pass.
struct DebugNavigatorState {
    bool stylesMade = false;
    engine::GuiStyle normal;
    engine::GuiStyle focused;
    engine::GuiStyle selectedEntry;  ///< The focused entry while the keys move through buttons.
    int buttonCount = 0;
    int previousButtonCount = 0;
    int focusedButton = 0;
    bool confirm = false;  ///< Confirm went down in this pass.
    int entryCount = 0;
    int previousEntryCount = 0;
    int focusedEntry = 0;
    int shownEntry = 0;     ///< The focused entry that the list last scrolled to.
    bool listMode = false;  ///< The keys move through list entries rather than buttons.
    int repeatDelay = 0;    ///< Passes to wait before the next key is taken.
};

/// Keyboard and pad focus over the developer pages' buttons and list entries. The pages' controls are drawn anew in
/// every pass, so the focus is a position in the order of drawing; a change in the number of controls puts it back
/// at the start. Call Update once a pass, before any control is drawn. Main thread only.
class DebugNavigator {
public:
    /// Passes to wait after a key is taken.
    static constexpr int kRepeatDelay = 15;
    /// How far the page keys move through a list.
    static constexpr int kPageStep = 9;

    static void Update();
    /// Rolls the counts of the pass that ended over.
    static void Prepare();
    /// Takes at most one key of the command bits that went down in this frame.
    static void ReadKeys() { ReadKeys(TakeButtonsDown()); }
    static void ReadKeys(int buttonsDown);
    static void Previous();
    static void Next();

    /// True when clicked, or when it has the focus outside list mode and confirm was pressed.
    static bool Button(int x, int y, int w, int h, std::string_view label);
    /// The same for an entry of a list, with the focus of list mode.
    static bool ListEntry(int x, int y, int w, int h, std::string_view text);
    /// True when an entry was chosen in this pass.
    static bool DrawList(DebugLineList& list);

    /// Forgets the focus and the counts, for a fresh start.
    static void Reset();

    using State = DebugNavigatorState;
    static State& GetState() { return _state; }

private:
    static int TakeButtonsDown();

    static inline State _state;
};

}  // namespace ember
