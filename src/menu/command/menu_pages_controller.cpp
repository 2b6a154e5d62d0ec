/*
 * Runs the party's command pages as a state machine, from picking an entry through aiming to a
 * finished decision. Once `Open` has loaded the parts, `Begin` starts a round with fresh lists,
 * and `Update` then runs one state per frame: it handles input first and draws only if the state
 * is still the same. Lists share `_cursor` and `_firstRow`, which are saved in the progress record
 * before a list is left and read back on return. `Finish` files the command and order records with
 * the preset and calls the callback. Side views put the state they came from on `_stateStack`.
 */
#include "menu/command/menu_pages_controller.h"

#include <algorithm>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kRowPitch = 40;
constexpr int kFirstRowY = 128;
/// Names and their words stand 2 pixels above the row's line, where the cursor's pulsing name lies over them.
constexpr int kNameRise = 2;
constexpr int kNameX = 200;
constexpr int kCountRight = 580;
/// The cost's or the count's word, before the number.
constexpr int kSecondColumnX = 465;
constexpr float kNameScale = 0.9F;
constexpr float kCountScale = 0.8F;
constexpr int kFrameWidth = 450;
// Six rows of 40 and the margin of 20 make exactly 260, so the limit takes hold from the seventh
// row on.
constexpr int kFrameMostHeight = 260;
constexpr int kFrameMargin = 20;
/// What an entry aims at: one enemy, an enemy and its side, or an ally; any other kind needs no choice.
constexpr int kEnemyTargetKind = 0;
constexpr int kEnemySideTargetKind = 1;
constexpr int kAllyTargetKind = 3;
// These numbers are the places of the lists that `BuildPartyLists` returns, and `DrawCommandPage`
// also casts them to a `TitleKind`, so the three orders must agree.
constexpr int kActionPage = 0;
constexpr int kItemPage = 1;
constexpr int kSpecialPage = 2;
/// The ally who takes the party's command: always the first.
constexpr std::size_t kActingAlly = 0;
constexpr engine::Color32 kRowColor{255, 255, 255, 255};
/// An action that the party's points do not cover.
constexpr engine::Color32 kUnaffordableColor{128, 128, 128, 255};

BattleUnit& AllyAt(int index) {
    return GameMain::Preset().AllyParty.GetMember(index);
}

}  // namespace

MenuPagesController::MenuPagesController() : _parts(std::make_unique<StatusPagesController::Parts>()) {}

MenuPagesController::~MenuPagesController() {
    // Harmless after an explicit `Close`, which returns at once when nothing is open.
    Close();
}

bool MenuPagesController::IsActive() {
    if (GameState::TemporaryParty) {
        return false;
    }
    return GameMain::Progress().IsModeOne();
}

void MenuPagesController::Open() {
    if (!IsActive()) {
        return;
    }
    InputManager::RemoveFlaggedButtons();
    ListRegistry::ReloadIfEnabled();
    _parts->Load();
    _cursorSet.Load();
    _statusDisplay.Open();
    _titleWindow.Create();
    _helpLine.Create();
    _pageButtons.Load();
    _opened = true;
    _page = 0;
    _cursor = 0;
    _firstRow = 0;
    _targetCursor = 0;
    _pulseValue = 1.0F;
    _pulseStep = -0.1F;
    // Holds only until `Begin`, which replaces it with {-1, -1}.
    _orderRecord = {0, GameMain::Progress()._memberCount - 1};
    BuildCommandPages();
    MenuManager& menus = MenuManager::GetInstance();
    menus.ShowBattleCommandButtons();
    _helper.SetUpKeyGuide();
    _state = MenuPagesState::CommandList;
}

void MenuPagesController::SetFinishCallback(std::function<void()> callback) {
    _finishCallback = std::move(callback);
    // Going idle here means that `Update` only hides the parts until `Begin` opens the command
    // list. Set the callback after `Open`, which would otherwise put the state back to the list.
    _state = MenuPagesState::Idle;
}

void MenuPagesController::BeginIfActive() {
    if (IsActive() && _opened) {
        Begin();
    }
}

void MenuPagesController::Update() {
    if (IsActive() && _opened) {
        RunState();
    }
}

void MenuPagesController::CloseIfActive() {
    // Asks only for the mode; whether anything is open is checked by `Close` itself. Outside the
    // mode the parts stay loaded until `Close` is called directly or by the destructor.
    if (IsActive()) {
        Close();
    }
}

void MenuPagesController::Begin() {
    InputManager::ReleaseHeldButtons();
    _parts->RemoveAllButtons();
    _stateStack.clear();
    _commandRecord = {-1, -1, -1};
    _orderRecord = {-1, -1};
    _statusDisplay.Reset();
    _pageButtons.RestoreTouchAreas();
    // The lists are built anew for each round and must stand before `RestoreCursor`, which fits
    // the stored page, row and scroll to them.
    BuildCommandPages();
    RestoreCursor();
    _state = MenuPagesState::CommandList;
}

