// The members' pages of the command menu directed from the reserve: each member who is free steps forward, takes a
// command from its seven lists and a target when the action needs one; back returns to the member before, and from
// the first member to the party's page. Also the choice of a target, which the party's pages share.

#include <algorithm>
#include <array>
#include <string>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/panels/menu_command_panel.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

// Rows lie 40 apart from this height: the third visible row puts its figure at 128 + 2 * 40 = 208
// and its name two higher, at 206.
constexpr int kFirstRowY = 128;
// The fixed row's page starts a little higher and draws names without figures.
constexpr int kFixedRowY = 120;
constexpr int kNameX = 200;
// Figures are right-aligned to this edge; a plain cost ends 20 further left, at 573.
constexpr int kCostRight = 593;
constexpr int kPlainCostRight = 573;
/// What a member's action aims at: an enemy, an enemy and its side, an ally, a living ally; others aim at nothing.
constexpr int kEnemyKind = 0;
// Unlike kEnemyKind, this kind leaves _aimsOneEnemy false, so IsTargetChoosable does not narrow
// the enemies to those who act this round.
constexpr int kEnemySideKind = 1;
constexpr int kAllyKind = 3;
constexpr int kLivingAllyKind = 7;
/// The cost text of an action that needs some points left, and of one whose cost shows as it stands.
constexpr std::string_view kNeedsPointsText = "255";
constexpr std::string_view kPlainCostText = "0";
// The second entry of the fixed row. ConfirmMemberEntry handles it before the check of the points,
// because it ends the walk over the members instead of asking for a target.
constexpr int kPartyWideRow = 1;

// The position is not checked here; IsTargetChoosable rejects places outside the field before it
// calls this.
BattleUnit& AllyAt(int position) {
    return GameMain::Preset().AllyParty.GetMember(position);
}

}  // namespace

// ---- What a member pays.

int BattleCommandMenu::CostOf(const BattleUnit& unit, int category, int row) const {
    // The order of the tests matters: free entries come first, then those that drain a gauge, and
    // the unit's own cost is looked up last.
    if (MenuCommandRows::IsFixedSetAction(_memberLists, category, row) || category == MenuCommandRows::kFixedRow) {
        return 0;
    }
    // A draining entry costs whatever its gauge holds: with 37 points left the cost is 37. The
    // comparison with the cost therefore passes even at 0, which is why IsPayable also asks for
    // more than 0 points.
    if (MenuCommandRows::IsAction13Or14(_memberLists, category, row)) {
        return unit.GetPointsA();
    }
    if (MenuCommandRows::IsAction197(_memberLists, category, row)) {
        return unit.GetPointsB();
    }
    const int action = MenuCommandRows::EntryAt(_memberLists, category, row);
    // A place without an action costs nothing, and UnitCost is not asked about it.
    if (action < 0 || action == MenuCommandRows::kEmpty) {
        return 0;
    }
    // The gear row is paid from the second gauge, except by a unit with _diesAtZeroHp, which pays
    // from the first. IsPayable and DrawMemberList make the same choice; change all three
    // together, or the plaque shows one gauge while another is compared.
    const bool fromPointsB = category == MenuCommandRows::kGearRow && !unit._diesAtZeroHp;
    return StatusPagesController::Parts::UnitCost(unit, action, fromPointsB);
}

int BattleCommandMenu::ShownCostOf(const BattleUnit& unit, int category, int row) const {
    // While the special unit stands in place 1, the middle three of that member's own actions show their second
    // cost; what the member pays for them stays the first.
    const bool specialMiddle = GameState::SpecialMemberOne && _memberSlot == 1 &&
                               category == MenuCommandRows::kBasicRow && row >= 1 && row <= 3;
    const int action = MenuCommandRows::EntryAt(_memberLists, category, row);
    // Fixed, draining and empty entries keep the cost from CostOf even in the special rows, so the
    // second cost replaces nothing but an ordinary action's number. IsPayable compares with CostOf
    // and is not affected by what is shown here.
    if (!specialMiddle || MenuCommandRows::IsFixedSetAction(_memberLists, category, row) ||
        MenuCommandRows::IsAction13Or14(_memberLists, category, row) ||
        MenuCommandRows::IsAction197(_memberLists, category, row) || action < 0 || action == MenuCommandRows::kEmpty) {
        return CostOf(unit, category, row);
    }
    return StatusPagesController::Parts::UnitCost(unit, action, true);
}

