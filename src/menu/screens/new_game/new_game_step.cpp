/*
 * Gives the set-up screens their shared input handling. HandleListInput passes callbacks to
 * HandleListCommands, and these lead back into the concrete screen's Decide, Back and CloseMenu;
 * OnOtherCode and OnOtherTouch are asked first and can take the input over.
 */
#include "menu/screens/new_game/new_game_step.h"

#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"

namespace ember {

void NewGameStepScreen::HandleListInput(int& cursor, int columns, bool clearTap) {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Back(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this, &cursor, columns](int code) {
                // The cue and the mark follow only when MoveGridCursor reports success.
                if (!OnOtherCode(code) && MoveGridCursor(cursor, code, columns, static_cast<int>(_touchNames.size()))) {
                    PlaySe17();
                    MarkCurrent(cursor);
                }
            },
        .touch =
            [this, &cursor](std::string_view name) {
                if (!OnOtherTouch(name) && TouchEntry(cursor, name)) {
                    Decide();
                }
            },
        .clearTap = clearTap,
    });
}

void NewGameStepScreen::Back() {
    PlaySe6();
    RequestScreenObject(ScreenId::None);
}

void NewGameStepScreen::ReturnToTitle() {
    PlaySe6();
    RequestScreenObject(ScreenId::Title);
    Manager().SetFlags(true, false);
}

void NewGameStepScreen::MarkCurrent(int cursor) {
    // A cursor outside the list, or an empty list, marks nothing.
    if (cursor >= 0 && cursor < static_cast<int>(_touchNames.size())) {
        SetItemByName(_touchNames[static_cast<std::size_t>(cursor)], true, true);
    }
}

}  // namespace ember
