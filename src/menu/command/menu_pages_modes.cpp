// The formations of the command pages of the hero in reserve: the party may change its formation for the round, and
// when the new formation's own action can be performed at once, its members step forward and it may need an enemy.

#include <algorithm>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kRowPitch = 40;
constexpr int kFirstRowY = 120;
constexpr int kNameX = 200;
constexpr float kNameScale = 0.9F;
constexpr int kFrameWidth = 450;
constexpr int kFrameMostHeight = 260;
constexpr int kFrameMargin = 20;
/// The frames that the members of a formation's action step forward.
constexpr int kStepFrames = 11;
/// The target kind of an action that strikes an enemy and its side.
constexpr int kEnemySideTargetKind = 1;
constexpr engine::Color32 kRowColor{255, 255, 255, 255};

int ModeAction(int mode) {
    return MasterData::FormationTable[mode]._actionEntry - 1;
}

}  // namespace

void MenuPagesController::EnterModeList() {
    _modes = MenuCommandRows::GetModeCharacterIds();
    // Once a member has fallen this battle, the formation stands.
    if (!GameState::MenuFlagA || _modes.empty()) {
        _helper.PlaySe2();
        return;
    }
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    _stateStack.push_back(_state);
    RememberCursor();
    _cursor = MenuSelectionHelper::FindModeIndex(_modes);
    _firstRow = MenuSelectionHelper::FindModeScroll(_modes, _cursor);
    _state = MenuPagesState::ModeList;
}

void MenuPagesController::UpdateModeList() {
    const int count = static_cast<int>(_modes.size());
    const std::string touched(InputManager::GetTouchedButtonName(0));
    const auto openEnemyInfo = [this] {
        GameMain::Progress()._menuCursor6 = _cursor;
        GameMain::Progress()._menuCursor7 = std::max(_firstRow, 0);
        EnterEnemyInfo();
    };
    if (touched == MenuCommandPanel::kCommandButton3) {
        openEnemyInfo();
        return;
    }
    if (touched == MenuPageButtons::kScrollName) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        ScrollDown();
        return;
    }
    const int touchedRow = _parts->RowOfName(touched);
    if (touchedRow >= 0 && _firstRow + touchedRow < count) {
        if (_firstRow + touchedRow == _cursor) {
            ConfirmMode();
            return;
        }
        _cursor = _firstRow + touchedRow;
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (touched == MenuPageHighlight::kButtonName || (code > 0 && (code & CommandCode::kCancel) != 0)) {
        _parts->RemoveRowButtons();
        BattleAudio::PlayUiSound(BattleAudio::kBack);
        RestoreFromMemory();
        PopState();
        return;
    }
    if (code <= 0) {
        return;
    }
    if ((code & CommandCode::kConfirm) != 0) {
        ConfirmMode();
    } else if ((code & CommandCode::kThird) != 0) {
        openEnemyInfo();
    } else if ((code & (CommandCode::kUp | CommandCode::kDown)) != 0 && count > 1) {
        _cursor = (_cursor + ((code & CommandCode::kUp) != 0 ? -1 : 1) + count) % count;
        ClampScroll();
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
}

void MenuPagesController::ConfirmMode() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _parts->RemoveRowButtons();
    ProgressRecord& progress = GameMain::Progress();
    const int mode = At(_modes, _cursor);
    if (mode == progress._formation) {
        RestoreFromMemory();
        PopState();
        return;
    }
    _commandRecord = {RoundDecision::kLineup, mode, -1};
    progress._menuCursor6 = _cursor;
    progress._menuCursor7 = _firstRow;
    if (_helper.IsJointActionAvailable(ModeAction(mode))) {
        HideParts();
        _waitSteps = 0;
        _state = MenuPagesState::ModeWait;
        return;
    }
    Finish(-1);
}

bool MenuPagesController::StepParticipants() {
    // With nobody to step forward, the wait is over at once.
    if (GameState::ReadyUnits.empty()) {
        return true;
    }
    // The participants step forward together, on one count.
    if (_scenePlayer != nullptr) {
        return _scenePlayer->AdvanceLine(GameState::ReadyUnits);
    }
    ++_waitSteps;
    if (_waitSteps < kStepFrames) {
        return false;
    }
    _waitSteps = 0;
    return true;
}

void MenuPagesController::ResetParticipants(bool forMode) const {
    if (_scenePlayer == nullptr) {
        return;
    }
    if (!forMode) {
        _scenePlayer->ResetSlotList(GameState::ReadyUnits);
        return;
    }
    for (const int position : GameState::ReadyUnits) {
        _scenePlayer->ResetSlot(position, stage_poses::kReady);
    }
}

void MenuPagesController::UpdateModeWait() {
    if (!StepParticipants()) {
        return;
    }
    // A formation whose action reaches a whole side by itself needs no aim.
    if (!_helper.IsSpecialActionAvailable(_commandRecord._decisionId)) {
        Finish(-1);
        return;
    }
    // Only an action that strikes an enemy and its side keeps the enemy last aimed at.
    const int targetKind = ActionTargetKind(ModeAction(_commandRecord._decisionId));
    StartTargetSelection(true, targetKind != kEnemySideTargetKind, targetKind);
    if (_state == MenuPagesState::TargetSelect) {
        _state = MenuPagesState::ModeTarget;
    }
}

void MenuPagesController::DrawModeList() {
    ShowBarButtons(true, false);
    const int count = static_cast<int>(_modes.size());
    const int shown = std::min(count, kVisibleRows);
    _parts->listFrame.SetSize(kFrameWidth,
                              count < kVisibleRows + 1 ? count * kRowPitch + kFrameMargin : kFrameMostHeight);
    _parts->listFrame.SetVisible(true);
    _parts->listFrame.Draw();
    // The caption names the formation that the party stands in now.
    _parts->title.SetVisible(false);
    _parts->captionWindow.SetEntryText(GameMain::Progress()._formation);
    _parts->captionWindow.SetVisible(true);
    _parts->captionWindow.Draw();
    if (HasIndex(_modes, _cursor)) {
        _helpLine.SetTextOf(MenuHelpLine::Kind::Formation, At(_modes, _cursor));
    }
    DrawTitleAndHelp(false);
    _parts->backButton.MoveToRow(0);
    _parts->backButton.SetVisible(true);
    _parts->backButton.Update();
    ShowPageButtons(false);
    _parts->touchAreas.AddListRows(_parts->rowNames, shown);
    for (int position = 0; position < shown; ++position) {
        ScreenManager::DrawText(StatusPagesController::Parts::ModeName(At(_modes, _firstRow + position)), kNameX,
                                kFirstRowY + kRowPitch * position + StatusPagesController::Parts::kRowTextDrop,
                                kRowColor, TextFlags::kAppend, TextAlign::Left, kNameScale, TextAnchor::Middle);
    }
    DrawCursorName(StatusPagesController::Parts::ModeName(At(_modes, _cursor)), true);
}

}  // namespace ember
