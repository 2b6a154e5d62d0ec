// The party's orders of the command pages of the hero in reserve: seven standing orders, the first aimed at an enemy.

#include <algorithm>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

// Rows are placed by pitch: visible position 2 is drawn at y 126 + 2 * 40 = 206.
constexpr int kRowPitch = 40;
/// The names stand where the cursor's pulsing name lies over them.
constexpr int kFirstNameY = 126;
constexpr int kNameX = 200;
constexpr float kNameScale = 0.9F;
constexpr int kFrameWidth = 450;
constexpr int kFrameMostHeight = 260;
/// The order that aims the whole party at one enemy.
constexpr int kAimedOrder = 0;
/// The aimed order strikes one enemy, the active ones first.
constexpr int kAimedOrderTargetKind = 0;
/// The names of the orders, when the table has none.
constexpr int kFirstOrderName = 261;
constexpr engine::Color32 kRowColor{255, 255, 255, 255};

}  // namespace

// Opens the list over the current state. The state is pushed and the cursor remembered before
// either is overwritten, because the way back in UpdateOrderList relies on PopState and
// RestoreFromMemory to bring both back.
void MenuPagesController::EnterOrderList() {
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    _stateStack.push_back(_state);
    RememberCursor();
    // GetStoredSelection only turns -1 into 0, so the clamp is what keeps other stored values
    // inside the list: with seven rows, a stored 9 opens on row 6.
    _cursor = std::clamp(MenuSelectionHelper::GetStoredSelection(), 0, kOrderRows - 1);
    // The list opens at one of two scroll positions, the top or the furthest one, depending on
    // whether the cursor lies past the first page.
    _firstRow = MenuSelectionHelper::IsPastFirstPage(_cursor) ? kMostFirstOrderRow : 0;
    _titleWindow.SetTitleRow(_cursor);
    _state = MenuPagesState::OrderList;
}

// Touches on named buttons are handled first and mostly end the step. Only then is the command
// code read, and its bits are tested in a fixed order, so confirm wins over cancel when both are
// set.
void MenuPagesController::UpdateOrderList() {
    const std::string touched(InputManager::GetTouchedButtonName(0));
    const auto back = [this] {
        _parts->RemoveRowButtons();
        BattleAudio::PlayUiSound(BattleAudio::kBack);
        RestoreFromMemory();
        PopState();
    };
    // The cursor is saved before leaving, in the same field that GetStoredSelection reads when the
    // list is entered again.
    const auto openEnemyInfo = [this] {
        GameMain::Progress()._menuCursor4 = _cursor;
        GameMain::Progress()._menuCursor5 = _firstRow;
        EnterEnemyInfo();
    };
    if (touched == MenuCommandPanel::kCommandButton3) {
        openEnemyInfo();
        return;
    }
    if (touched == MenuPageHighlight::kButtonName) {
        back();
        return;
    }
    if (touched == MenuPageButtons::kScrollName) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        ScrollDown();
        return;
    }
    const int touchedRow = _parts->RowOfName(touched);
    // The touched row counts from the top of the visible part, so with _firstRow at 1 a touch on
    // row 2 means order 3. Touching the order under the cursor confirms it, while touching another
    // one only moves the cursor there.
    if (touchedRow >= 0 && _firstRow + touchedRow < kOrderRows) {
        if (_firstRow + touchedRow == _cursor) {
            ConfirmOrder();
            return;
        }
        _cursor = _firstRow + touchedRow;
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    // This must come before the bit tests: a negative code such as -1 has its high bits set and
    // would pass for several commands at once.
    if (code <= 0) {
        return;
    }
    if ((code & CommandCode::kConfirm) != 0) {
        ConfirmOrder();
    } else if ((code & CommandCode::kCancel) != 0) {
        back();
    } else if ((code & CommandCode::kThird) != 0) {
        openEnemyInfo();
    } else if ((code & CommandCode::kUp) != 0) {
        MoveOrderCursor(-1);
    } else if ((code & CommandCode::kDown) != 0) {
        MoveOrderCursor(1);
    }
}

void MenuPagesController::MoveOrderCursor(int step) {
    // The row count is added before the remainder is taken because % keeps the sign of a negative
    // value. Going up from row 0 gives (0 - 1 + 7) % 7 = 6, the last row.
    _cursor = (_cursor + step + kOrderRows) % kOrderRows;
    ClampScroll();
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
}

