/*
 * Runs the command input of a battle turn as a state machine, one ally after another. Open loads
 * the parts, Begin starts a turn, and each Update first lets the member step forward, then runs
 * the handler of the current state and draws. FinishMember moves on to the next ally or, after the
 * last, calls CompleteInput, which commits the choices to GameState::ResultListA and runs the
 * callback. The choices themselves live in the units' command fields, which is how going back, or
 * a later turn, finds the cursor again.
 */
#include "menu/command/status_pages_controller.h"

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "script/scene/scene_script_player.h"
#include "storage/named_tables.h"

namespace ember {

StatusPagesController::StatusPagesController() : _parts(std::make_unique<Parts>()) {}

// Close does nothing once the parts are released, so an explicit Close before destruction does no
// harm.
StatusPagesController::~StatusPagesController() {
    Close();
}

// Follows `_memberIndex`, so anything meant for the member being left must be done before that
// index moves.
BattleUnit& StatusPagesController::Unit() const {
    return *GameMain::Preset().AllyUnits.at(static_cast<std::size_t>(_memberIndex));
}

int StatusPagesController::GetSelectedSlot() const {
    if (_state == StatusPagesState::Idle) {
        return slots::kNone;
    }
    return _memberIndex;
}

// When it returns early the parts stay unloaded, and Begin and Update then do nothing either.
void StatusPagesController::Open() {
    // A leader who stepped back to direct the others commands through a menu of its own.
    if (GameMain::Progress().IsModeOne() || GameState::TemporaryParty) {
        return;
    }
    InputManager::RemoveFlaggedButtons();
    ListRegistry::ReloadIfEnabled();
    MenuManager& menus = MenuManager::GetInstance();
    menus.ShowBattleCommandButtons();
    _helper.SetUpKeyGuide();
    _parts->Load();
    _cursorSet.Load();
    _pageButtons.Load();
    _actionHelp.Create();
    _actionHelp.SetVisible(false);
    _statusDisplay.Open();
    // Reset chooses `_memberIndex`, which LoadMemberRows reads through Unit(), so the two cannot
    // change places.
    Reset();
    LoadMemberRows();
    _pageButtons.SetAllEnabled(false);
    _state = StatusPagesState::CommandList;
    _inputMode = kInputNormal;
}

// Also puts the pages to rest: after Open has left them in the command list, they wait here until
// Begin. Calling it in the middle of a turn would stop the input.
void StatusPagesController::SetFinishCallback(std::function<void()> callback) {
    _finishCallback = std::move(callback);
    _state = StatusPagesState::Idle;
    _inputMode = kInputEntered;
}

void StatusPagesController::Reset() {
    _firstVisible = 0;
    _targetCursor = 0;
    _targetCount = 0;
    _cursorRowName.clear();
    _lastTouchedName.clear();
    _cursorActionName.clear();
    _pulseValue = 1.0F;
    _pulseStep = -0.1F;
    _memberIndex = _helper.FindFirstSelectableMember();
    _membersDone = 0;
    _fixedRowChosen = false;
    _allyCount = GameMain::Progress()._memberCount;
}

// Rebuilds the rows and restores the cursor from the member's last command. The order matters: the
// column belongs to a row, and the scroll depends on both. If the last command was row 2, column
// 5, but the page opens on row 0, column 5 means nothing there and becomes 0 before the scroll is
// worked out.
void StatusPagesController::LoadMemberRows() {
    BattleUnit& unit = Unit();
    _commandRows = MenuCommandRows::BuildCommandRows(unit);
    _currentRow = MenuSelectionHelper::GetInitialRow(unit, _commandRows);
    _cursorColumn = MenuSelectionHelper::GetRememberedColumn(unit, _commandRows);
    // An art remembered from an earlier round or battle that the member can no longer pay for would leave the
    // cursor on an entry that only refuses: the row's first entry, which always can be chosen, takes its place.
    if (unit._commandValue2 != _currentRow || !IsEntryUsable(_currentRow, _cursorColumn)) {
        _cursorColumn = 0;
    }
    _firstVisible = MenuSelectionHelper::GetRememberedScroll(unit, _commandRows, _currentRow, _cursorColumn);
}

// Starts a turn without loading anything again, so Open must have succeeded before. The state left
// by the previous turn is cleared, except the target cursor, which is kept while its enemy may
// still be chosen.
void StatusPagesController::Begin() {
    if (GameMain::Progress().IsModeOne() || !_parts->IsLoaded()) {
        return;
    }
    InputManager::ReleaseHeldButtons();
    _parts->RemoveAllButtons();
    _cursorRowName.clear();
    _lastTouchedName.clear();
    _cursorActionName.clear();
    _memberIndex = _helper.FindFirstSelectableMember();
    _membersDone = 0;
    _firstVisible = 0;
    _fixedRowChosen = false;
    _gearRowChosen = false;
    _enemyInfoAllowed = true;
    _choiceCursor = 1;
    _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, false);
    _targetSide = kNoSide;
    // Makes the next Update start with the step forward instead of the list.
    _poseDone = false;
    _pageButtons.RestoreTouchAreas();
    _pageButtons.SetThirdEnabled(false);
    LoadMemberRows();
    _statusDisplay.Reset();
    _refusalShown = false;
    _state = StatusPagesState::CommandList;
    _inputMode = kInputEntered;
}

