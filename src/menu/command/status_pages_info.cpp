// The enemy status view of the battle's command menu, and the question of giving up the battle.

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/status_pages_parts.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

// Handed to FadeOutToBlack by StartLeaving; UpdateLeaving does not count it down but asks
// IsFadeDone.
constexpr int kLeavingFadeLength = 20;

}  // namespace

// Turns one step of input into an answer for UpdateEnemyInfo, which makes the change of state. The
// request to give up is tested first, so it wins when one code carries both the kThird and kCancel
// bits.
StatusPagesController::Parts::LeaveAnswer StatusPagesController::Parts::UpdateStatusView(const MenuHelper& helper,
                                                                                         BattleStatusDisplay& display) {
    const std::string touched(InputManager::GetTouchedButtonName(0));
    const int code = helper.ReadMenuInput(touched, backButton, true);
    // The code > 0 test has to come before the mask: a negative code such as -1 has all its bits
    // set and would match any command.
    if (touched == MenuPageWidgetSlot::kButtonName || (code > 0 && (code & CommandCode::kThird) != 0)) {
        return LeaveAnswer::Ask;
    }
    if (touched == MenuPageHighlight::kButtonName || (code > 0 && (code & CommandCode::kCancel) != 0)) {
        display.Reset();
        leaveButton.SetVisible(false);
        return LeaveAnswer::Back;
    }
    return LeaveAnswer::None;
}

// Expects HideParts to have run just before, as UpdateEnemyInfo does. HideParts hides the back and
// leave buttons, so both are shown again here on each call.
void StatusPagesController::Parts::DrawStatusView(BattleStatusDisplay& display) {
    display.Draw();
    backButton.MoveToRow(1);
    backButton.SetVisible(true);
    backButton.Update();
    leaveButton.ApplyOrigin();
    leaveButton.SetVisible(true);
    leaveButton.Refresh();
}

// Opens with the cursor and the remembered touch both on No, so leaving always takes a deliberate
// move first. A single touch on No decides at once, while a touch on the other answer only selects
// it.
void StatusPagesController::Parts::OpenLeaveQuestion(int& choiceCursor) {
    choiceCursor = kLeaveNo;
    touchedChoiceName = choiceNames.at(kLeaveNo);
    ChoiceListWindow::RegisterItemTouchAreas(choiceNames);
    // Read before the numbers are turned off; CloseLeaveQuestion puts back this state, so numbers
    // that were already hidden stay hidden.
    numbersShownBeforeQuestion = GaugeNumberDisplay::IsVisible();
    GaugeNumberDisplay::SetEnabled(0);
}

// Undoes OpenLeaveQuestion when the battle goes on, that is for Back and Stay. The Leave path does
// not come through here, so its window stays up and the gauge numbers stay off during the fade.
void StatusPagesController::Parts::CloseLeaveQuestion(const MenuHelper& helper) {
    ChoiceListWindow::RemoveItemTouchAreas(choiceNames);
    choiceWindow.SetVisible(false);
    helper.PlaySe3();
    GaugeNumberDisplay::SetEnabled(numbersShownBeforeQuestion ? 1 : 0);
}

// Works through touch, then keys, then drawing, and returns None while the question is open. With
// byLastTouch a touch is compared with the last touched answer; without it, with the answer under
// the cursor, which keys can move as well.
StatusPagesController::Parts::LeaveAnswer StatusPagesController::Parts::UpdateLeaveQuestion(int& choiceCursor,
                                                                                            const MenuHelper& helper,
                                                                                            bool byLastTouch) {
    // Taken before the touch moves the cursor. Read afterwards, the touched answer would equal the
    // one under the cursor and the first touch would already decide.
    const std::string current =
        byLastTouch ? touchedChoiceName : choiceNames.at(static_cast<std::size_t>(choiceCursor));
    const std::string touched(InputManager::GetTouchedButtonName(0));
    int index = -1;
    bool decided = false;
    if (ChoiceListWindow::FindItem(index, choiceNames, touched) && index >= 0) {
        // The answer touched again is taken; another only takes the cursor.
        choiceCursor = index;
        decided = touched == current;
        if (!decided) {
            touchedChoiceName = touched;
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
        }
    }
    // Once a touch has decided, the keys are not read, so a cancel in the same step cannot
    // overrule it.
    const int code = decided ? CommandCode::kNone : helper.ReadMenuInputSimple(touched, true);
    if (code > 0 && (code & CommandCode::kCancel) != 0) {
        CloseLeaveQuestion(helper);
        return LeaveAnswer::Back;
    }
    if (decided || (code > 0 && (code & CommandCode::kConfirm) != 0)) {
        if (choiceCursor == kLeaveNo) {
            CloseLeaveQuestion(helper);
            return LeaveAnswer::Stay;
        }
        // Only the touch areas go. The window is left visible because UpdateLeaving keeps drawing
        // it under the fade.
        ChoiceListWindow::RemoveItemTouchAreas(choiceNames);
        return LeaveAnswer::Leave;
    }
    if (code > 0 && ChoiceListWindow::MoveCursor(choiceCursor, code, std::ssize(choiceNames))) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    // Reached only while no answer is given; the returns above keep a window that was just closed
    // from being shown again.
    choiceWindow.SetCursorToItem(choiceNames, choiceNames.at(static_cast<std::size_t>(choiceCursor)));
    choiceWindow.SetVisible(true);
    choiceWindow.Draw();
    leaveButton.SetVisible(false);
    return LeaveAnswer::None;
}

