// The choice of a target for an ally's action, and the pieces of the command pages.

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Kind 0, one enemy, is compared as a plain 0. Of the kinds from 0 to 7, only 0, 1, 3 and 7 lead
// to an aim; for the others, such as 2, StartTargetSelection finishes the member at once.
constexpr int kAllEnemiesKind = 1;
constexpr int kAllyKind = 3;
constexpr int kLivingAllyKind = 7;
constexpr int kLastTargetKind = 7;

// The index is used as it comes, so the range must be settled before the call, as
// IsEnemyTargetable does.
BattleUnit& EnemyAt(int index) {
    return GameMain::Preset().EnemyParty.GetMember(index);
}

BattleUnit& AllyAt(int index) {
    return GameMain::Preset().AllyParty.GetMember(index);
}

/// Light words over the stage: the text's outline is always white, which would only thicken them until the strokes of
/// a dense letter ran together, so a shadow sets them off instead.
void DrawTargetName(const std::string& name) {
    ScreenManager::DrawText(name, 480, 40, kWindowTextColor, TextFlags::kAppend | TextFlags::kShadow, TextAlign::Centre,
                            1.0F, TextAnchor::Middle);
}

}  // namespace

bool StatusPagesController::Parts::IsEnemyTargetable(int index) {
    // The order of the tests matters: the range and the length of EnemyEntries are settled before
    // the same number indexes PositionEnabled and the party.
    return index >= 0 && index < slots::kFieldPositions && index < std::ssize(GameState::EnemyEntries) &&
           GameState::PositionEnabled[index] && EnemyAt(index).IsStandingAndTargetable();
}

int StatusPagesController::Parts::StepTargetCursor(int cursor, int step, const std::function<bool(int)>& choosable) {
    for (int tries = 1; tries <= slots::kFieldPositions; ++tries) {
        // Two whole rounds are added so that the remainder is taken of a number that is not
        // negative: from cursor 0 with step -1 the last try is minus one round plus two. The last
        // try comes back to the cursor itself.
        const int index = (cursor + step * tries + 2 * slots::kFieldPositions) % slots::kFieldPositions;
        if (choosable(index)) {
            return index;
        }
    }
    return cursor;
}

int StatusPagesController::Parts::StepAllyOnScreen(int cursor, int step, const std::function<bool(int)>& choosable) {
    std::vector<int> allies;
    for (int index = 0; index < slots::kFieldPositions; ++index) {
        // The cursor's own position is kept even when it may not be chosen, since the step is
        // counted from its place in this list.
        if (index == cursor || choosable(index)) {
            allies.push_back(index);
        }
    }
    allies = MenuSelectionHelper::OrderTopToBottom(std::move(allies));
    const auto found = std::ranges::find(allies, cursor);
    if (found == allies.end()) {
        // A cursor off the field has no place on the stage to step from.
        return StepTargetCursor(cursor, step, choosable);
    }
    const int length = static_cast<int>(allies.size());
    const int place = static_cast<int>(found - allies.begin());
    // Going up adds length - 1 instead of taking 1 away, so the sum cannot drop below 0: with
    // three allies, up from place 0 gives (0 + 2) % 3 = 2, the lowest, and down from 2 gives 0. A
    // cursor alone in the list gets itself back.
    return At(allies, (place + (step < 0 ? length - 1 : 1)) % length);
}

void StatusPagesController::Parts::AddTargetAreas(TargetSide side, bool allEnemies, const SceneScriptPlayer* stage,
                                                  int& count) {
    // Cleared first, so that an ally aim without a stage reports 0 places and not the number of an
    // earlier aim. The enemies' areas need no stage and are added before it is looked at.
    count = 0;
    if (side == TargetSide::Enemies) {
        touchAreas.AddEnemyAreas(count, allEnemies, targetNames,
                                 allEnemies ? MenuTouchAreas::kAllEnemyAreas : MenuTouchAreas::kActiveEnemyAreas);
        return;
    }
    if (stage == nullptr) {
        return;
    }
    const auto& points = stage->Stage()._slotPositions;
    if (side == TargetSide::LivingAllies) {
        touchAreas.AddLivingAllyAreas(count, targetNames, points, MenuTouchAreas::kAllyAreas);
    } else {
        touchAreas.AddAllyAreas(count, targetNames, points, MenuTouchAreas::kAllyAreas);
    }
}

void StatusPagesController::Parts::DrawEnemyMarker(int index, MenuCursorSet& markers) const {
    markers.SetMarkerVisible(false, MenuCursorSet::kCommandMarker);
    markers.PlaceTargetMarker(targetNames, At(targetNames, index), MenuCursorSet::kPositionMode);
    markers.Draw();
    DrawTargetName(EnemyAt(index).GetDisplayName());
}

void StatusPagesController::Parts::DrawAllyMarker(int index, MenuCursorSet& markers) const {
    markers.SetMarkerVisible(false, MenuCursorSet::kCommandMarker);
    markers.PlaceTargetMarker(targetNames, At(targetNames, index), MenuCursorSet::kAllyMode);
    markers.Draw();
    DrawTargetName(AllyAt(index).GetDisplayName());
}