void MenuPagesController::Close() {
    if (!_opened) {
        return;
    }
    _parts->RemoveAllButtons();
    _titleWindow.Destroy();
    _helpLine.Release();
    _pageButtons.Release();
    _parts->Release();
    _cursorSet.Release();
    _statusDisplay.Close();
    MenuPagePanelSwitch::ResetItems();
    MenuManager::GetInstance().GetCommandPanel().SetBattleColumn(false);
    MenuManager::GetInstance().ClearInfoPanel();
    _pages.clear();
    _itemCounts.clear();
    _opened = false;
    _state = MenuPagesState::CommandList;
}

void MenuPagesController::BuildCommandPages() {
    _pages = BuildPartyLists(_itemCounts);
}

// `itemCounts` runs parallel to the item list: the count at an index belongs to the item at the
// same index, and the drawing relies on that. The action page starts with the mode's own entry, so
// it is never empty, and the special page holds exactly one command.
std::vector<std::vector<int>> MenuPagesController::BuildPartyLists(std::vector<int>& itemCounts) {
    std::vector<int> actions{MenuCommandRows::GetModeTextId()};
    for (const int plan : PlanAvailability::GetAvailablePlans()) {
        actions.push_back(plan);
    }
    itemCounts.clear();
    std::vector<int> items = MenuCommandRows::GetUsableItems(itemCounts);
    return {std::move(actions), std::move(items), {kSpecialCommand}};
}

void MenuPagesController::RestoreCursor() {
    ProgressRecord& progress = GameMain::Progress();
    if (progress._menuCursor1 == ProgressRecord::kNoCursor) {
        progress._menuCursor1 = 0;
        progress._menuCursor3 = 0;
    }
    _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, true);
    // The page has to be settled first, because the stored row and scroll are looked up for that
    // page.
    _page = MenuSelectionHelper::GetStoredRow(_pages);
    _cursor = MenuSelectionHelper::GetStoredColumn(_pages, _page);
    _firstRow = std::max(MenuSelectionHelper::GetStoredScroll(_pages, _page), 0);
    ClampScroll();
}

// Unlike `RestoreCursor`, this reads the progress fields directly and fits them to the lists at
// hand. It is the way back from aiming and from the status view.
void MenuPagesController::RestoreFromMemory(bool intoOrderList) {
    const ProgressRecord& progress = GameMain::Progress();
    _page = std::clamp(progress._menuCursor2, 0, kPageCount - 1);
    const int pageLength = _pages.empty() ? 0 : static_cast<int>(At(_pages, _page).size());
    // The order list takes the command list's memory into its own seven rows.
    const int length = intoOrderList ? kOrderRows : pageLength;
    _cursor = intoOrderList ? std::clamp(progress._menuCursor1, 0, kOrderRows - 1) : std::max(progress._menuCursor1, 0);
    // With 9 entries and 6 visible rows the first row is held to 0..3, so a stored 5 becomes 3.
    // The next step then fits it to the cursor: cursor 8 allows 3..8 and keeps 3, while cursor 1
    // allows 0..1 and makes it 1.
    _firstRow = std::clamp(progress._menuCursor3, 0, std::max(length - kVisibleRows, 0));
    // The cursor stays within the six rows that the first row shows.
    _firstRow = std::clamp(_firstRow, std::max(_cursor - (kVisibleRows - 1), 0), _cursor);
    // The page may hold fewer entries than when the cursor was stored; a cursor past its end goes
    // back to the top.
    if (_cursor >= pageLength) {
        _cursor = 0;
        _firstRow = 0;
    }
}

// `ConfirmCommand` calls this before it leaves the list, so that taking back the aim returns to
// the same row. The fields hold row, page and first visible row, in the order that
// `RestoreFromMemory` reads them.
void MenuPagesController::RememberCursor() const {
    ProgressRecord& progress = GameMain::Progress();
    progress._menuCursor1 = _cursor;
    progress._menuCursor2 = _page;
    progress._menuCursor3 = _firstRow;
}