bool BattleCommandMenu::IsPayable(const BattleUnit& unit, int category, int row, bool forGrey) const {
    // The fixed row is open whatever the gauges and conditions say, so a member has at least these
    // entries to fall back on.
    if (category == MenuCommandRows::kFixedRow) {
        return true;
    }
    const int cost = CostOf(unit, category, row);
    const int action = MenuCommandRows::EntryAt(_memberLists, category, row);
    // The text, not the number, marks an action that needs some points left. It counts solely with
    // forGrey, which the drawing passes as true and ConfirmMemberEntry as false.
    const bool needsPoints = StatusPagesController::Parts::CostText(action) == kNeedsPointsText;
    if (category == MenuCommandRows::kGearRow) {
        const int paying = unit._diesAtZeroHp ? unit.GetPointsA() : unit.GetPointsB();
        const bool allB = MenuCommandRows::IsAction197(_memberLists, category, row);
        // _conditionA closes the whole gear row. Otherwise the paying gauge must cover the cost:
        // 12 points against a cost of 15 is refused, 15 against 15 is accepted.
        return !unit._conditionA && (!allB || unit.GetPointsB() > 0) && paying >= cost &&
               !(forGrey && needsPoints && paying <= 0);
    }
    const bool allA = MenuCommandRows::IsAction13Or14(_memberLists, category, row);
    // In the other rows _conditionA spares the first entry, row 0, and closes those below it.
    // These rows are paid from the first gauge.
    return !(row > 0 && unit._conditionA) && (!allA || unit.GetPointsA() > 0) && unit.GetPointsA() >= cost &&
           !(forGrey && needsPoints && unit.GetPointsA() <= 0);
}

// ---- The walk over the members.

void BattleCommandMenu::LoadMember() {
    const BattleUnit& unit = Member();
    _memberLists = MenuCommandRows::BuildCommandRows(unit);
    _category = MenuSelectionHelper::GetInitialRow(unit, _memberLists);
    // The remembered column belongs to the category of the last command; if the member opens on
    // another category, the cursor starts at the top.
    _cursor = unit._commandValue2 == _category ? MenuSelectionHelper::GetRememberedColumn(unit, _memberLists) : 0;
    _topRow = MenuSelectionHelper::GetRememberedScroll(unit, _memberLists, _category, _cursor);
    _itemCount = static_cast<int>(At(_memberLists, _category).size());
    // The lists are built anew and may be shorter than the remembered place: cursor 5 in a list of
    // three becomes 2. For an empty list the upper bound is held at 0, since clamp needs a range
    // that is not reversed.
    _cursor = std::clamp(_cursor, 0, std::max(_itemCount - 1, 0));
}

// Begins the walk: the party's page is cleared away, the first selectable member is loaded, and
// the step forward follows. The page stack is emptied because CancelMember, not the stack, leads
// back from here.
void BattleCommandMenu::StartMembers() {
    ShowAll(false);
    _pageStack.clear();
    RemoveRows();
    RemoveTargets();
    _touchedRowName.clear();
    _selectedRowName.clear();
    _memberSlot = _helper.FindFirstSelectableMember();
    // Counts the members already passed, and so tells both whether the current one is the last and
    // whether back leads to another member or to the party's page.
    _membersDone = 0;
    _fixedFirstChosen = false;
    _pointsBChosen = false;
    _memberReady = false;
    // Must follow the choice of _memberSlot, since the lists and the remembered cursor are those
    // of the member in that slot.
    LoadMember();
    _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, false);
    _targetSide = kTargetNone;
    _statusOverlay.Reset();
    _page = Page::MemberStepIn;
}