StatusPagesController::Parts::Parts() {
    // The number at the end of a name is its index in the array; RowOfName and TargetOfName turn a
    // touched name back into that index, so "battle_target_3" stands for position 3.
    for (int row = 0; row < kVisibleRows; ++row) {
        At(rowNames, row) = "battle_row_" + std::to_string(row);
    }
    for (int target = 0; target < kTargetAreas; ++target) {
        At(targetNames, target) = "battle_target_" + std::to_string(target);
    }
}

void StatusPagesController::Parts::Load() {
    listFrame.Load();
    points.Load();
    title.Load();
    helpBox.Create();
    backButton.Create();
    leaveButton.Load();
    choiceWindow.Create();
    noticePanel.Create();
    captionWindow.Create();
    // Set last, after the pieces have been created, because IsLoaded reports this flag alone.
    loaded = true;
}

void StatusPagesController::Parts::Release() {
    listFrame.Destroy();
    points.Release();
    title.Release();
    helpBox.Release();
    backButton.Destroy();
    leaveButton.Destroy();
    choiceWindow.Destroy();
    // The answers' touch areas are removed here by name; those of the rows and targets have their
    // own calls, gathered in RemoveAllButtons.
    ChoiceListWindow::RemoveItemTouchAreas(choiceNames);
    noticePanel.Release();
    captionWindow.Release();
    loaded = false;
}

void StatusPagesController::Parts::RemoveRowButtons() const {
    touchAreas.RemoveAreas(rowNames);
}

void StatusPagesController::Parts::RemoveTargetButtons() const {
    touchAreas.RemoveAreasB(targetNames);
}

void StatusPagesController::Parts::RemoveAllButtons() const {
    RemoveRowButtons();
    RemoveTargetButtons();
}

void StatusPagesController::Parts::HideBack() {
    backButton.SetVisible(false);
}

void StatusPagesController::Parts::DrawRefusal() {
    noticePanel.Draw();
}

int StatusPagesController::Parts::RowOfName(std::string_view name) const {
    if (!MenuTouchAreas::IsButtonName(name, rowNames)) {
        return -1;
    }
    return static_cast<int>(std::ranges::find(rowNames, name) - rowNames.begin());
}

int StatusPagesController::Parts::TargetOfName(std::string_view name) const {
    const auto found = std::ranges::find(targetNames, name);
    return found == targetNames.end() ? -1 : static_cast<int>(found - targetNames.begin());
}

// Starting, touching and drawing all ask here which places the current side accepts. The range
// check guards the lookups in both parties, and it turns down a touch name whose number lies past
// the field. A side other than the enemies' is looked up among the allies, and the living side
// also drops an ally whose _diesAtZeroHp is set.
bool StatusPagesController::IsTargetChoosable(int index) const {
    if (index < 0 || index >= slots::kFieldPositions) {
        return false;
    }
    if (_targetSide == kEnemySide) {
        return Parts::IsEnemyTargetable(index);
    }
    const BattleUnit& ally = AllyAt(index);
    return ally.IsSelectableTarget() && !(_targetSide == kLivingAllySide && ally._diesAtZeroHp);
}

// Turns a target kind into a side, a starting cursor and touch areas, and only then enters
// TargetSelect. A kind above 7 is stored and nothing else changes. A kind without an aim, or a
// unit at MiddleC, goes straight to FinishMember.
void StatusPagesController::StartTargetSelection(int targetKind) {
    _targetKind = targetKind;
    if (targetKind > kLastTargetKind) {
        return;
    }
    const bool choosesEnemy = targetKind == 0 || targetKind == kAllEnemiesKind;
    const bool choosesAlly = targetKind == kAllyKind || targetKind == kLivingAllyKind;
    if ((!choosesEnemy && !choosesAlly) || Unit().GetConditionLevel() == ConditionLevel::MiddleC) {
        FinishMember();
        return;
    }
    _parts->RemoveRowButtons();
    _targetCount = 0;
    if (choosesEnemy) {
        _targetSide = kEnemySide;
        // The aim starts where the last one stood, unless an aim at one enemy cannot reach it: then at the first
        // enemy who acts this round.
        const std::vector<int> reach = MenuCursorSet::BuildPositionList(targetKind);
        const bool kept = std::ranges::find(reach, _targetCursor) != reach.end();
        // The second argument is true only for kind 0 with the old cursor out of reach; an aim at
        // all enemies passes false whatever the list holds.
        _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, targetKind == 0 && !kept);
    } else if (targetKind == kAllyKind) {
        _targetSide = kAllySide;
        _targetCursor = _memberIndex;
    } else {
        _targetSide = kLivingAllySide;
        _targetCursor = MenuSelectionHelper::FindFirstSelectableLivingTarget();
    }
    const Parts::TargetSide side = _targetSide == kEnemySide  ? Parts::TargetSide::Enemies
                                   : _targetSide == kAllySide ? Parts::TargetSide::Allies
                                                              : Parts::TargetSide::LivingAllies;
    _parts->AddTargetAreas(side, targetKind == kAllEnemiesKind, _scenePlayer, _targetCount);
    // The starting place may be one that the side does not accept. A step down looks for the next
    // that it does; when there is none the cursor stays, and DrawTargetMarker draws nothing.
    if (!IsTargetChoosable(_targetCursor)) {
        MoveTargetCursor(CommandCode::kDown);
    }
    _cursorRowName = At(_parts->targetNames, std::clamp(_targetCursor, 0, Parts::kTargetAreas - 1));
    _state = StatusPagesState::TargetSelect;
    _inputMode = kInputEntered;
}

