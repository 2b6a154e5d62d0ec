#include "menu/screens/new_game/new_game_step.h"

#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"

namespace ember {

void NewGameStepScreen::HandleListInput(int& cursor, int columns) {
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kCloseMenuButton) {
            CloseMenu();
        } else if (touched == MenuCommandPanel::kConfirmButton) {
            Decide();
        } else if (touched == MenuCommandPanel::kBackButton) {
            Back();
        } else if (OnOtherTouch(touched)) {
        } else if (SelectByName(cursor, _touchNames, touched)) {
            Decide();
        } else {
            PlaySe17();
        }
        return;
    }
    const int code = InputManager::GetInputCode();
    if (code == CommandCode::kThird) {
        CloseMenu();
    } else if (code == CommandCode::kCancel) {
        Back();
    } else if (code == CommandCode::kConfirm) {
        Decide();
    } else if (code > 0 && !OnOtherCode(code) &&
               MoveGridCursor(cursor, code, columns, static_cast<int>(_touchNames.size()))) {
        PlaySe17();
        MarkCurrent(cursor);
    }
}

void NewGameStepScreen::Back() {
    PlaySe6();
    RequestReturnTo(ScreenId::None);
}

void NewGameStepScreen::ReturnToTitle() {
    PlaySe6();
    RequestReturnTo(ScreenId::Title);
    Manager().SetFlags(true, false);
}

void NewGameStepScreen::MarkCurrent(int cursor) {
    if (cursor >= 0 && cursor < static_cast<int>(_touchNames.size())) {
        SetItemByName(_touchNames[static_cast<std::size_t>(cursor)], true, true);
    }
}

}  // namespace ember