void MenuPagesController::RunState() {
    switch (_state) {
        case MenuPagesState::CommandList:
            UpdateCommandList();
            // The update may have moved to another state and removed the row buttons. Drawing the
            // old list after that would add its touch rows again, so the frame of a change draws
            // no list.
            if (_state == MenuPagesState::CommandList) {
                DrawCommandPage();
            }
            break;
        case MenuPagesState::TargetSelect:
            UpdateTargetSelect();
            if (_state == MenuPagesState::TargetSelect) {
                DrawTargetMarker();
            }
            break;
        case MenuPagesState::OrderList:
            UpdateOrderList();
            if (_state == MenuPagesState::OrderList) {
                DrawOrderList();
            }
            break;
        case MenuPagesState::OrderTarget:
        case MenuPagesState::ModeTarget: {
            // Two states share this branch, so the one that was entered is kept to compare with
            // after the update.
            const MenuPagesState target = _state;
            UpdateTargetSelect();
            if (_state == target) {
                DrawTargetMarker();
            }
            break;
        }
        case MenuPagesState::ModeList:
            UpdateModeList();
            if (_state == MenuPagesState::ModeList) {
                DrawModeList();
            }
            break;
        case MenuPagesState::ModeWait:
            HideParts();
            UpdateModeWait();
            break;
        case MenuPagesState::JointWait:
            HideParts();
            UpdateJointWait();
            break;
        case MenuPagesState::Refused:
            UpdateRefused();
            break;
        case MenuPagesState::EnemyInfo:
            UpdateEnemyInfo();
            break;
        case MenuPagesState::LeaveConfirm:
            UpdateLeaveConfirm();
            break;
        case MenuPagesState::Leaving:
            _parts->UpdateLeaving(_helper);
            break;
        default:
            // Reached when idle, among others. It returns before the shared panels are stepped, so
            // from here they neither move nor draw.
            HideParts();
            return;
    }
    // The shared panels (the key guide, the command bar) are stepped and drawn after the state's parts.
    MenuManager::GetInstance().Update();
}

void MenuPagesController::UpdateCommandList() {
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuCommandPanel::kCommandButton3) {
        EnterEnemyInfo();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton4) {
        EnterOrderList();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton5) {
        EnterModeList();
        return;
    }
    if (touched == MenuPageButtons::kNextName || touched == MenuPageButtons::kPreviousName) {
        MovePage(touched == MenuPageButtons::kNextName ? 1 : -1);
        return;
    }
    if (touched == MenuPageButtons::kScrollName) {
        _helper.PlayCursorSound();
        ScrollDown();
        return;
    }
    // The name gives a row on the screen, and adding `_firstRow` gives the list index: touched row
    // 2 with first row 3 is entry 5. The first touch moves the cursor there, a touch on the
    // cursor's own row confirms, and rows past the end of a short page are ignored.
    const int touchedRow = _parts->RowOfName(touched);
    if (touchedRow >= 0 && _firstRow + touchedRow < static_cast<int>(At(_pages, _page).size())) {
        if (_firstRow + touchedRow == _cursor) {
            ConfirmCommand();
            return;
        }
        _cursor = _firstRow + touchedRow;
        _helper.PlayCursorSound();
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, false);
    if (code <= 0) {
        return;
    }
    // One action per frame: when a code carries several bits, the first match in this order wins,
    // with confirm before the views and directions last.
    if ((code & CommandCode::kConfirm) != 0) {
        ConfirmCommand();
    } else if ((code & CommandCode::kThird) != 0) {
        EnterEnemyInfo();
    } else if ((code & CommandCode::kFourth) != 0) {
        EnterOrderList();
    } else if ((code & CommandCode::kCancel) != 0) {
        EnterModeList();
    } else if ((code & (CommandCode::kLeft | CommandCode::kPreviousPage)) != 0) {
        MovePage(-1);
    } else if ((code & (CommandCode::kRight | CommandCode::kNextPage)) != 0) {
        MovePage(1);
    } else if ((code & CommandCode::kUp) != 0) {
        MoveCursor(-1);
    } else if ((code & CommandCode::kDown) != 0) {
        MoveCursor(1);
    }
}

void MenuPagesController::MovePage(int step) {
    // An empty page is passed over; the special page always offers its command. The cursor stays where it stood
    // while the list was not scrolled and the new page reaches it.
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    if (step > 0) {
        MenuCommandRows::MoveRowDown(_page, _cursor, _firstRow, _pages, MenuCommandRows::kThreeRows);
    } else {
        MenuCommandRows::MoveRowUp(_page, _cursor, _firstRow, _pages, MenuCommandRows::kThreeRows);
    }
}

void MenuPagesController::MoveCursor(int step) {
    const int length = static_cast<int>(At(_pages, _page).size());
    // One column: up from the first row wraps to the last, down from the last to the first.
    if (!MenuCursorSet::MoveGridCursor(_cursor, step < 0 ? CommandCode::kUp : CommandCode::kDown, 1, length)) {
        return;
    }
    ClampScroll();
    _helper.PlayCursorSound();
}

// The count follows `_state`, not an argument. `ClampScroll` and `ScrollDown` are built on it, so
// the state must already name the list whose cursor they are to fit.
int MenuPagesController::EntryCount() const {
    switch (_state) {
        case MenuPagesState::OrderList:
            return kOrderRows;
        case MenuPagesState::ModeList:
            return static_cast<int>(_modes.size());
        default:
            return HasIndex(_pages, _page) ? static_cast<int>(At(_pages, _page).size()) : 0;
    }
}