// Records the chosen order, then either returns to the command list or, for the aimed order, goes
// on to target selection, which ConfirmOrderTarget or BackFromOrderTarget ends.
void MenuPagesController::ConfirmOrder() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    ProgressRecord& progress = GameMain::Progress();
    progress._menuCursor4 = _cursor;
    progress._menuCursor5 = _firstRow;
    const auto& orders = ListRegistry::Lists().plans;
    // The table's id is what gets recorded, and it may differ from the row. The row number itself
    // serves when the table has no such row.
    _orderRecord._tacticKind = HasIndex(orders, _cursor) ? At(orders, _cursor).id : _cursor;
    // The order stands from now on: the battle takes the party's tactic from the record.
    progress._tacticMode = _orderRecord._tacticKind;
    _titleWindow.SetTitleRow(_orderRecord._tacticKind);
    _parts->RemoveRowButtons();
    // The test is on the row, not on the recorded id, so the aimed order has to stay in the first
    // row of the table.
    if (_cursor != kAimedOrder) {
        RestoreFromMemory();
        // The stack is emptied rather than popped, so no earlier menu state is left to go back to
        // from the command list.
        _stateStack.clear();
        _state = MenuPagesState::CommandList;
        return;
    }
    bool anyTarget = false;
    for (int index = 0; index < slots::kFieldPositions; ++index) {
        anyTarget = anyTarget || StatusPagesController::Parts::IsEnemyTargetable(index);
    }
    // Without a targetable enemy the selection is skipped, yet the order recorded above still
    // stands.
    if (!anyTarget) {
        RestoreFromMemory();
        _stateStack.clear();
        _state = MenuPagesState::CommandList;
        return;
    }
    // The order list is pushed so that BackFromOrderTarget can pop back to it.
    _stateStack.push_back(_state);
    StartTargetSelection(true, true, kAimedOrderTargetKind);
    // Set after StartTargetSelection, which can change the state itself, as the check in
    // UpdateModeWait shows.
    _state = MenuPagesState::OrderTarget;
}

void MenuPagesController::ConfirmOrderTarget() {
    _stateStack.clear();
    // The cursor counts within the enemy side, so the first enemy slot is added to get the slot
    // number that the record holds.
    _orderRecord._tacticTarget = _targetCursor + slots::kFirstEnemy;
    _parts->RemoveTargetButtons();
    RestoreFromMemory();
    // The turn goes on: the order stands, and the party still chooses what it does.
    _state = MenuPagesState::CommandList;
}

void MenuPagesController::BackFromOrderTarget() {
    BattleAudio::PlayUiSound(BattleAudio::kBack);
    _parts->RemoveTargetButtons();
    // The memory is the command list's: brought back into the order list's seven rows, with the cursor in view.
    RestoreFromMemory(true);
    PopState();
}

std::string MenuPagesController::OrderName(int row) const {
    const auto& orders = ListRegistry::Lists().plans;
    if (HasIndex(orders, row)) {
        return IsEnglish() ? At(orders, row).col2 : At(orders, row).col1;
    }
    // The messages follow the row order: row 3 takes number 261 + 3 = 264.
    return MessageTable::GetText(MessageCategory::System, kFirstOrderName + row);
}

void MenuPagesController::DrawOrderList() {
    ShowBarButtons(true, false);
    // The scroll is settled before anything is drawn, since the names below are looked up from
    // _firstRow.
    ClampScroll();
    _parts->listFrame.SetSize(kFrameWidth, kFrameMostHeight);
    _parts->listFrame.SetVisible(true);
    _parts->listFrame.Draw();
    _parts->points.SetValues(GameState::SharedPoints, GameState::SharedPointsMax);
    _parts->points.SetVisible(true);
    _parts->points.Draw();
    _parts->title.SetDefaultText();
    _parts->title.SetVisible(true);
    _parts->title.Draw();
    _parts->backButton.MoveToRow(0);
    _parts->backButton.SetVisible(true);
    _parts->backButton.Update();
    ShowPageButtons(false);
    _titleWindow.SetTitleKind(TitleKind::Plan);
    _helpLine.SetTextOf(MenuHelpLine::Kind::Order, _cursor);
    DrawTitleAndHelp(true);
    // The touch areas are named by visible position, which is why UpdateOrderList adds _firstRow
    // to the row it gets back.
    _parts->touchAreas.AddListRows(_parts->rowNames, kVisibleRows);
    for (int position = 0; position < kVisibleRows; ++position) {
        ScreenManager::DrawText(OrderName(_firstRow + position), kNameX, kFirstNameY + kRowPitch * position, kRowColor,
                                TextFlags::kAppend, TextAlign::Left, kNameScale, TextAnchor::Middle);
    }
    DrawCursorName(OrderName(_cursor), true);
}

}  // namespace ember