void BattleCommandMenu::UpdateStepIn() {
    HideParts();
    // The list opens on the update after the pose has finished, so the input that ended the step
    // is not read by the member's page in the same update.
    if (_memberReady) {
        _page = Page::MemberCommand;
        return;
    }
    // The pose is asked for again on each update until it reports that it is done. Without a scene
    // player there is nothing to wait for, and the member is ready at once.
    _memberReady = _scenePlayer == nullptr || _scenePlayer->StepForwardPose(_memberSlot);
    if (_memberReady) {
        // A key that went down while the member stepped forward was meant for no list yet: held on, it would repeat
        // into this one and turn its pages.
        InputManager::ReleaseHeldButtons();
    }
}

void BattleCommandMenu::NextMember() {
    // The slot moves first, because LoadMember reads the member that stands in it. Clearing
    // _memberReady then makes this member step forward before its list opens.
    _memberSlot = _helper.FindNextSelectableMember(_memberSlot);
    ++_membersDone;
    LoadMember();
    _memberReady = false;
    _targetSide = kTargetNone;
    _page = Page::MemberStepIn;
}

void BattleCommandMenu::NextMemberWithoutTarget() {
    if (_scenePlayer != nullptr) {
        // Sends the member back with the two flags that ConfirmMemberEntry set; they have to be
        // handed over before the walk moves on to another slot.
        _scenePlayer->SetSlotState(_memberSlot, false, _fixedFirstChosen, _pointsBChosen);
    }
    // With three selectable members, counts 0 and 1 lead to the next member, and count 2 ends the
    // walk.
    if (_membersDone < _helper.CountSelectableMembers() - 1) {
        NextMember();
        return;
    }
    FinishAfterMembers();
}

// ---- A member's command page.

void BattleCommandMenu::UpdateMemberPage() {
    _itemCount = static_cast<int>(At(_memberLists, _category).size());
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuPageHighlight::kButtonName) {
        BattleAudio::PlayUiSound(BattleAudio::kBack);
        CancelMember();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton3) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        OpenStatusView(Page::MemberStatusView);
        return;
    }
    // A touch on a page button is used up there, and TouchRow is not asked. A touch that merely
    // moves the cursor falls through to the keys and the drawing.
    if (!RunPageButton(touched) && TouchRow(touched)) {
        ConfirmMemberEntry();
        return;
    }
    // The code is a set of bits, tested in order of rank: confirm wins over cancel, and both win
    // over turning the category or moving the cursor.
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code > 0) {
        if ((code & CommandCode::kConfirm) != 0) {
            ConfirmMemberEntry();
        } else if ((code & CommandCode::kCancel) != 0) {
            BattleAudio::PlayUiSound(BattleAudio::kBack);
            CancelMember();
        } else if ((code & CommandCode::kThird) != 0) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            OpenStatusView(Page::MemberStatusView);
        } else if ((code & (CommandCode::kLeft | CommandCode::kPreviousPage)) != 0) {
            ChangeMemberCategory(-1);
        } else if ((code & (CommandCode::kRight | CommandCode::kNextPage)) != 0) {
            ChangeMemberCategory(1);
        } else {
            MoveCursor(code);
        }
    }
    // Confirming, cancelling or opening the status view may have left this page. Drawing on would
    // put the list back over the page that follows.
    if (_page != Page::MemberCommand) {
        return;
    }
    // The names belong to visible places, not to entries: cursor 8 with top row 5 gives name 3.
    // The clamp keeps the index inside the six names.
    _selectedRowName = At(_parts->rowNames, std::clamp(_cursor - _topRow, 0, kVisibleRows - 1));
    DrawMemberList();
}

