#pragma once

#include <memory>

#include "menu/menu_screen.h"
#include "text/windows/window_frame.h"

namespace ember {

class MenuFivePanel;
class MenuSlotPanel;
class UiLabel;

/// A small dialog over any mode, which its owner opens, updates and closes itself: the question before quitting,
/// and the notices of the saves (too little room, a slot that could not be read or written, settings that could not
/// be kept or were refused). It has panels of its own, and
/// listens on the dialog's input slot while the game's is shut.
class QuitConfirmScreen final : public MenuScreen {
public:
    static constexpr int kQuit = 108;
    static constexpr int kNoRoom = 110;
    static constexpr int kSlotUnreadable = 111;
    static constexpr int kAutoSlotUnreadable = 112;
    static constexpr int kSlotUnwritten = 114;
    static constexpr int kAutoSlotUnwritten = 115;
    /// The options file could not be written; told once a run.
    static constexpr int kSettingsUnwritten = 116;
    /// The options file held settings out of their range, and the defaults stand; told once a run, at start.
    static constexpr int kSettingsReset = 117;
    /// Only the dialog's own buttons can be pressed while it is up.
    static constexpr int kTouchGroup = 9;
    static constexpr int kNoSlot = -1;

    /// A notice about a numbered slot names it; the automatic slot and the other notices need no slot.
    explicit QuitConfirmScreen(int kind, int slot = kNoSlot);
    ~QuitConfirmScreen() override;

    bool GetResult() const { return _done; }
    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    void Confirm();

    int _kind;
    /// The slot that the notice is about, or `kNoSlot`.
    int _slot;
    int _cursor;
    bool _done = false;
    int _savedGroup = 0;
    WindowFrame _frame;
    std::shared_ptr<UiGroup> _group;
    std::shared_ptr<MenuFivePanel> _highlights;
    std::shared_ptr<MenuSlotPanel> _pointer;
};

}  // namespace ember
