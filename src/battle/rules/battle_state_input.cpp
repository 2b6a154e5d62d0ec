// What the player does in a battle: pause, the information page, and the choice of side A's order.

#include "battle/rules/battle_panel_names.h"
#include "battle/rules/battle_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "sound/audio_manager.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {
namespace {

constexpr int kCodeUp = CommandCode::kUp;
constexpr int kCodeDown = CommandCode::kDown;
constexpr int kCodeConfirm = CommandCode::kConfirm;
constexpr int kCodeCancel = CommandCode::kCancel;
constexpr int kCodePause = CommandCode::kStart;
constexpr int kHeldOrders = CommandCode::kConfirm;
constexpr int kHeldInformation = CommandCode::kThird;
constexpr int kSystemSoundCategory = 1;
constexpr int kPauseSound = 10;
constexpr int kInfoPauseFrames = 4;
constexpr int kTurnedBackMessage = 14;
constexpr int kEnemyMovingMessage = 20;
constexpr int kInfoPageMessage = 235;
// Either flag makes both windows answer with a short message instead of opening.
constexpr int kRefusingFlags = BattleState::kSideATurnedBack | BattleState::kSideAOrdersBlocked;
constexpr int kRoundInputBit = 0x02;

/// Orders that a choice line may not show: an empty place ends the list, and so do these.
bool EndsOrderList(int id) {
    // An id of 48 also hides the places after it, since OpenActionChoice stops counting at the
    // first match: a list of 5, 48, 7 shows one line.
    return id == kEmptyAction || id == 0 || id == 48;
}

}  // namespace

void BattleState::PreUpdate() {
    ReadTouchedButton();
    ReadInputCode();
    if (highlight) {
        highlight->Update();
    }
    MenuManager::GetInstance().Update();
}

void BattleState::ReadTouchedButton() {
    touchedButton = InputManager::GetTouchedButtonName(0);
}

void BattleState::ReadInputCode() {
    const int code = InputManager::GetInputCode(false, 0, 0);
    inputCode = code == -1 ? 0 : code;
}

// Toggles the pause on the pause code or button. Input is ignored while pauseTimer runs;
// OpenInfoMessage sets it to 4. HandleRoundInput counts down the same timer, so a frame that runs
// both takes two off it.
void BattleState::UpdatePause() {
    if (pauseTimer > 0) {
        --pauseTimer;
        return;
    }
    if (inputCode != kCodePause && touchedButton != battle_panel::kPauseButton) {
        return;
    }
    AudioManager::StopAllSe();
    AudioManager::PlaySe(AudioManager::MakeSoundName(kSystemSoundCategory, kPauseSound));
    if (paused) {
        roundFlags &= ~kBattleHeld;
        paused = false;
        // Both items take their saved values instead of a fixed true, so one saved as off stays
        // off after the pause.
        SetPanelState(battle_panel::kInformationItem, savedPanel0);
        SetPanelState(battle_panel::kOrdersItem, savedPanel2);
    } else {
        paused = true;
        roundFlags |= kBattleHeld;
        SetPanelState(battle_panel::kInformationItem, false);
        SetPanelState(battle_panel::kOrdersItem, false);
    }
}

void BattleState::HandleRoundInput() {
    if (pauseTimer > 0) {
        --pauseTimer;
    }
    // One window a frame at most, and none while one is open.
    if (touchedButton == battle_panel::kInformationButton) {
        OpenInfoMessage();
    } else if (touchedButton == battle_panel::kOrdersButton) {
        OpenActionChoice();
    }
    // A touch handled above may just have set holdState, and then the held buttons must not open a
    // second window in the same frame.
    if (holdState != 0 || messageSequenceActive != 0) {
        return;
    }
    const int held = InputManager::GetPressedButtons(0);
    // Buttons still down from closing the page are ignored until released. While confirm is held
    // the mask stays set and the call returns; once it is up the mask falls to 0, and the next
    // press counts.
    closingButtons &= held;
    if (closingButtons != 0) {
        return;
    }
    // Equality, not a bit test: holding both buttons together opens neither window.
    if (held == kHeldOrders) {
        OpenActionChoice();
    } else if (held == kHeldInformation) {
        OpenInfoMessage();
    }
}