void BattleCommandMenu::ChangeMemberCategory(int step) {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    RemoveRows();
    if (step > 0) {
        MenuCommandRows::MoveRowDown(_category, _cursor, _topRow, _memberLists, MenuCommandRows::kSevenRows);
    } else {
        MenuCommandRows::MoveRowUp(_category, _cursor, _topRow, _memberLists, MenuCommandRows::kSevenRows);
    }
    // The length is that of the category now current, so it is read after the move.
    _itemCount = static_cast<int>(At(_memberLists, _category).size());
}

void BattleCommandMenu::ConfirmMemberEntry() {
    BattleUnit& unit = Member();
    const int action = MenuCommandRows::EntryAt(_memberLists, _category, _cursor);
    // An empty place is passed over without a sound or a change of page.
    if (action == MenuCommandRows::kEmpty) {
        return;
    }
    // Kept as a step of its own so that a refused entry leaves the member's earlier command
    // untouched. Cursor, category and top row are saved with the action because CancelTarget and
    // CancelMember reopen the list from them.
    const auto store = [&] {
        unit._commandActionId = action;
        unit._commandValue1 = _cursor;
        unit._commandValue2 = _category;
        unit._commandValue3 = slots::kNone;
        unit._commandValue4 = _topRow;
    };
    if (_category == MenuCommandRows::kFixedRow && _cursor == kPartyWideRow) {
        // While CharacterInactive is false the entry is refused with a notice. The page is pushed,
        // not set, so that the notice can return to this list.
        if (!GameState::CharacterInactive) {
            BattleAudio::PlayUiSound(BattleAudio::kRefuse);
            ShowAll(false);
            PushPage(Page::MemberNotice);
            return;
        }
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        store();
        _targetSide = kTargetNone;
        // Goes straight to the end of the round's input: members who have not been asked yet are
        // skipped.
        FinishAfterMembers();
        return;
    }
    if (!IsPayable(unit, _category, _cursor, false)) {
        BattleAudio::PlayUiSound(BattleAudio::kRefuse);
        return;
    }
    ShowAll(false);
    // Both flags must be set before TargetStep, which may send the member back at once and hand
    // them to the scene.
    _pointsBChosen = _category == MenuCommandRows::kGearRow;
    _fixedFirstChosen = _cursor == 0 && _category == MenuCommandRows::kFixedRow;
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    store();
    TargetStep(MenuSelectionHelper::GetActionTargetKind(action));
}

void BattleCommandMenu::TargetStep(int targetKind) {
    RemoveRows();
    _targetKind = targetKind;
    const bool aims = targetKind == kEnemyKind || targetKind == kEnemySideKind || targetKind == kAllyKind ||
                      targetKind == kLivingAllyKind;
    // A member at this condition level is not asked for an aim. Its command goes on without a new
    // _commandTarget being written here.
    if (aims && Member().GetConditionLevel() == ConditionLevel::MiddleC) {
        NextMemberWithoutTarget();
        return;
    }
    if (targetKind == kEnemyKind || targetKind == kEnemySideKind) {
        // StartTargets has to run before the page changes: it recognises a member's own aim by
        // _page still being MemberCommand, and picks the starting place by that.
        StartTargets(0, targetKind == kEnemyKind, targetKind);
        _page = Page::MemberTarget;
        return;
    }
    if (targetKind == kAllyKind || targetKind == kLivingAllyKind) {
        StartTargets(targetKind == kAllyKind ? 1 : 2, false, targetKind);
        _page = Page::MemberTarget;
        return;
    }
    RemoveTargets();
    // No target is asked for, yet the field is written, so that a target from an earlier command
    // does not stay with the new action.
    Member()._commandTarget = _targetSide == kTargetPosition ? _targetCursor + slots::kFirstEnemy : _targetCursor;
    NextMemberWithoutTarget();
}

