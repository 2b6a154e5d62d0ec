// The battle's button bar, its touch buttons and what is held: the small operations that input and messages share.

#include "battle/rules/battle_panel_names.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {
namespace {

// Pictures of the three items of the button bar.
constexpr int kInformationIcon = MenuCommandPanel::kReportPicture;
constexpr int kPauseIcon = MenuCommandPanel::kPausePicture;
constexpr int kOrdersIcon = MenuCommandPanel::kOrdersPicture;
constexpr int kFourthItem = 3;
/// Confirm, cancel, the third and fourth buttons and the page buttons: any of them speeds the typing up.
constexpr int kTypingButtons = CommandCode::kConfirm | CommandCode::kCancel | CommandCode::kThird |
                               CommandCode::kFourth | CommandCode::kNextPage | CommandCode::kPreviousPage;

}  // namespace

void BattleState::SetPanels(bool information, bool pause, bool orders, bool showHighlight) {
    savedPanel0 = information;
    savedPanel2 = orders;
    MenuManager& menus = MenuManager::GetInstance();
    menus.SetPanelItem(battle_panel::kInformationItem, information, kInformationIcon);
    menus.SetPanelItem(battle_panel::kPauseItem, pause, kPauseIcon);
    menus.SetPanelItem(battle_panel::kOrdersItem, orders, kOrdersIcon);
    if (GameMain::Options().GetFlag() == 0 && highlight) {
        highlight->SetVisible(showHighlight);
    }
}

void BattleState::SetPanelState(int item, bool value) {
    panelActive = value;
    MenuManager::GetInstance().SetPanelState(item, value);
}

void BattleState::SetPanel3(bool value) {
    panelActive = value;
    MenuManager::GetInstance().SetPanelState(kFourthItem, value);
}

void BattleState::ResetPanels() {
    MenuManager& menus = MenuManager::GetInstance();
    for (const int item : {battle_panel::kInformationItem, battle_panel::kPauseItem, battle_panel::kOrdersItem}) {
        menus.SetPanelState(item, false);
    }
    menus.ClearInfoPanel();
}

void BattleState::UpdatePanelManager() {
    if (panelActive) {
        MenuManager::GetInstance().Update();
    }
}

void BattleState::SetButtonEnabled(std::string_view name, bool enabled) {
    InputManager::SetButtonEnabled(name, enabled);
}

void BattleState::RemoveLineButtons() {
    for (const std::string& name : lineButtonNames) {
        InputManager::RemoveButton(name);
    }
}

bool BattleState::IsAnyInputHeld() {
    return InputManager::IsTouching() || (InputManager::GetPressedButtons() & kTypingButtons) != 0;
}

}  // namespace ember