void MenuPagesController::ScrollDown() {
    const int count = EntryCount();
    if (count <= kVisibleRows) {
        return;
    }
    // With 8 entries and 6 visible rows the first row goes 0, 1, 2 and then back to 0, since 8 - 6
    // = 2 is the last one that still fills the page.
    _firstRow = count - kVisibleRows < _firstRow + 1 ? 0 : _firstRow + 1;
    if (_cursor < _firstRow) {
        _cursor = _firstRow;
    } else if (_cursor >= _firstRow + kVisibleRows) {
        if (_state == MenuPagesState::ModeList) {
            _cursor = 0;
            _firstRow = 0;
        } else {
            _cursor = _firstRow + kVisibleRows - 1;
        }
    }
}

void MenuPagesController::ShowPageButtons(bool pages) {
    _pageButtons.SetFirstTwoEnabled(pages);
    _pageButtons.SetThirdEnabled(EntryCount() > kVisibleRows);
    _pageButtons.Update();
}

void MenuPagesController::ClampScroll() {
    const int count = EntryCount();
    // First fits the scroll to the length, then to the cursor. With 8 entries the first row is at
    // most 2; cursor 7 with first row 0 moves it to 7 - 5 = 2, and cursor 1 with first row 2 moves
    // it to 1.
    _firstRow = count > kVisibleRows - 1 ? std::min(_firstRow, count - kVisibleRows) : 0;
    _firstRow = std::max(_firstRow, 0);
    if (_cursor < _firstRow) {
        _firstRow = _cursor;
    } else if (_cursor >= _firstRow + kVisibleRows) {
        _firstRow = _cursor - (kVisibleRows - 1);
    }
}

// The special page answers -1, which matches no target kind, so its command finishes without an
// aim. A missing item row counts as aimed at an ally, a missing action row as aimed at an enemy.
int MenuPagesController::TargetKindOfEntry(int entry) const {
    if (_page == kSpecialPage) {
        return -1;
    }
    if (_page == kItemPage) {
        const auto& items = ListRegistry::Lists().partyItems;
        return HasIndex(items, entry) ? At(items, entry).value : kAllyTargetKind;
    }
    return ActionTargetKind(entry);
}

int MenuPagesController::ActionTargetKind(int action) {
    const auto& actions = ListRegistry::Lists().partyActions;
    return HasIndex(actions, action) ? At(actions, action).id2 : kEnemyTargetKind;
}

// A row that does not exist costs 0.
int MenuPagesController::CostOfEntry(int entry) {
    const auto& actions = ListRegistry::Lists().partyActions;
    return HasIndex(actions, entry) ? At(actions, entry).id1 : 0;
}

void MenuPagesController::ConfirmCommand() {
    const int entry = At(At(_pages, _page), _cursor);
    if (_page == kSpecialPage && !GameState::CharacterInactive) {
        // The special command while this battle allows no leaving: the refusal stands until a key.
        _helper.PlaySe2();
        _parts->RemoveRowButtons();
        // Keeps the list's state so that `UpdateRefused` can go back to it. The cursor needs no
        // saving, since nothing moves it while the refusal stands.
        _stateStack.push_back(_state);
        _state = MenuPagesState::Refused;
        return;
    }
    // A cost equal to the points can still be paid: with 5 points, an action of cost 5 passes and
    // one of cost 6 is refused.
    const bool unaffordable = _page == kActionPage && GameState::SharedPoints < CostOfEntry(entry);
    if (entry == kEmptyEntry || unaffordable) {
        _helper.PlaySe2();
        return;
    }
    _helper.PlayCursorSound();
    RememberCursor();
    const int kind = _page == kItemPage      ? RoundDecision::kItem
                     : _page == kSpecialPage ? RoundDecision::kLeave
                                             : RoundDecision::kPlan;
    // The target stays -1 until `Finish` fills it in. The record has to be written before any of
    // the paths below, because `Finish` files it and `UpdateJointWait` reads the entry back from
    // it.
    _commandRecord = {kind, entry, -1};
    // Those who stepped forward for an earlier choice perform none of this one.
    GameState::ReadyUnits.clear();
    const int targetKind = TargetKindOfEntry(entry);
    // An entry for an ally asks for the ally at once, whoever performs it.
    if (targetKind == kAllyTargetKind) {
        StartTargetSelection(false, false, targetKind);
        return;
    }
    // Both ways through this block return, so the enemy aim further down is only for items. The
    // special command, with kind -1, falls through to the last line.
    if (_page == kActionPage) {
        // A party action whose members can perform it now has them step forward first. One that they cannot perform
        // asks for no aim: the battle would drop it.
        if (_helper.IsJointActionAvailable(GamePreset::JointActionEntry(entry))) {
            HideParts();
            _waitSteps = 0;
            _state = MenuPagesState::JointWait;
        } else {
            FinishWithoutTarget();
        }
        return;
    }
    if (targetKind == kEnemyTargetKind || targetKind == kEnemySideTargetKind) {
        // An entry that strikes an enemy and its side keeps the enemy last aimed at.
        StartTargetSelection(true, targetKind == kEnemyTargetKind, targetKind);
        return;
    }
    FinishWithoutTarget();
}