void BattleCommandMenu::CancelMember() {
    RemoveRows();
    _memberReady = false;
    _fixedFirstChosen = false;
    _pointsBChosen = false;
    ShowAll(false);
    // Kept because _memberSlot may move to the previous member below, while the scene must still
    // be told about the one who is leaving.
    const int current = _memberSlot;
    if (_membersDone > 0) {
        _memberSlot = _helper.FindPreviousSelectableMember(current);
        --_membersDone;
        _targetCursor = 0;
        _targetCount = 0;
        _targetSide = kTargetNone;
        BattleUnit& previous = Member();
        // The previous member's action and target are erased, but its saved cursor, category and
        // top row stay, and the list reopens where the choice was made.
        previous._commandActionId = slots::kNone;
        previous._commandTarget = slots::kNone;
        _memberLists = MenuCommandRows::BuildCommandRows(previous);
        // LoadMember is not used here, as it would choose the opening category by its own rule.
        // The clamps keep an unset, negative value from becoming an index.
        _category = std::clamp(previous._commandValue2, 0, MenuCommandRows::kRowCount - 1);
        _cursor = std::max(previous._commandValue1, 0);
        _topRow = std::max(previous._commandValue4, 0);
        if (_scenePlayer != nullptr) {
            _scenePlayer->SetSlotState(current, true, false, false);
        }
        _page = Page::MemberStepIn;
        return;
    }
    // Back from the first member undoes the party's command as a whole: the member's command, the
    // party's choice, the handed-on records and the marks on the performers.
    BattleUnit& unit = Member();
    unit._commandActionId = slots::kNone;
    unit._commandTarget = slots::kNone;
    _selection = {-1, -1, -1};
    // A party action that was handed on before its members were asked is taken back with them.
    WithdrawRecords();
    if (_scenePlayer != nullptr) {
        _scenePlayer->SetSlotState(current, true, false, false);
    }
    ResetAffectedSlots();
    GameState::ReadyUnits.clear();
    GameMain::Preset().ClearAllyMarks();
    // Every member that the party's command had stepped forward or set aside stands ready for the party's page.
    if (_scenePlayer != nullptr) {
        _scenePlayer->ReadyAllies();
    }
    _memberLists.clear();
    BuildPartyLists();
    RestorePartyPosition();
    _pageStack.clear();
    _page = Page::PartyCommand;
}

std::string BattleCommandMenu::MemberEntryName(const BattleUnit& unit, int row) const {
    return StatusPagesController::Parts::MemberEntryName(unit, MenuPageTitle::GetUnitNameId(_memberSlot), _memberLists,
                                                         _category, row);
}