// Runs once, in the step that answers Leave; the state then becomes Leaving and UpdateLeaving
// waits for what was started here.
void StatusPagesController::Parts::StartLeaving(const MenuHelper& helper) const {
    helper.PlaySe5();
    ScreenManager::FadeOutToBlack(kLeavingFadeLength);
}

// Keeps no record of the request, so each further call after the fade and the sound have ended
// asks for the restart again.
void StatusPagesController::Parts::UpdateLeaving(const MenuHelper& helper) {
    constexpr int kLeaveSound = 5;
    // The answer's sound plays out under the fade before the game leaves.
    if (ScreenManager::IsFadeDone() && !helper.IsSePlaying(helper.GetSePath(kLeaveSound))) {
        helper.RequestRestart();
    }
    // The answer stays on the screen while it fades.
    choiceWindow.SetVisible(true);
    choiceWindow.Draw();
}

// _enemyInfoAllowed is the gate: it is cleared here and set again by CloseEnemyInfo, so a second
// request while the view is open does nothing and cannot overwrite _savedInputMode.
void StatusPagesController::OpenEnemyInfo() {
    if (!_enemyInfoAllowed) {
        return;
    }
    // The list's touch areas would otherwise stay registered under the view. DrawListPage adds
    // them again once the list is back.
    _parts->RemoveRowButtons();
    _savedInputMode = _inputMode;
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _enemyInfoAllowed = false;
    RefreshEnemyGauges();
    // The view offers to give the battle up: the key guide names its key.
    _helper.SetGuideSlot2Visible(true);
    _state = StatusPagesState::EnemyInfo;
}

// Draws the display alone, without buttons or input, and does not look at _state.
// RefreshEnemyGauges keeps the same three conditions, so the two should change together.
void StatusPagesController::DrawEnemyInfo() {
    if (GameMain::Progress().IsModeOne() || !_parts->IsLoaded() || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusDisplay.Draw();
}

void StatusPagesController::RefreshEnemyGauges() {
    if (GameMain::Progress().IsModeOne() || !_parts->IsLoaded() || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusDisplay.RefreshGauges();
}

// Ask and Back return before anything is drawn, so the view is not painted again in the step that
// leaves it.
void StatusPagesController::UpdateEnemyInfo() {
    switch (_parts->UpdateStatusView(_helper, _statusDisplay)) {
        case Parts::LeaveAnswer::Ask:
            OpenLeaveConfirm();
            return;
        case Parts::LeaveAnswer::Back:
            CloseEnemyInfo();
            return;
        default:
            break;
    }
    HideParts();
    _parts->DrawStatusView(_statusDisplay);
}

// Reverses OpenEnemyInfo and also drops the target count and side, so the list starts with no
// target left over.
void StatusPagesController::CloseEnemyInfo() {
    BattleAudio::PlayUiSound(BattleAudio::kBack);
    _targetCount = 0;
    _statusDisplay.Reset();
    _enemyInfoAllowed = true;
    _helper.SetGuideSlot2Visible(false);
    _state = StatusPagesState::CommandList;
    _targetSide = kNoSide;
    _inputMode = _savedInputMode;
}

// _choiceCursor goes in by reference and comes back on No, whatever it held before.
void StatusPagesController::OpenLeaveConfirm() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _helper.SetGuideSlot2Visible(false);
    _parts->OpenLeaveQuestion(_choiceCursor);
    _state = StatusPagesState::LeaveConfirm;
}

// Back and Stay both return to the enemy view by setting the state directly. OpenEnemyInfo is not
// run again, so _savedInputMode still holds the list's mode for CloseEnemyInfo.
void StatusPagesController::UpdateLeaveConfirm() {
    HideParts();
    switch (_parts->UpdateLeaveQuestion(_choiceCursor, _helper)) {
        case Parts::LeaveAnswer::Back:
        case Parts::LeaveAnswer::Stay:
            _helper.SetGuideSlot2Visible(true);
            _state = StatusPagesState::EnemyInfo;
            break;
        case Parts::LeaveAnswer::Leave:
            _parts->StartLeaving(_helper);
            _state = StatusPagesState::Leaving;
            break;
        default:
            break;
    }
}

void StatusPagesController::UpdateLeaving() {
    _parts->UpdateLeaving(_helper);
}

}  // namespace ember