// `index` counts within one side, and `_targetsEnemies` says which. The range check comes first
// because `AllyAt` passes the index straight on to the party.
bool MenuPagesController::IsTargetChoosable(int index) const {
    if (index < 0 || index >= slots::kFieldPositions) {
        return false;
    }
    if (_targetsEnemies) {
        return StatusPagesController::Parts::IsEnemyTargetable(index);
    }
    return AllyAt(index).IsSelectableTarget();
}

bool MenuPagesController::IsTargetTouchable(int index) const {
    if (!IsTargetChoosable(index)) {
        return false;
    }
    // A finger reaches the enemies that the keys reach: for an action on one enemy, only those who act.
    const std::vector<int> reach = _targetsEnemies ? MenuCursorSet::BuildPositionList(_targetKind) : std::vector<int>{};
    return !_targetsEnemies || std::ranges::find(reach, index) != reach.end();
}

void MenuPagesController::StartTargetSelection(bool enemies, bool activeFirst, int targetKind) {
    _parts->RemoveRowButtons();
    // The bar's and the list's buttons take no touch while a target is chosen, and would stand over the enemies.
    ShowBarButtons(false, false);
    _pageButtons.SetAllEnabled(false);
    // Side and kind must be set before the first `IsTargetChoosable`, which reads the side to know
    // whom the index means.
    _targetsEnemies = enemies;
    _targetKind = targetKind;
    _targetCursor = enemies ? MenuSelectionHelper::GetMemberAtPosition(_targetCursor, activeFirst) : 0;
    // If the starting place cannot be chosen, one step looks for another that can. If that fails
    // too, the command is filed with target -1 instead of waiting for an aim that cannot be made.
    if (!IsTargetChoosable(_targetCursor)) {
        MoveTargetCursor(1);
    }
    if (!IsTargetChoosable(_targetCursor)) {
        Finish(-1);
        return;
    }
    int count = 0;
    _parts->AddTargetAreas(
        enemies ? StatusPagesController::Parts::TargetSide::Enemies : StatusPagesController::Parts::TargetSide::Allies,
        enemies && targetKind == kEnemySideTargetKind, _scenePlayer, count);
    _state = MenuPagesState::TargetSelect;
}

void MenuPagesController::MoveTargetCursor(int step) {
    _targetCursor = StatusPagesController::Parts::StepTargetCursor(
        _targetCursor, step, [this](int index) { return IsTargetChoosable(index); });
}

void MenuPagesController::UpdateTargetSelect() {
    // Only the order's target has its own ways to confirm and to go back. A mode's target takes
    // the same paths as a plain command's.
    const bool forOrder = _state == MenuPagesState::OrderTarget;
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuPageHighlight::kButtonName) {
        if (forOrder) {
            BackFromOrderTarget();
        } else {
            BackFromTarget();
        }
        return;
    }
    const int touchedTarget = _parts->TargetOfName(touched);
    if (touchedTarget >= 0 && IsTargetTouchable(touchedTarget)) {
        // The first touch aims and a second one on the same target confirms, as with the rows of
        // the list.
        if (touchedTarget == _targetCursor) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            if (forOrder) {
                ConfirmOrderTarget();
            } else {
                // One number has to cover both sides, so enemies are moved up: enemy position 2 is
                // filed as `slots::kFirstEnemy` + 2, ally 2 simply as 2.
                Finish(_targetsEnemies ? _targetCursor + slots::kFirstEnemy : _targetCursor);
            }
            return;
        }
        _targetCursor = touchedTarget;
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code <= 0) {
        return;
    }
    if ((code & CommandCode::kConfirm) != 0) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        if (forOrder) {
            ConfirmOrderTarget();
        } else {
            Finish(_targetsEnemies ? _targetCursor + slots::kFirstEnemy : _targetCursor);
        }
    } else if ((code & CommandCode::kCancel) != 0) {
        if (forOrder) {
            BackFromOrderTarget();
        } else {
            BackFromTarget();
        }
    } else if ((code & CommandCode::kDirections) != 0) {
        // Up and right go to the previous target, down and left to the next.
        const int before = _targetCursor;
        // All direction bits go in together. Two directions pressed at once match none of the
        // cases there, and the target stays.
        _cursorSet.MoveTargetCursor(_targetCursor, code & CommandCode::kDirections, true, _targetKind);
        // The result of the call is no guide here, because it is true even when a lone target
        // leads back to itself. The comparison keeps the sound for real moves.
        if (_targetCursor != before) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
        }
    }
}