void StatusPagesController::Update() {
    if (GameMain::Progress().IsModeOne() || !_parts->IsLoaded()) {
        return;
    }
    RunState();
}

// A frame runs in a fixed order: pose, state handler, list page, shared panels. The state is
// looked at again after the handler, because the handler may have changed it.
void StatusPagesController::RunState() {
    if (_state == StatusPagesState::Idle) {
        return;
    }
    if (!_poseDone) {
        // Without a scene player there is no pose to wait for. Even the frame that completes the
        // pose returns below, so the list first appears on the following Update.
        _poseDone = _scenePlayer == nullptr || _scenePlayer->StepForwardPose(Unit().GetSlotId());
        if (_poseDone) {
            // A key that went down while the member stepped forward was meant for no list yet: held on, it would
            // repeat into this one and turn its pages.
            InputManager::ReleaseHeldButtons();
        }
        _inputMode = kInputNormal;
        HideParts();
        return;
    }
    switch (_state) {
        case StatusPagesState::CommandList:
            UpdateCommandList();
            break;
        case StatusPagesState::TargetSelect:
            UpdateTargetSelect();
            break;
        case StatusPagesState::Refused:
            UpdateRefused();
            break;
        case StatusPagesState::EnemyInfo:
            UpdateEnemyInfo();
            break;
        case StatusPagesState::LeaveConfirm:
            UpdateLeaveConfirm();
            break;
        case StatusPagesState::Leaving:
            UpdateLeaving();
            break;
        default:
            break;
    }
    // A handler that has just moved on to a refusal or finished the turn fails this test, so the
    // list is not drawn over the new state.
    if (_state == StatusPagesState::CommandList || _state == StatusPagesState::TargetSelect) {
        DrawListPage();
    }
    // The shared panels (the key guide, the command panel's buttons) are stepped and drawn after the page's parts.
    if (_state != StatusPagesState::Idle && MenuManager::Exists()) {
        MenuManager::GetInstance().Update();
    }
}

void StatusPagesController::FinishMember() {
    if (_scenePlayer != nullptr) {
        // Sends the choice flags to the scene while Unit() is still the member who chose; they are
        // cleared further down for the next one.
        _scenePlayer->SetSlotState(Unit().GetSlotId(), false, _fixedRowChosen, _gearRowChosen);
    }
    _parts->RemoveAllButtons();
    // `_membersDone` does not yet count the member finishing now, hence the - 1. With three
    // selectable members it is 0, then 1, and both move on; at 2 the test 2 < 2 fails and the
    // input completes.
    if (_membersDone < _helper.CountSelectableMembers() - 1) {
        _memberIndex = _helper.FindNextSelectableMember(_memberIndex);
        ++_membersDone;
        _entryCount = 0;
        LoadMemberRows();
        _pageButtons.SetThirdEnabled(false);
        _targetSide = kNoSide;
        _state = StatusPagesState::CommandList;
        _inputMode = kInputEntered;
        _poseDone = false;
        _fixedRowChosen = false;
        _gearRowChosen = false;
        return;
    }
    CompleteInput();
}

// By the time the callback runs, the state is Idle and the commands are in the result list. The
// command rows are emptied only after it returns.
void StatusPagesController::CompleteInput() {
    _parts->HideBack();
    _cursorRowName.clear();
    _poseDone = false;
    _targetSide = kNoSide;
    _state = StatusPagesState::Idle;
    _inputMode = kInputEntered;
    HideParts();
    Commit();
    if (_finishCallback) {
        _finishCallback();
    }
    _commandRows.clear();
}

