#pragma once

#include <span>
#include <string_view>

#include "input/command_code.h"
#include "menu/menu_screen.h"

namespace ember {

/// A step of the set-up of a new game: a list of entries under a cursor, with the three command buttons. The close
/// button goes back to the title, confirm decides and back returns one step.
class NewGameStepScreen : public MenuScreen {
protected:
    explicit NewGameStepScreen(ScreenId id) : MenuScreen(id) {}

    /// One frame of the usual input: a touch on a command or an entry, or else the keys, which move the cursor over
    /// the entries in rows of `columns`. A touch on the current entry decides; the page buttons give their keys. A tap
    /// beside every entry reads as the confirm key, unless `clearTap`, where it does nothing.
    void HandleListInput(int& cursor, int columns, bool clearTap = false);
    /// Another touch or code than the usual ones; true when the screen took it.
    virtual bool OnOtherTouch(std::string_view /*name*/) { return false; }
    virtual bool OnOtherCode(int /*code*/) { return false; }

    virtual void Decide() = 0;
    /// Cue 6, and back to the screen below.
    virtual void Back();
    /// The close button and key; on the steps of a new game they lead back to the title.
    virtual void CloseMenu() { ReturnToTitle(); }
    /// Cue 6, and back through a fade to the title.
    void ReturnToTitle();
    void MarkCurrent(int cursor);
};

}  // namespace ember