void MenuPagesController::BackFromTarget() {
    _parts->RemoveTargetButtons();
    // A party action's and a formation's members stepped forward; an item's did not.
    if (_state == MenuPagesState::ModeTarget || _commandRecord._decisionKind != RoundDecision::kItem) {
        ResetParticipants(_state == MenuPagesState::ModeTarget);
    }
    _commandRecord = {-1, -1, -1};
    // `ConfirmCommand` saved the row before the aim began, so the list reopens where the player
    // left it.
    RestoreFromMemory();
    _state = MenuPagesState::CommandList;
    BattleAudio::PlayUiSound(BattleAudio::kBack);
}

void MenuPagesController::Finish(int target) {
    _parts->RemoveAllButtons();
    _commandRecord._decisionTarget = target;
    GamePreset& preset = GameMain::Preset();
    // Each finish adds one decision and one tactic, so the two lists grow in step. The order
    // record goes along even when no order was given, as {-1, -1}.
    preset._roundDecisions.push_back(_commandRecord);
    preset._roundTactics.push_back(_orderRecord);
    HideParts();
    // The state turns idle before the callback runs. If the callback starts a new round through
    // `Begin`, the state set there stands and is not overwritten on return.
    _state = MenuPagesState::Idle;
    if (_finishCallback) {
        _finishCallback();
    }
}

void MenuPagesController::FinishWithoutTarget() {
    // The next aim at an enemy starts from position 0 again, not from the enemy last aimed at.
    _targetCursor = 0;
    Finish(-1);
}

std::string MenuPagesController::SecondColumnLabel(int entry) const {
    const NamedTableRows& lists = ListRegistry::Lists();
    if (_page == kItemPage && HasIndex(lists.partyItems, entry)) {
        return IsEnglish() ? At(lists.partyItems, entry).fixedText2 : At(lists.partyItems, entry).fixedText1;
    }
    if (_page == kActionPage && HasIndex(lists.partyActions, entry)) {
        return IsEnglish() ? At(lists.partyActions, entry).fixedText2 : At(lists.partyActions, entry).fixedText1;
    }
    return {};
}

// An item or party action without a row in its own table falls through to the actions table, and
// if that has no such row either, the bare number is shown. The result is never empty for want of
// a row.
std::string MenuPagesController::EntryName(int entry) const {
    if (_page == kItemPage) {
        const auto& items = ListRegistry::Lists().partyItems;
        if (HasIndex(items, entry)) {
            return IsEnglish() ? At(items, entry).name1 : At(items, entry).name0;
        }
    }
    if (_page == kActionPage) {
        const auto& partyActions = ListRegistry::Lists().partyActions;
        if (HasIndex(partyActions, entry)) {
            return IsEnglish() ? At(partyActions, entry).col2 : At(partyActions, entry).col1;
        }
    }
    // The special command is a row of the actions table.
    const auto& actions = ListRegistry::Lists().actions;
    if (HasIndex(actions, entry)) {
        return IsEnglish() ? At(actions, entry).name1 : At(actions, entry).name0;
    }
    return std::to_string(entry);
}

// Waiting states and side views call this in each frame, which is safe because the list's draw
// method switches on what it needs every time it runs.
void MenuPagesController::HideParts() {
    _parts->listFrame.SetVisible(false);
    _parts->points.SetVisible(false);
    _parts->title.SetVisible(false);
    _parts->HideBack();
    _parts->captionWindow.SetVisible(false);
    _titleWindow.SetVisible(false);
    _helpLine.SetVisible(false);
    _pageButtons.SetAllEnabled(false);
    ShowBarButtons(false, false);
}

const std::string& MenuPagesController::GetTitleText() const {
    return _titleWindow.GetText();
}

bool MenuPagesController::IsTitleShown() const {
    return _titleWindow.IsVisible();
}

void MenuPagesController::DrawTitleAndHelp(bool showTitle) {
    _titleWindow.SetVisible(showTitle);
    _helpLine.SetVisible(true);
    _titleWindow.Draw(true);
    _helpLine.Draw();
}

void MenuPagesController::ShowBarButtons(bool status, bool lists) {
    MenuManager& menus = MenuManager::GetInstance();
    menus.SetPanelState(kStatusButton, status);
    menus.SetPanelState(kOrdersButton, lists);
    menus.SetPanelState(kModesButton, lists);
}

void MenuPagesController::UpdateRefused() {
    HideParts();
    // It reads no touch: only a key or a button ends it.
    if (InputManager::GetNewlyPressedButtons() > 0) {
        _parts->ShowRefusal(false);
        PopState();
        return;
    }
    _parts->ShowRefusal(true);
    _parts->DrawRefusal();
}

