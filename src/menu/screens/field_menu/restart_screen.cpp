#include "core/game_main.h"
#include "core/option_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/field_menu/field_menu_screen.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 18;
constexpr std::string_view kQuestion = "msg_system_759_Question_center";

}  // namespace

RestartScreen::RestartScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
}

void RestartScreen::OnOpen() {
    if (GetScreenId() != ScreenId::Restart) {
        return;
    }
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 0);
    if (GameMain::Options().GetFlag() == 0) {
        SetCommandButtons(1, 4, 3, true);
    } else {
        GuidePanel().SetCell(0, 2);
        GuidePanel().SetCell(1, 1);
    }
}

void RestartScreen::OnUpdate() {
    // The keys come from the game's own slot, which the list reads by default: the dialog slot stays live under the
    // quit question, and answering that must not restart.
    HandleListCommands({
        .confirm = [this] { Accept(); },
        .close = [this] { CloseMenu(); },
    });
}

void RestartScreen::Accept() {
    if (GetScreenId() != ScreenId::Restart) {
        return;
    }
    PlaySe17();
    GameMain::RequestReset();
}

void RestartScreen::CloseMenu() {
    PlaySe3();
    Manager().Call5(true);
}

}  // namespace ember