void BattleState::HandleRoundInputIfIdle() {
    if (holdState == 0) {
        HandleRoundInput();
    }
}

void BattleState::OpenInfoMessage() {
    if (holdState != 0 || (currentEffect != nullptr && !effectNoWait)) {
        return;
    }
    BattleTables::AdvanceRandom();
    pauseTimer = kInfoPauseFrames;
    roundFlags &= ~kRoundInputBit;
    // ActingSide reads this bit: once it is cleared, acting-side codes in the coming message speak
    // of side A.
    battleFlags &= ~1;
    ConfigureWindow(0, 0, 8, 3);
    if ((battleFlags & kRefusingFlags) == 0) {
        PlayPageSound();
        roundFlags |= kBattleHeld;
        windowLineCount = 0;
        // UpdateMessageText tests for this id and types the page without stopping after each
        // character.
        messageId = kInfoPageMessage;
        StartMessageSequence(BattleTables::Data().defaultSequence);
        cursorVisible = false;
        holdState = kHoldInfoPage;
        SetPanels(false, false, false, true);
        return;
    }
    PlaySystemSound2();
    messageId = (battleFlags & kSideATurnedBack) != 0 ? kTurnedBackMessage : kEnemyMovingMessage;
    StartMessageSequence(BattleTables::Data().bank0Sequence);
}

void BattleState::OpenActionChoice() {
    // ChooseAction sets countdownTurns to 1, so a chosen order bars another choice until that
    // count is back at 0.
    if (holdState != 0 || countdownTurns > 0) {
        return;
    }
    roundFlags &= ~kRoundInputBit;
    battleFlags &= ~1;
    ConfigureWindow(0, 0, 8, 3);
    if ((battleFlags & kRefusingFlags) != 0) {
        PlaySystemSound2();
        messageId = (battleFlags & kSideATurnedBack) != 0 ? kTurnedBackMessage : kEnemyMovingMessage;
        StartMessageSequence(BattleTables::Data().bank0Sequence);
        return;
    }
    const SideRecord& record = SideOf(RuleSide::A).record;
    int lines = 0;
    while (lines < kActionPlaces && !EndsOrderList(record.actionList[static_cast<std::size_t>(lines)])) {
        ++lines;
    }
    if (lines == 0) {
        // A list without a single order offers nothing to choose.
        PlaySystemSound2();
        return;
    }
    AudioManager::StopAllSe();
    PlayPageSound();
    roundFlags |= kBattleHeld;
    // Start from the present order, so that a cancelled choice, which writes neither field, leaves
    // it requested.
    requestedAction = SideOf(RuleSide::A).action;
    requestedActionIndex = 0;
    windowLineCount = lines;
    ConfigureWindow(0, 0, 8, windowLineCount);
    StartMessageSequence(BattleTables::Data().choiceSequence);
    cursorVisible = true;
    lineButtonsDirty = true;
    holdState = kHoldChoice;
    pendingSteps.PushBack(&BattleState::ActionChoiceStep);
    SetPanels(false, false, false, true);
}

// The range test comes before the lookups, so a selection of -1 is simply unusable. Orders 40, 41
// and 44 are refused while IsLeaderDownA holds for them, however many uses are left.
bool BattleState::IsLineUsable(int line) const {
    const SideRecord& record = SideOf(RuleSide::A).record;
    if (line < 0 || line >= kActionPlaces) {
        return false;
    }
    const int id = record.actionList[static_cast<std::size_t>(line)];
    const bool blocked = (id == 40 || id == 41 || id == 44) && IsLeaderDownA(id);
    return record.actionUses[static_cast<std::size_t>(line)] > 0 && !blocked;
}