void BattleCommandMenu::DrawMemberList() {
    BattleUnit& unit = Member();
    // The scroll must settle first, because the rows, figures and touch areas below are all
    // counted from _topRow.
    KeepCursorVisible();
    SizeFrame();
    const bool fromPointsB = _category == MenuCommandRows::kGearRow && !unit._diesAtZeroHp;
    _parts->points.SetValues(fromPointsB ? unit.GetPointsB() : unit.GetPointsA(),
                             fromPointsB ? unit.GetMaxPointsB() : unit.GetMaxPointsA());
    _parts->listFrame.SetVisible(true);
    _parts->points.SetVisible(true);
    _parts->title.SetText(unit.GetDisplayName());
    _parts->title.SetVisible(true);
    _parts->helpBox.SetVisible(true);
    _parts->helpBox.SetTextFromTable(
        StatusPagesController::Parts::HelpCategory(unit, _category, _memberSlot),
        StatusPagesController::Parts::NamesakePage(unit, _memberLists, _category, _memberSlot));
    _parts->backButton.MoveToRow(0);
    _parts->backButton.SetVisible(true);
    ShowBarButtons(true, false);
    ShowPageButtons(true);
    const int cursorAction = MenuCommandRows::EntryAt(_memberLists, _category, _cursor);
    // Over an empty place the information line is not given a new text.
    if (cursorAction != MenuCommandRows::kEmpty) {
        _infoWindow.SetActionText(cursorAction);
    }
    DrawCommonParts(true);
    const int shown = std::min(_itemCount, kVisibleRows);
    _parts->touchAreas.AddListRows(_parts->rowNames, shown);
    const bool fixed = _category == MenuCommandRows::kFixedRow;
    // Every row's figure, right-aligned, so that the second texts of the page keep one size clear of the widest.
    std::array<std::string, kVisibleRows> figures;
    std::array<int, kVisibleRows> figureRights{};
    float figuresLeft = static_cast<float>(kCostRight);
    // A first pass only measures. Second texts end before the widest figure, which is not known
    // until every visible row has been looked at.
    for (int position = 0; position < shown && !fixed; ++position) {
        const int row = _topRow + position;
        const int action = MenuCommandRows::EntryAt(_memberLists, _category, row);
        if (action == MenuCommandRows::kEmpty) {
            continue;
        }
        // Before the basic row, a cost text of "0" is shown as it stands and at the nearer edge;
        // elsewhere the number comes from ShownCostOf.
        const bool plain =
            StatusPagesController::Parts::CostText(action) == kPlainCostText && _category < MenuCommandRows::kBasicRow;
        std::string& figure = At(figures, position);
        figure = plain ? std::string(kPlainCostText) : std::to_string(ShownCostOf(unit, _category, row));
        At(figureRights, position) = plain ? kPlainCostRight : kCostRight;
        // The smallest left edge wins: figures starting at 570, 548 and 561 give 548 for the whole
        // page.
        figuresLeft =
            std::min(figuresLeft, StatusPagesController::Parts::FigureLeft(figure, At(figureRights, position)));
    }
    for (int position = 0; position < shown; ++position) {
        const int row = _topRow + position;
        const int action = MenuCommandRows::EntryAt(_memberLists, _category, row);
        if (action == MenuCommandRows::kEmpty) {
            continue;
        }
        const int baseY = (fixed ? kFixedRowY : kFirstRowY) + 40 * position;
        const int nameY = fixed ? baseY + StatusPagesController::Parts::kRowTextDrop : baseY - 2;
        const bool grey = !IsPayable(unit, _category, row, true);
        DrawRowText(MemberEntryName(unit, row), kNameX, nameY, grey, false);
        if (fixed) {
            continue;
        }
        DrawSecondText(StatusPagesController::Parts::SecondText(action), nameY, figuresLeft, grey);
        DrawRowText(At(figures, position), At(figureRights, position), baseY, grey, true);
    }
    const int action = MenuCommandRows::EntryAt(_memberLists, _category, _cursor);
    if (action == MenuCommandRows::kEmpty) {
        return;
    }
    _cursorRowText = MemberEntryName(unit, _cursor);
    // Uses the same forGrey test as the rows, so that the row under the cursor does not look
    // available when its plain text is grey.
    AdvanceAndDrawCursorRow(IsPayable(unit, _category, _cursor, true));
}

// ---- The choice of a target.

bool BattleCommandMenu::IsTargetChoosable(int position) const {
    // Checked for every source of a position, since a touch or a step of the cursor may offer one
    // outside the field.
    if (position < 0 || position >= slots::kFieldPositions) {
        return false;
    }
    if (_targetSide == kTargetPosition) {
        // An aim at one enemy reaches only those who act this round, by keys and by touch alike.
        const std::vector<int> reach =
            _aimsOneEnemy ? MenuCursorSet::BuildPositionList(kEnemyKind) : std::vector<int>{};
        return StatusPagesController::Parts::IsEnemyTargetable(position) &&
               (!_aimsOneEnemy || std::ranges::find(reach, position) != reach.end());
    }
    const BattleUnit& ally = AllyAt(position);
    // The group side leaves out allies with _diesAtZeroHp; the plain ally side accepts them.
    return ally.IsSelectableTarget() && !(_targetSide == kTargetGroup && ally._diesAtZeroHp);
}