// Does nothing, not even the sound, at the first member. Otherwise the earlier ally's action and
// target are taken back, but the row, column and scroll of that choice remain and place the
// cursor: values 2, 3 and 1 reopen row 2 at column 3 with entry 1 on top.
void StatusPagesController::BackToPreviousMember() {
    if (_membersDone <= 0) {
        return;
    }
    _parts->RemoveAllButtons();
    if (_scenePlayer != nullptr) {
        _scenePlayer->SetSlotState(Unit().GetSlotId(), true, false, false);
    }
    _fixedRowChosen = false;
    _gearRowChosen = false;
    _memberIndex = _helper.FindPreviousSelectableMember(_memberIndex);
    --_membersDone;
    _poseDone = false;
    _targetCursor = 0;
    _targetCount = 0;
    _targetSide = kNoSide;
    BattleUnit& previous = Unit();
    previous._commandActionId = kNoTarget;
    previous._commandTarget = kNoTarget;
    _commandRows = MenuCommandRows::BuildCommandRows(previous);
    // Read straight from the unit instead of through GetInitialRow, so the bounds are applied
    // here; a unit with no earlier choice, holding negative values, opens at 0.
    _currentRow = std::clamp(previous._commandValue2, 0, MenuCommandRows::kRowCount - 1);
    _cursorColumn = std::max(previous._commandValue1, 0);
    _firstVisible = std::max(previous._commandValue4, 0);
    _inputMode = kInputEntered;
    _state = StatusPagesState::CommandList;
    BattleAudio::PlayUiSound(BattleAudio::kBack);
}

// Appends one result for each ally who can act, in the order of places and not of choosing. Place
// 1 with target 2, action 12, column 0 and row 1 gives {1, 2, 12, 0, 1}. Corrected targets are
// written to the unit before the result is built, so both hold the same target.
void StatusPagesController::Commit() {
    GamePreset& preset = GameMain::Preset();
    for (int index = 0; index < _allyCount && index < slots::kPerSide; ++index) {
        preset.AllyUnits.at(static_cast<std::size_t>(index))->_commandValue3 = kNoTarget;
    }
    for (int index = 0; index < slots::kPerSide; ++index) {
        BattleUnit& unit = *preset.AllyUnits.at(static_cast<std::size_t>(index));
        const ConditionLevel level = unit.GetConditionLevel();
        // A unit skipped here adds no result, so the list can be shorter than the side and its
        // entries must be matched by the place they carry.
        if (!unit.IsReadyForCommand() || level == ConditionLevel::B || level == ConditionLevel::DeepC) {
            continue;
        }
        const int action = unit._commandActionId;
        // Runs before the special unit's rule, which can therefore still set a target of its own.
        // That rule goes by the action and the party flag; it does not test the place.
        if (MenuCommandRows::DropsChosenTarget(action)) {
            unit._commandTarget = kNoTarget;
        }
        // The special unit in place 3 aims its first action at the first enemy and its second at nobody.
        if (GameState::SpecialMemberThree && action == MenuCommandRows::kSpecialThreeSecondAction) {
            unit._commandTarget = kNoTarget;
        } else if (GameState::SpecialMemberThree && action == MenuCommandRows::kSpecialThreeAction) {
            unit._commandTarget = 0;
        }
        GameState::ResultListA.push_back(
            {index, unit._commandTarget, action, unit._commandValue1, unit._commandValue2});
    }
}

// A press counts only after the refusal has been drawn once, so the message is on screen for at
// least one update before it can be dismissed.
void StatusPagesController::UpdateRefused() {
    if (InputManager::GetNewlyPressedButtons() > 0 && _refusalShown) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        _parts->ShowRefusal(false);
        _state = StatusPagesState::CommandList;
        _inputMode = kInputNormal;
        _refusalShown = false;
        return;
    }
    HideParts();
    _parts->ShowRefusal(true);
    _parts->DrawRefusal();
    _refusalShown = true;
}

// The loaded check makes a second call do nothing. Buttons are removed while the parts still
// exist, then the parts are released. The scene player and the callback are kept for a later Open.
void StatusPagesController::Close() {
    if (!_parts->IsLoaded()) {
        return;
    }
    _parts->RemoveAllButtons();
    _state = StatusPagesState::Idle;
    _inputMode = kInputEntered;
    _commandRows.clear();
    _targetCursor = 0;
    _parts->Release();
    _cursorSet.Release();
    _pageButtons.Release();
    _actionHelp.Release();
    _statusDisplay.Close();
    // At shutdown the menus may already be gone.
    if (!MenuManager::Exists()) {
        return;
    }
    MenuPagePanelSwitch::HideItems();
    MenuManager& menus = MenuManager::GetInstance();
    menus.GetCommandPanel().SetBattleColumn(false);
    menus.ClearInfoPanel();
}

}  // namespace ember