void MenuPagesController::UpdateJointWait() {
    if (!StepParticipants()) {
        return;
    }
    const int kind = TargetKindOfEntry(_commandRecord._decisionId);
    // Some party actions strike without an aim, yet their members still step forward first, so
    // this is decided only once they have arrived.
    if (kind != kEnemyTargetKind && kind != kEnemySideTargetKind) {
        FinishWithoutTarget();
        return;
    }
    // Here the search always starts with the acting enemies, also for an action that strikes a
    // side, whereas an item for a side does not ask for that.
    StartTargetSelection(true, true, kind);
}

void MenuPagesController::DrawCommandPage() {
    const std::vector<int>& page = At(_pages, _page);
    const int length = static_cast<int>(page.size());
    const int shown = std::min(length, kVisibleRows);
    // Three rows give 40 * 3 + 20 = 140. Nine would give 380 and are held to 260, the height of
    // the six rows shown.
    _parts->listFrame.SetSize(kFrameWidth, std::min(kRowPitch * length + kFrameMargin, kFrameMostHeight));
    _parts->listFrame.SetVisible(true);
    _parts->points.SetValues(GameState::SharedPoints, GameState::SharedPointsMax);
    _parts->points.SetVisible(true);
    _parts->title.SetDefaultText();
    _parts->title.SetVisible(true);
    // Back from the first page opens the formations, by key; there is no button for it.
    _parts->HideBack();
    ShowBarButtons(true, true);
    // The rows below read `_firstRow` + position for each of the `shown` rows, which stays within
    // the page only once the scroll has been fitted to its length.
    ClampScroll();
    _parts->listFrame.Draw();
    _parts->points.Draw();
    _parts->title.Draw();
    ShowPageButtons(true);
    using Kind = MenuHelpLine::Kind;
    _titleWindow.SetTitleKind(static_cast<TitleKind>(_page));
    if (_page == kSpecialPage) {
        _helpLine.SetTextOf(Kind::Special, _cursor);
    } else if (HasIndex(page, _cursor)) {
        _helpLine.SetTextOf(_page == kItemPage ? Kind::PartyItem : Kind::PartyAction, At(page, _cursor));
    }
    DrawTitleAndHelp(true);
    _parts->touchAreas.AddListRows(_parts->rowNames, shown);
    // Only for the action and item pages: the special page has no counts, so both loops check the
    // page before they ask for a figure.
    const auto figureAt = [&](int position) {
        return std::to_string(_page == kActionPage ? CostOfEntry(At(page, _firstRow + position))
                                                   : At(_itemCounts, _firstRow + position));
    };
    // The captions of the page keep one size clear of its widest figure.
    float figuresLeft = static_cast<float>(kCountRight);
    // A first pass over the visible rows finds how far left the widest figure reaches. The second
    // pass scales the captions against that one edge, which is why the two loops cannot be merged.
    for (int position = 0; position < shown && (_page == kActionPage || _page == kItemPage); ++position) {
        if (At(page, _firstRow + position) != kEmptyEntry) {
            figuresLeft =
                std::min(figuresLeft, StatusPagesController::Parts::FigureLeft(figureAt(position), kCountRight));
        }
    }
    for (int position = 0; position < shown; ++position) {
        const int entry = At(page, _firstRow + position);
        if (entry == kEmptyEntry) {
            continue;
        }
        const int y = kFirstRowY + kRowPitch * position;
        const int cost = _page == kActionPage ? CostOfEntry(entry) : 0;
        // The cost is 0 outside the action page, so items and the special command keep the normal
        // color. Only the name dims; the caption and the figure stay white.
        const engine::Color32 color = GameState::SharedPoints < cost ? kUnaffordableColor : kRowColor;
        ScreenManager::DrawText(EntryName(entry), kNameX, y - kNameRise, color, TextFlags::kAppend, TextAlign::Left,
                                kNameScale, TextAnchor::Middle);
        if (const std::string label = SecondColumnLabel(entry); !label.empty()) {
            ScreenManager::DrawText(label, kSecondColumnX, y - kNameRise, kRowColor, TextFlags::kAppend,
                                    TextAlign::Left, StatusPagesController::Parts::SecondTextScale(label, figuresLeft),
                                    TextAnchor::Middle);
        }
        if (_page == kActionPage || _page == kItemPage) {
            ScreenManager::DrawText(figureAt(position), kCountRight, y, kRowColor, TextFlags::kAppend, TextAlign::Right,
                                    kCountScale, TextAnchor::Middle);
        }
    }
    // An action beyond the party's points pulses at half the brightness.
    const bool dim = _page == kActionPage && GameState::SharedPoints < CostOfEntry(At(page, _cursor));
    // Drawn after the rows, so that the pulsing name lies over the plain one of the same row.
    DrawCursorName(EntryName(At(page, _cursor)), !dim);
}