void BattleCommandMenu::StartTargets(int side, bool activeFirst, int targetKind) {
    // _targetSide and _aimsOneEnemy come first, because IsTargetChoosable reads both when the
    // starting place is tested below.
    _targetSide = side == 0 ? kTargetPosition : side == 1 ? kTargetSelfOrSide : kTargetGroup;
    _aimsOneEnemy = side == 0 && targetKind != kEnemySideKind;
    if (side == 0) {
        // A member's own aim starts from the first place; the party's keeps where the party last aimed.
        const int from = _page == Page::MemberCommand ? 0 : _targetCursor;
        _targetCursor = MenuSelectionHelper::GetMemberAtPosition(from, activeFirst);
    } else if (side == 1) {
        // A member's aim at an ally starts on the member itself, the party's on the first place.
        _targetCursor = _page == Page::MemberCommand ? _memberSlot : 0;
    } else {
        _targetCursor = MenuSelectionHelper::FindFirstSelectableLivingTarget();
    }
    using TargetSide = StatusPagesController::Parts::TargetSide;
    const TargetSide choice = side == 0   ? TargetSide::Enemies
                              : side == 1 ? TargetSide::Allies
                                          : TargetSide::LivingAllies;
    _parts->AddTargetAreas(choice, side == 0 && !_aimsOneEnemy, _scenePlayer, _targetCount);
    // The starting place may be empty or closed to this aim; the cursor then steps forward to a
    // place that can be chosen.
    if (!IsTargetChoosable(_targetCursor)) {
        _targetCursor = StatusPagesController::Parts::StepTargetCursor(
            _targetCursor, 1, [this](int position) { return IsTargetChoosable(position); });
    }
    _selectedRowName = At(_parts->targetNames, std::clamp(_targetCursor, 0, slots::kFieldPositions - 1));
    _confirmArmed = false;
}

void BattleCommandMenu::UpdateTargetPage() {
    HideParts();
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuPageHighlight::kButtonName) {
        CancelTarget();
        return;
    }
    const int position = _parts->TargetOfName(touched);
    if (position >= 0 && IsTargetChoosable(position)) {
        // The marked target's name is kept in _selectedRowName on each update, so one touch on it
        // confirms, while a touch on another target moves the cursor and needs a second touch.
        if (touched == _selectedRowName) {
            ConfirmTarget();
            return;
        }
        _targetCursor = position;
        _touchedRowName = touched;
        _selectedRowName = touched;
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code > 0) {
        if ((code & CommandCode::kConfirm) != 0) {
            ConfirmTarget();
            return;
        }
        if ((code & CommandCode::kCancel) != 0) {
            CancelTarget();
            return;
        }
        if ((code & CommandCode::kDirections) != 0) {
            const int before = _targetCursor;
            const int step = (code & (CommandCode::kUp | CommandCode::kLeft)) != 0 ? -1 : 1;
            const auto choosable = [this](int index) { return IsTargetChoosable(index); };
            // The enemies go by their places; the members by where they stand on the screen, top to bottom.
            _targetCursor = _targetSide == kTargetPosition
                                ? StatusPagesController::Parts::StepTargetCursor(_targetCursor, step, choosable)
                                : StatusPagesController::Parts::StepAllyOnScreen(_targetCursor, step, choosable);
            // A step that finds no other target leaves the cursor in place and makes no sound.
            if (_targetCursor != before) {
                BattleAudio::PlayUiSound(BattleAudio::kDecide);
            }
        }
    }
    _selectedRowName = At(_parts->targetNames, std::clamp(_targetCursor, 0, slots::kFieldPositions - 1));
    _parts->backButton.MoveToRow(1);
    _parts->backButton.SetVisible(true);
    _parts->backButton.Update();
    DrawTargetMarker();
}

