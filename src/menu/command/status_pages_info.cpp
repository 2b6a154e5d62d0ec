// The enemy status view of the battle's command menu, and the question of giving up the battle.

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/status_pages_parts.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr int kLeavingFadeLength = 20;
constexpr int kYes = 0;
constexpr int kNo = 1;

}  // namespace

void StatusPagesController::OpenEnemyInfo() {
    if (!_enemyInfoAllowed) {
        return;
    }
    _parts->RemoveRowButtons();
    _savedInputMode = _inputMode;
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _enemyInfoAllowed = false;
    _state = StatusPagesState::EnemyInfo;
}

void StatusPagesController::UpdateEnemyInfo() {
    const std::string touched(InputManager::GetTouchedButtonName(0));
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (touched == MenuPageWidgetSlot::kButtonName || (code > 0 && (code & CommandCode::kThird) != 0)) {
        OpenLeaveConfirm();
        return;
    }
    if (touched == MenuPageHighlight::kButtonName || (code > 0 && (code & CommandCode::kCancel) != 0)) {
        CloseEnemyInfo();
        return;
    }
    HideParts();
    DrawEnemyStatus();
    _parts->backButton.MoveToRow(1);
    _parts->backButton.SetVisible(true);
    _parts->backButton.Update();
    _parts->leaveButton.ApplyOrigin();
    _parts->leaveButton.SetVisible(true);
    _parts->leaveButton.Refresh();
}

void StatusPagesController::CloseEnemyInfo() {
    BattleAudio::PlayUiSound(BattleAudio::kBack);
    _targetCount = 0;
    _statusDisplay.Reset();
    _enemyInfoAllowed = true;
    _parts->leaveButton.SetVisible(false);
    _state = StatusPagesState::CommandList;
    _targetSide = kNoSide;
    _inputMode = _savedInputMode;
}

void StatusPagesController::OpenLeaveConfirm() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _choiceCursor = kNo;
    _state = StatusPagesState::LeaveConfirm;
    ChoiceListWindow::RegisterItemTouchAreas(_parts->choiceNames);
}

void StatusPagesController::UpdateLeaveConfirm() {
    const std::string current = _parts->choiceNames.at(static_cast<std::size_t>(_choiceCursor));
    const std::string touched(InputManager::GetTouchedButtonName(0));
    int index = -1;
    if (ChoiceListWindow::FindItem(index, _parts->choiceNames, touched) && index >= 0) {
        if (touched == current) {
            DecideLeave();
            return;
        }
        _choiceCursor = index;
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    const int code = _helper.ReadMenuInputSimple(touched, true);
    if (code > 0 && (code & CommandCode::kCancel) != 0) {
        ChoiceListWindow::RemoveItemTouchAreas(_parts->choiceNames);
        _helper.PlaySe3();
        _state = StatusPagesState::EnemyInfo;
        return;
    }
    if (code > 0 && (code & CommandCode::kConfirm) != 0) {
        DecideLeave();
        return;
    }
    if (code > 0 && ChoiceListWindow::MoveCursor(_choiceCursor, code, std::ssize(_parts->choiceNames))) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    HideParts();
    DrawEnemyStatus();
    _parts->choiceWindow.SetCursorToItem(_parts->choiceNames,
                                         _parts->choiceNames.at(static_cast<std::size_t>(_choiceCursor)));
    _parts->choiceWindow.SetVisible(true);
    _parts->choiceWindow.Draw();
    _parts->leaveButton.SetVisible(false);
}

void StatusPagesController::DecideLeave() {
    ChoiceListWindow::RemoveItemTouchAreas(_parts->choiceNames);
    if (_choiceCursor == kNo) {
        _parts->choiceWindow.SetVisible(false);
        _helper.PlaySe3();
        _state = StatusPagesState::EnemyInfo;
        return;
    }
    _helper.PlaySe5();
    _state = StatusPagesState::Leaving;
    ScreenManager::FadeOutToBlack(kLeavingFadeLength);
}

void StatusPagesController::UpdateLeaving() {
    if (ScreenManager::IsFadeDone()) {
        // The main loop leaves the battle for the title at the start of its next frame.
        GameMain::Flags().resetRequested = true;
    }
    _parts->choiceWindow.Draw();
}

void StatusPagesController::DrawEnemyStatus() {
    _statusDisplay.Draw();
}

}  // namespace ember