void MenuPagesController::DrawCursorName(std::string_view name, bool usable) {
    // Without the acting ally the name neither shows nor pulses; the row's marker still stands.
    const bool acting = GameMain::Preset().AllyUnits.at(kActingAlly) != nullptr;
    if (acting) {
        StatusPagesController::Parts::AdvancePulse(_pulseValue, _pulseStep);
    }
    _parts->DrawCursorName(acting ? name : std::string_view{}, _cursor - _firstRow, _pulseValue, usable, _cursorSet);
}

void MenuPagesController::DrawTargetMarker() {
    // The back button stands beside the help line, so that a touch alone can take back the aim.
    _parts->backButton.MoveToRow(1);
    _parts->backButton.SetVisible(true);
    _parts->backButton.Update();
    // A target that can no longer be chosen loses its marker for this frame, while the back button
    // stays usable.
    if (!IsTargetChoosable(_targetCursor)) {
        return;
    }
    if (_targetsEnemies) {
        _parts->DrawEnemyMarker(_targetCursor, _cursorSet);
    } else {
        _parts->DrawAllyMarker(_targetCursor, _cursorSet);
    }
}

void MenuPagesController::DrawStatusOverlay() {
    if (!IsActive() || !_opened || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusDisplay.Draw();
}

void MenuPagesController::RefreshStatusGauges() {
    if (!IsActive() || !_opened || GameState::EnemyInfoSuppressed) {
        return;
    }
    _statusDisplay.RefreshGauges();
}

void MenuPagesController::EnterEnemyInfo() {
    RefreshStatusGauges();
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    // The view offers to give the battle up: the key guide names its key.
    _helper.SetGuideSlot2Visible(true);
    // The view can be opened from more than one list, so the state it came from is kept for the
    // way back.
    _stateStack.push_back(_state);
    _state = MenuPagesState::EnemyInfo;
}

void MenuPagesController::UpdateEnemyInfo() {
    switch (_parts->UpdateStatusView(_helper, _statusDisplay)) {
        case StatusPagesController::Parts::LeaveAnswer::Back:
            BattleAudio::PlayUiSound(BattleAudio::kBack);
            _helper.SetGuideSlot2Visible(false);
            _statusDisplay.Reset();
            // The state must be popped first, because the restoring call chooses the stored cursor
            // by the list that is open again.
            PopState();
            RestoreListLeftForEnemyInfo();
            return;
        case StatusPagesController::Parts::LeaveAnswer::Ask:
            _helper.SetGuideSlot2Visible(false);
            // The question opens with the menus' cursor sound.
            _helper.PlayCursorSound();
            _parts->OpenLeaveQuestion(_choiceCursor);
            // The stack now holds the list and, above it, this view. Declining the question pops
            // once and lands here again, and only going back from here returns to the list.
            _stateStack.push_back(_state);
            _state = MenuPagesState::LeaveConfirm;
            return;
        default:
            break;
    }
    HideParts();
    _parts->DrawStatusView(_statusDisplay);
}

void MenuPagesController::RestoreListLeftForEnemyInfo() {
    // The orders and the formations come back where they kept their own cursors; the command list as its memory
    // holds it.
    const ProgressRecord& progress = GameMain::Progress();
    if (_state == MenuPagesState::OrderList) {
        _cursor = std::clamp(progress._menuCursor4, 0, kOrderRows - 1);
        _firstRow = progress._menuCursor5;
    } else if (_state == MenuPagesState::ModeList) {
        // With no modes the upper bound would be -1, below the lower one, which `std::clamp` does
        // not allow; the inner maximum keeps it at 0.
        _cursor = std::clamp(progress._menuCursor6, 0, std::max(static_cast<int>(_modes.size()) - 1, 0));
        _firstRow = progress._menuCursor7;
    } else {
        RestoreFromMemory();
        return;
    }
    // The first rows above are taken as stored, without a check. This call fits them to the list's
    // present length and to the cursor.
    ClampScroll();
}

void MenuPagesController::UpdateLeaveConfirm() {
    HideParts();
    switch (_parts->UpdateLeaveQuestion(_choiceCursor, _helper, true)) {
        case StatusPagesController::Parts::LeaveAnswer::Back:
        case StatusPagesController::Parts::LeaveAnswer::Stay:
            // Puts back the hint that was hidden when the question opened, since the status view
            // is on the screen again.
            _helper.SetGuideSlot2Visible(true);
            PopState();
            break;
        case StatusPagesController::Parts::LeaveAnswer::Leave:
            _parts->StartLeaving(_helper);
            // Nothing is popped here: from now on each frame only carries the leaving forward and
            // takes no more commands.
            _state = MenuPagesState::Leaving;
            break;
        default:
            break;
    }
}

void MenuPagesController::PopState() {
    // An empty stack leads to the command list, so a pop without a matching push still ends in a
    // state that takes input.
    if (_stateStack.empty()) {
        _state = MenuPagesState::CommandList;
        return;
    }
    _state = _stateStack.back();
    _stateStack.pop_back();
}

}  // namespace ember