void BattleCommandMenu::DrawTargetMarker() {
    // With no valid target under the cursor, the marker is not drawn and the pulse stands still.
    if (!IsTargetChoosable(_targetCursor)) {
        return;
    }
    StatusPagesController::Parts::AdvancePulse(_pulse, _pulseStep);
    if (_targetSide == kTargetPosition) {
        _parts->DrawEnemyMarker(_targetCursor, _cursorSet);
    } else {
        _parts->DrawAllyMarker(_targetCursor, _cursorSet);
    }
}

void BattleCommandMenu::ConfirmTarget() {
    // Enemy places are shifted by kFirstEnemy and ally places are not, so that the one number
    // stored as the target tells the side as well as the place.
    const int code = _targetSide == kTargetPosition ? _targetCursor + slots::kFirstEnemy : _targetCursor;
    switch (_page) {
        case Page::PartyCommandTarget:
            ConfirmPartyCommandTarget();
            return;
        case Page::PartyOrderTarget:
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            _pageStack.clear();
            // The standing order and the formation aim at enemies, so the shift is added without
            // asking for the side.
            _partyOrder._tacticTarget = _targetCursor + slots::kFirstEnemy;
            RestorePartyPosition();
            RemoveTargets();
            _page = Page::PartyCommand;
            return;
        case Page::PlanTarget:
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            _pageStack.clear();
            _selection._decisionTarget = _targetCursor + slots::kFirstEnemy;
            FinishWithRecords();
            return;
        default:
            break;
    }
    RemoveTargets();
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    _memberReady = false;
    Member()._commandTarget = code;
    if (_scenePlayer != nullptr) {
        _scenePlayer->SetSlotState(_memberSlot, false, false, false);
    }
    if (_membersDone < _helper.CountSelectableMembers() - 1) {
        _topRow = 0;
        _itemCount = 0;
        ShowAll(false);
        NextMember();
        return;
    }
    _targetSide = kTargetNone;
    FinishAfterMembers();
}

void BattleCommandMenu::CancelTarget() {
    BattleAudio::PlayUiSound(BattleAudio::kBack);
    RemoveTargets();
    switch (_page) {
        case Page::PartyCommandTarget:
        case Page::PlanTarget:
            // The performers must be put back by the way they were marked: a formation readies
            // them, a party action resets them, and an item leaves them as they are. The page is
            // tested before PopPage changes it.
            if (_page == Page::PlanTarget) {
                ReadyAffectedSlots();
            } else if (_selection._decisionKind != kSelectionItem) {
                ResetAffectedSlots();
            }
            PopPage();
            RestorePartyPosition();
            _page = Page::PartyCommand;
            _pageStack.clear();
            return;
        case Page::PartyOrderTarget: {
            PopPage();
            const ProgressRecord& progress = GameMain::Progress();
            _cursor = std::clamp(progress._menuCursor4, 0, kOrderCount - 1);
            // Seven orders in a window of six rows leave 0 and 1 as the possible top rows.
            _topRow = std::clamp(progress._menuCursor5, 0, kOrderCount - kVisibleRows);
            _itemCount = kOrderCount;
            KeepCursorVisible();
            return;
        }
        default:
            break;
    }
    _targetCursor = 0;
    _targetCount = 0;
    _targetSide = kTargetNone;
    BattleUnit& unit = Member();
    // The action is taken back, but the saved place remains and reopens the list on the same
    // entry. The member is still standing forward, so the page returns to MemberCommand without
    // another step.
    unit._commandActionId = slots::kNone;
    _cursor = std::max(unit._commandValue1, 0);
    _category = std::clamp(unit._commandValue2, 0, MenuCommandRows::kRowCount - 1);
    _topRow = std::max(unit._commandValue4, 0);
    ShowAll(false);
    _page = Page::MemberCommand;
}

}  // namespace ember