void StatusPagesController::MoveTargetCursor(int code) {
    // Up or left steps back and any other code steps forward, so the kDown from
    // StartTargetSelection looks onward from the starting place.
    const int step = (code & (CommandCode::kUp | CommandCode::kLeft)) != 0 ? -1 : 1;
    _targetCursor =
        Parts::StepTargetCursor(_targetCursor, step, [this](int index) { return IsTargetChoosable(index); });
}

void StatusPagesController::UpdateTargetSelect() {
    // Rebuilt from the cursor on each update, so that after a key move the touch test below
    // compares with the target where the cursor now stands. The clamp keeps a cursor outside the
    // names from indexing past them.
    _cursorRowName = At(_parts->targetNames, std::clamp(_targetCursor, 0, Parts::kTargetAreas - 1));
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuPageHighlight::kButtonName) {
        BackToCommandList();
        return;
    }
    const int touchedTarget = _parts->TargetOfName(touched);
    if (touchedTarget >= 0 && IsTargetChoosable(touchedTarget)) {
        // A touch on the target under the cursor confirms it; a touch on another only moves the
        // cursor there. With the cursor on 0, a first touch on battle_target_1 marks it and the
        // next one confirms it, while a touch on battle_target_0 confirms at once.
        if (touched == _cursorRowName) {
            ConfirmTarget();
            return;
        }
        _cursorSet.SelectByName(_targetCursor, _parts->targetNames, touched, 0);
        _helper.PlayCursorSound();
        _lastTouchedName = touched;
        _cursorRowName = touched;
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code <= 0) {
        return;
    }
    // The order ranks the keys: a code that carries both confirm and a direction confirms, and
    // cancel also wins over a direction.
    if ((code & CommandCode::kConfirm) != 0) {
        ConfirmTarget();
    } else if ((code & CommandCode::kCancel) != 0) {
        BackToCommandList();
    } else if ((code & CommandCode::kDirections) != 0) {
        // Up and right go to the previous target, down and left to the next.
        const int before = _targetCursor;
        const bool moved =
            _cursorSet.MoveTargetCursor(_targetCursor, code & CommandCode::kDirections, _targetCount > 0, _targetKind);
        // Both are asked, so that a move that comes round to the same target stays silent.
        if (moved && _targetCursor != before) {
            _helper.PlayCursorSound();
        }
    }
}

// Takes back what StartTargetSelection set up, so that the command list is not left with target
// areas that answer touches or with the side of a dropped aim. The back button and the cancel key
// both end here.
void StatusPagesController::BackToCommandList() {
    _parts->RemoveTargetButtons();
    // The next aim starts again from the first target.
    _targetCursor = 0;
    _targetCount = 0;
    Unit()._commandActionId = kNoTarget;
    _targetSide = kNoSide;
    _state = StatusPagesState::CommandList;
    _inputMode = kInputNormal;
    BattleAudio::PlayUiSound(BattleAudio::kBack);
}

void StatusPagesController::ConfirmTarget() {
    _parts->HideBack();
    // One number carries side and place: an ally is stored by index alone, an enemy with
    // kFirstEnemy added, so position 2 becomes kFirstEnemy + 2. It is written before FinishMember
    // closes the choice.
    Unit()._commandTarget = _targetSide == kEnemySide ? _targetCursor + slots::kFirstEnemy : _targetCursor;
    _helper.PlayCursorSound();
    FinishMember();
}

void StatusPagesController::DrawTargetMarker() {
    // While the place is not choosable, neither pointer nor name shows and the pulse rests too.
    // The test also keeps the index in range for the party lookup behind the name.
    if (!IsTargetChoosable(_targetCursor)) {
        return;
    }
    // The marker points at the one chosen, and the name stands in the help line at the top.
    _pulseValue += _pulseStep;
    // The step turns only once the value has passed 0 or 1, so the value can stand slightly
    // outside that range for a frame.
    if (_pulseValue > 1.0F || _pulseValue < 0.0F) {
        _pulseStep = -_pulseStep;
    }
    if (_targetSide == kEnemySide) {
        _parts->DrawEnemyMarker(_targetCursor, _cursorSet);
    } else {
        _parts->DrawAllyMarker(_targetCursor, _cursorSet);
    }
}

}  // namespace ember