void BattleState::ConfirmChoiceLine() {
    if (IsLineUsable(selectedLine)) {
        ChooseAction(selectedLine);
    } else {
        PlaySystemSound2();
    }
}

// Returns false on every path; it is ChooseAction that ends the choice, by taking this step off
// pendingSteps.
bool BattleState::ActionChoiceStep() {
    stopDraining = 1;
    const int lines = std::clamp(windowLineCount, 0, kActionPlaces);
    if (lines == 0) {
        ChooseAction(-1);
        return false;
    }
    for (int line = 0; line < lines; ++line) {
        // Without the test for an empty touch, a frame with no touch would match a line whose
        // button name is empty.
        if (touchedButton.empty() || touchedButton != lineButtonNames[static_cast<std::size_t>(line)]) {
            continue;
        }
        // The first touch on a line only selects it; a touch on the selected line confirms it.
        if (line != selectedLine) {
            selectedLine = line;
            PlayPageSound();
            return false;
        }
        if (IsLineUsable(line)) {
            ChooseAction(selectedLine);
            return false;
        }
        PlaySystemSound2();
    }
    if (inputCode == kCodeUp) {
        // The selection wraps round: with 3 lines, up from 0 gives 2 and down from 2 gives 0.
        selectedLine = selectedLine <= 0 ? lines - 1 : selectedLine - 1;
        PlayPageSound();
        return false;
    }
    if (inputCode == kCodeDown) {
        selectedLine = selectedLine >= lines - 1 ? 0 : selectedLine + 1;
        PlayPageSound();
        return false;
    }
    if (inputCode == kCodeConfirm) {
        ConfirmChoiceLine();
        return false;
    }
    if (touchedButton == battle_panel::kCancelButton || inputCode == kCodeCancel) {
        ChooseAction(-1);
    }
    return false;
}

// Takes the chosen line, or -1 for a cancel. The step, the hold and the window are cleared before
// the line is looked at, so the choice closes either way.
void BattleState::ChooseAction(int line) {
    RemovePendingStep(&BattleState::ActionChoiceStep);
    holdState = 0;
    roundFlags &= ~kBattleHeld;
    CloseWindow0();
    PlayPageSound();
    if (line >= 0 && line < kActionPlaces) {
        SideRecord& record = SideOf(RuleSide::A).record;
        int& uses = record.actionUses[static_cast<std::size_t>(line)];
        // Counts above 254 are never used up: 255 stays 255, while 3 becomes 2 and 0 stays 0.
        if (uses <= 254) {
            uses = std::max(uses - 1, 0);
        }
        CompactGroupsA();
        if (SideOf(RuleSide::A).groupCount > 0) {
            requestedAction = record.actionList[static_cast<std::size_t>(line)];
            requestedActionIndex = line;
            PrepareSideActionA(requestedAction);
            countdownTurns = 1;
        }
    }
    SetPanels(true, true, true, false);
}

bool BattleState::ClosePageOnCancel() {
    // Cancel closes the page, and so do confirm and the button that opened it: a player who opened it with one key
    // looks for the same key, or confirm, to close it.
    const bool answered = inputCode == kCodeCancel || inputCode == kCodeConfirm || inputCode == kHeldInformation;
    if (touchedButton != battle_panel::kCancelButton && !answered) {
        stopDraining = 1;
        return false;
    }
    // Remember which opening buttons are still down. Otherwise the confirm that closed the page
    // would open the order choice in HandleRoundInput.
    closingButtons = InputManager::GetPressedButtons(0) & (kHeldOrders | kHeldInformation);
    holdState = 0;
    roundFlags &= ~kBattleHeld;
    CloseWindow0();
    EndText();
    // EndText clears this only when it ends the last open text, so a page closed in the middle of
    // an inserted name needs it cleared here.
    messageTextActive = 0;
    PlayPageSound();
    SetPanels(true, true, true, false);
    return true;
}

}  // namespace ember
