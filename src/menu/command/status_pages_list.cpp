// The list page of the battle's command menu: the rows of one ally, their costs, and the choice of an entry.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/parse.h"
#include "data/battle/game_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/command/menu_cursor_set.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kVisibleRows = 6;
// A row at position p lies at 128 + 40 * p, so the six visible rows run from 128 to 328.
// DrawCursorName uses the same pitch to lie over them.
constexpr int kRowPitch = 40;
constexpr int kFirstRowY = 128;
constexpr int kFixedRowY = 120;
constexpr int kNameX = 200;
constexpr int kSecondTextX = 465;
constexpr int kCostRight = 593;
constexpr int kPlainCostRight = 573;
constexpr float kNameScale = 0.9F;
constexpr float kCostScale = 0.8F;
/// What a row's second column keeps clear before the figure beside it: more than the space between two words, so
/// that the two read apart.
constexpr float kFigureGap = 12.0F;
constexpr int kFrameWidth = 450;
// Exactly six rows and the margin: 40 * 6 + 20 = 260. A change to the row count or the pitch has
// to change this as well.
constexpr int kFrameMostHeight = 260;
constexpr int kFrameMargin = 20;
/// The cost text of an action that shows it as it stands, and that of one that needs some points left.
constexpr std::string_view kPlainCostText = "0";
constexpr std::string_view kZeroPointsText = "255";
constexpr engine::Color32 kUsableColor{255, 255, 255, 255};
constexpr engine::Color32 kGreyColor{128, 128, 128, 255};
/// The member whose first art is named by a message of its own, and that message.
constexpr int kOwnArtNameId = 29;
constexpr int kOwnArtMessage = 262;
/// The action that uses the item in a hand, named after its row's category.
constexpr int kHandItemAction = 8;

// The action id is the index into the table. An id outside it gives null, which the callers turn
// into a cost of 0, an empty text or the plain cost text.
const CodedTextRow* ActionRow(int actionId) {
    const auto& actions = ListRegistry::Lists().actions;
    return HasIndex(actions, actionId) ? &At(actions, actionId) : nullptr;
}

/// The far end of the chosen entry's pulse.
constexpr engine::Color32 kLampGlow{255, 199, 92, 255};

// Level 1 gives from and level 0 gives to; levels outside that range are clamped. From 255 to 92
// at level 0.5 is 255 - 163 * 0.5 = 173.5, rounded to 174. The difference is taken in float, so a
// channel can fall as well as rise.
std::uint8_t Towards(std::uint8_t from, std::uint8_t to, float level) {
    const float amount = 1.0F - std::clamp(level, 0.0F, 1.0F);
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * amount));
}

}  // namespace

// An unknown action costs nothing, and a negative cost from the unit is raised to 0, so callers
// can compare the result with the points without a sign check.
int StatusPagesController::Parts::UnitCost(const BattleUnit& unit, int actionId, bool pointsB) {
    const CodedTextRow* row = ActionRow(actionId);
    if (row == nullptr) {
        return 0;
    }
    return std::max(pointsB ? unit.GetActionCostB(row->id) : unit.GetActionCostA(row->id), 0);
}

std::string StatusPagesController::Parts::ActionName(int actionId) {
    const CodedTextRow* row = ActionRow(actionId);
    if (row == nullptr) {
        return {};
    }
    return IsEnglish() ? row->name1 : row->name0;
}

std::string StatusPagesController::Parts::SecondText(int actionId) {
    const CodedTextRow* row = ActionRow(actionId);
    if (row == nullptr) {
        return {};
    }
    return IsEnglish() ? row->fixedText2 : row->fixedText1;
}

// Tries the special names first and falls back to the action's own name. A missing slot table or a
// category outside the list therefore still yields a name through ActionName.
std::string StatusPagesController::Parts::MemberEntryName(const BattleUnit& unit, int nameId, const CommandRowSet& rows,
                                                          int row, int column) {
    const int action = MenuCommandRows::EntryAt(rows, row, column);
    // Rows below kSlotCount double as slot numbers, which is why the row can be passed straight to
    // GetEntryId.
    if (action == kHandItemAction && row < UnitSlotTable::kSlotCount && unit._slotTable) {
        const auto& categories = ListRegistry::Lists().categories;
        const int category = unit._slotTable->GetEntryId(row);
        if (HasIndex(categories, category)) {
            const CatalogRow& named = At(categories, category);
            return IsEnglish() ? named.name1 : named.name0;
        }
    }
    if (row == MenuCommandRows::kBasicRow && column == 0 && nameId == kOwnArtNameId) {
        return MessageTable::GetText(MessageCategory::Skill, kOwnArtMessage);
    }
    return ActionName(action);
}

// The view points into the table's row and is not a copy. An unknown action reads as plain "0", so
// it is never taken for one that needs points left.
std::string_view StatusPagesController::Parts::CostText(int actionId) {
    const CodedTextRow* row = ActionRow(actionId);
    return row != nullptr ? std::string_view(row->code) : kPlainCostText;
}

// Keeps the normal scale when the text fits before the figures and otherwise shrinks it to fill
// the room exactly. With figuresLeft 573 the room is 573 - 12 - 465 = 96: a text 100 wide takes 90
// and keeps 0.9, one 120 wide gets 96 / 120 = 0.8.
float StatusPagesController::Parts::SecondTextScale(std::string_view text, float figuresLeft) {
    const float room = figuresLeft - kFigureGap - static_cast<float>(kSecondTextX);
    const auto width = static_cast<float>(ScreenManager::MeasureTextTight(text));
    return width * kNameScale <= room ? kNameScale : std::max(room, 0.0F) / width;
}

// Left edge of a right-aligned figure at the scale DrawRows uses for it: a text 25 wide ending at
// 593 starts at 593 - 25 * 0.8 = 573.
float StatusPagesController::Parts::FigureLeft(std::string_view figure, int right) {
    return static_cast<float>(right) - static_cast<float>(ScreenManager::MeasureTextTight(figure)) * kCostScale;
}

// Slot rows take the category of what the slot holds, or -1 without a slot table. The rows after
// them take fixed categories in order: the first gets 257, the second 258, the third 256 and any
// later one -1.
int StatusPagesController::Parts::HelpCategory(const BattleUnit& unit, int row, int memberIndex) {
    constexpr std::array<int, 3> kRowCategories{257, 258, 256};
    constexpr int kSpellCategoryA = 11;
    constexpr int kSpellCategoryB = 12;
    constexpr int kSpellCasterName = 4;
    constexpr int kCasterCategory = 22;
    if (row >= UnitSlotTable::kSlotCount) {
        const int fixed = row - UnitSlotTable::kSlotCount;
        return fixed < std::ssize(kRowCategories) ? At(kRowCategories, fixed) : -1;
    }
    const int category = unit._slotTable ? unit._slotTable->GetEntryId(row) : -1;
    // Both categories become the same one for this member, so NamesakePage, which compares the
    // results of this method, counts two such pages as namesakes.
    if (MenuPageTitle::GetUnitNameId(memberIndex) == kSpellCasterName &&
        (category == kSpellCategoryA || category == kSpellCategoryB)) {
        return kCasterCategory;
    }
    return category;
}

// Gives a page its number among the slot pages of the same category, counted from 1, or 0 when it
// needs none. With categories 5, 7, 5 the first page gets 1, the third gets 2, and the middle one
// gets 0 because it stands alone.
int StatusPagesController::Parts::NamesakePage(const BattleUnit& unit, const CommandRowSet& rows, int row,
                                               int memberIndex) {
    if (row < 0 || row >= UnitSlotTable::kSlotCount) {
        return 0;
    }
    const int category = HelpCategory(unit, row, memberIndex);
    if (category < 0) {
        return 0;
    }
    int namesakes = 0;
    int place = 0;
    for (int page = 0; page < UnitSlotTable::kSlotCount; ++page) {
        // A page without entries, or whose first entry is kEmpty, is not counted, so the numbers
        // have no gaps. If the asked row is itself such a page, its place stays 0.
        const bool shown =
            HasIndex(rows, page) && !At(rows, page).empty() && At(rows, page).front() != MenuCommandRows::kEmpty;
        if (shown && HelpCategory(unit, page, memberIndex) == category) {
            ++namesakes;
            // Takes the count as it stands when the loop passes the asked row; later namesakes
            // raise the total but not the place.
            place = page == row ? namesakes : place;
        }
    }
    return namesakes > 1 ? place : 0;
}

// The messages start one above the modes: mode 0 reads message 1.
std::string StatusPagesController::Parts::ModeName(int mode) {
    return MessageTable::GetText(MessageCategory::Formation, mode + 1);
}

// Touch is handled before keys, and either can take the page out of the list state, so the state
// is checked again after each.
void StatusPagesController::UpdateCommandList() {
    const std::string touched(InputManager::GetTouchedButtonName(0));
    HandleListTouch(touched);
    // A touch may just have opened another view or a target choice; reading the keys now would let
    // the same step act on a list that is no longer active.
    if (_state != StatusPagesState::CommandList) {
        return;
    }
    HandleListCode(_helper.ReadMenuInput(touched, _parts->backButton, true));
    // Keeps the remembered name in step with a cursor moved by keys, so one touch on the row under
    // the cursor confirms it. With the cursor on entry 7 and entry 2 at the top, that is the name
    // at position 5.
    if (_state == StatusPagesState::CommandList && HasIndex(_parts->rowNames, _cursorColumn - _firstVisible)) {
        _cursorRowName = At(_parts->rowNames, _cursorColumn - _firstVisible);
    }
}

// The buttons around the list are tested first and answer in any input mode; the rows themselves
// need kInputNormal.
void StatusPagesController::HandleListTouch(std::string_view touched) {
    if (touched.empty()) {
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton3) {
        _choiceCursor = Parts::kLeaveNo;
        OpenEnemyInfo();
        return;
    }
    if (touched == MenuPageHighlight::kButtonName) {
        BackToPreviousMember();
        return;
    }
    if (touched == MenuPageButtons::kNextName) {
        NextRow();
        return;
    }
    if (touched == MenuPageButtons::kPreviousName) {
        PreviousRow();
        return;
    }
    if (touched == MenuPageButtons::kScrollName) {
        ScrollDown();
        return;
    }
    if (_inputMode != kInputNormal) {
        return;
    }
    const int position = _parts->RowOfName(touched);
    // Touch names stand for places on the page, not for entries: with three entries, positions 3
    // to 5 have nothing behind them and are ignored.
    if (position < 0 || position >= std::min(_entryCount, kVisibleRows)) {
        return;
    }
    // The first touch on a row selects it and a second one confirms it. The test comes before the
    // cursor moves, as _cursorRowName is then set to the touched name.
    if (touched == _cursorRowName) {
        ConfirmEntry();
        return;
    }
    _cursorSet.SelectByName(_cursorColumn, _parts->rowNames, touched, _firstVisible);
    ClampScroll();
    _helper.PlayCursorSound();
    _lastTouchedName = touched;
    _cursorRowName = touched;
}

// The first matching branch takes the code, so of several bits set at once only one acts: left
// beats right, and confirm beats cancel. Changing rows and confirming need the normal input mode;
// the other branches do not check it.
void StatusPagesController::HandleListCode(int code) {
    if (code <= 0) {
        return;
    }
    const bool normal = _inputMode == kInputNormal;
    if ((code & (CommandCode::kLeft | CommandCode::kPreviousPage)) != 0) {
        if (normal) {
            PreviousRow();
        }
    } else if ((code & (CommandCode::kRight | CommandCode::kNextPage)) != 0) {
        if (normal) {
            NextRow();
        }
    } else if ((code & CommandCode::kConfirm) != 0) {
        if (normal) {
            ConfirmEntry();
        }
    } else if ((code & CommandCode::kCancel) != 0) {
        BackToPreviousMember();
    } else if ((code & CommandCode::kThird) != 0) {
        OpenEnemyInfo();
    } else if ((code & (CommandCode::kUp | CommandCode::kDown)) != 0) {
        // One column that wraps round; a row of one entry has nowhere to move to.
        const int direction = (code & CommandCode::kUp) != 0 ? CommandCode::kUp : CommandCode::kDown;
        // _entryCount is the count from the last DrawListPage, so the cursor moves within the list
        // as it was last drawn.
        if (MenuCursorSet::MoveGridCursor(_cursorColumn, direction, 1, _entryCount)) {
            _helper.PlayCursorSound();
            ClampScroll();
        }
    }
}

// The old row's touch areas go first; DrawListPage registers those of the new row. _entryCount is
// not updated here and still belongs to the old row until that draw.
void StatusPagesController::NextRow() {
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    MenuCommandRows::MoveRowDown(_currentRow, _cursorColumn, _firstVisible, _commandRows, MenuCommandRows::kSevenRows);
}

void StatusPagesController::PreviousRow() {
    _parts->RemoveRowButtons();
    _helper.PlayCursorSound();
    MenuCommandRows::MoveRowUp(_currentRow, _cursorColumn, _firstVisible, _commandRows, MenuCommandRows::kSevenRows);
}

// Moves the window by one entry and takes the cursor along, the reverse of ClampScroll, where the
// window follows the cursor. The sound plays even when the whole list fits and nothing moves.
void StatusPagesController::ScrollDown() {
    _helper.PlayCursorSound();
    if (_entryCount <= kVisibleRows) {
        return;
    }
    // Past the last full page the window returns to the top: with 8 entries the first visible one
    // goes 0, 1, 2 and then 0 again.
    _firstVisible = _firstVisible + 1 > _entryCount - kVisibleRows ? 0 : _firstVisible + 1;
    // Pulls the cursor to the nearest visible entry. Going from top 0 to 1 moves a cursor on 0 to
    // 1; wrapping back to 0 moves one on 7 to 5. Otherwise the next ClampScroll would undo the
    // scroll.
    if (_cursorColumn < _firstVisible) {
        _cursorColumn = _firstVisible;
    } else if (_cursorColumn >= _firstVisible + kVisibleRows) {
        _cursorColumn = _firstVisible + kVisibleRows - 1;
    }
}

// First keeps the window inside the list, then moves it just far enough to show the cursor. With 8
// entries, the top at 0 and the cursor on 7, the top becomes 7 - 5 = 2. A list shorter than a page
// starts at 0.
void StatusPagesController::ClampScroll() {
    _firstVisible = _entryCount >= kVisibleRows ? std::min(_firstVisible, _entryCount - kVisibleRows) : 0;
    if (_cursorColumn < _firstVisible) {
        _firstVisible = _cursorColumn;
    } else if (_cursorColumn >= _firstVisible + kVisibleRows) {
        _firstVisible = _cursorColumn - (kVisibleRows - 1);
    }
}

// The special cases come before the table's cost, so their order matters. Actions 13, 14 and 197
// report all the points the unit has left: with 37 PointsA, action 13 shows 37.
int StatusPagesController::CostOfEntry(int row, int column) const {
    const BattleUnit& unit = Unit();
    if (MenuCommandRows::IsFixedSetAction(_commandRows, row, column)) {
        return 0;
    }
    if (MenuCommandRows::IsAction13Or14(_commandRows, row, column)) {
        return unit.GetPointsA();
    }
    if (MenuCommandRows::IsAction197(_commandRows, row, column)) {
        return unit.GetPointsB();
    }
    if (row == MenuCommandRows::kFixedRow) {
        return 0;
    }
    const int action = MenuCommandRows::EntryAt(_commandRows, row, column);
    // Gear with this cost text also takes whatever PointsB is left, so the text itself is not used
    // as a number.
    if (row == MenuCommandRows::kGearRow && Parts::CostText(action) == kZeroPointsText) {
        return unit.GetPointsB();
    }
    return Parts::UnitCost(unit, action, PaysInPointsB(row, column));
}

// CostOfEntry, IsEntryUsable and the gauge in DrawListPage all ask here, so the figure, the check
// and the shown points refer to the same gauge.
bool StatusPagesController::PaysInPointsB(int row, int column) const {
    // The special unit of kind 258 pays the middle three of its own actions with PointsB.
    const bool specialMiddle = Unit()._characterId == GameState::kSpecialKindOne && row == MenuCommandRows::kBasicRow &&
                               column >= 1 && column <= 3;
    // A member who leaves the battle at Hp 0 has no second gauge, and pays its gear from the first.
    return (row == MenuCommandRows::kGearRow && !Unit()._diesAtZeroHp) || specialMiddle;
}

// Decides both the grey colour in the list and whether ConfirmEntry accepts the entry, so what
// looks usable and what can be chosen agree.
bool StatusPagesController::IsEntryUsable(int row, int column) const {
    const BattleUnit& unit = Unit();
    if (row == MenuCommandRows::kFixedRow) {
        return true;
    }
    const int action = MenuCommandRows::EntryAt(_commandRows, row, column);
    const int cost = CostOfEntry(row, column);
    const bool needsPoints = Parts::CostText(action) == kZeroPointsText;
    // A restricted member keeps only the first entry of each of its own rows, and none of its gear.
    const bool restricted = unit._conditionA;
    if (row == MenuCommandRows::kGearRow) {
        // The cost of action 197 is the points left, so at 0 points the comparison 0 >= 0 would
        // pass; this test turns the entry off.
        const bool spentOut = MenuCommandRows::IsAction197(_commandRows, row, column) && unit.GetPointsB() < 1;
        // The same choice of gauge as PaysInPointsB makes for the gear row; the two have to stay
        // in step.
        const int paying = unit._diesAtZeroHp ? unit.GetPointsA() : unit.GetPointsB();
        return !restricted && !spentOut && paying >= cost && !(needsPoints && unit.GetPointsB() <= 0);
    }
    // The gear row has already returned, so this can only be the special unit's middle three
    // actions.
    if (PaysInPointsB(row, column)) {
        return unit.GetPointsB() >= cost;
    }
    // The last of the special unit's own actions also needs the first member ready to take part.
    constexpr int kSharedSpecialColumn = 4;
    if (unit._characterId == GameState::kSpecialKindOne && row == MenuCommandRows::kBasicRow &&
        column == kSharedSpecialColumn && !GameMain::Preset().AllyUnits.front()->IsReadyForCommand()) {
        return false;
    }
    // Actions 13 and 14 cost exactly the points left, so with none left the cost check below would
    // let them through.
    if ((column > 0 && restricted) ||
        (MenuCommandRows::IsAction13Or14(_commandRows, row, column) && unit.GetPointsA() <= 0)) {
        return false;
    }
    // A free action passes whatever the points are. One with the needsPoints text wants at least
    // one point, even if its cost comes out as 0.
    return !(cost > 0 && unit.GetPointsA() < cost) && !(needsPoints && unit.GetPointsA() <= 0);
}

// Three ways out: the special command ends the input at once or is refused with a notice, an
// unusable entry only sounds the refusal, and a usable one is stored and goes on to the target
// choice.
void StatusPagesController::ConfirmEntry() {
    if (_inputMode != kInputNormal) {
        return;
    }
    BattleUnit& unit = Unit();
    const int action = MenuCommandRows::EntryAt(_commandRows, _currentRow, _cursorColumn);
    if (action == MenuCommandRows::kEmpty) {
        return;
    }
    // Called only once an entry is accepted, so a refused one leaves the unit's earlier command as
    // it was. The target starts as kNoTarget.
    const auto store = [&] {
        unit._commandValue1 = _cursorColumn;
        unit._commandValue2 = _currentRow;
        unit._commandActionId = action;
        unit._commandValue3 = kNoTarget;
        unit._commandValue4 = _firstVisible;
    };
    // The special command is the fixed row's second entry; a special unit in place 3 has it alone.
    const bool specialThree = GameState::SpecialMemberThree && _memberIndex == 3 && _cursorColumn == 0;
    if (_currentRow == MenuCommandRows::kFixedRow && (_cursorColumn == 1 || specialThree)) {
        // The special command needs no target here and completes the input directly. A refusal
        // changes the state and leaves kInputNormal, which stops the list from taking another
        // confirm.
        if (GameState::CharacterInactive) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            store();
            CompleteInput();
        } else {
            BattleAudio::PlayUiSound(BattleAudio::kRefuse);
            _parts->ShowRefusal(true);
            _state = StatusPagesState::Refused;
            _inputMode = kInputEntered;
        }
        return;
    }
    // Set before the usability check, so these flags follow the last entry tried, even one that is
    // then refused.
    _fixedRowChosen = _currentRow == MenuCommandRows::kFixedRow;
    _gearRowChosen = _currentRow == MenuCommandRows::kGearRow;
    if (!IsEntryUsable(_currentRow, _cursorColumn)) {
        BattleAudio::PlayUiSound(BattleAudio::kRefuse);
        return;
    }
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    store();
    StartTargetSelection(MenuSelectionHelper::GetActionTargetKind(action));
}

// Clears the page for the views that share it: the enemy view and the leave question call this on
// each update and then show their own parts. It does not call RemoveRowButtons; leaving the list
// has to do that separately.
void StatusPagesController::HideParts() {
    _cursorActionName.clear();
    _parts->listFrame.SetVisible(false);
    _parts->points.SetVisible(false);
    _parts->title.SetVisible(false);
    _parts->helpBox.SetVisible(false);
    _parts->ShowRefusal(false);
    _parts->HideBack();
    _parts->leaveButton.SetVisible(false);
    _actionHelp.SetVisible(false);
    _cursorSet.SetMarkerVisible(false, MenuCursorSet::kCommandMarker);
    _cursorSet.SetMarkerVisible(false, MenuCursorSet::kTargetMarker);
    ShowListParts(false);
}

// The scroll button is enabled only when there are more than six entries to scroll through. The
// page buttons are set before the MenuManager check, so they are right even when no manager
// exists.
void StatusPagesController::ShowListParts(bool listing) {
    _pageButtons.SetFirstTwoEnabled(listing);
    _pageButtons.SetThirdEnabled(listing && _entryCount > kVisibleRows);
    if (!MenuManager::Exists()) {
        return;
    }
    MenuManager& menus = MenuManager::GetInstance();
    menus.SetPanelState(kEnemyInfoItem, listing);
    menus.SetPanelState(kSecondItem, false);
    menus.SetPanelState(kThirdItem, false);
}

// Sets up, shows and draws the page for both the list and the target choice. A call in another
// input mode only hides the parts and restores the normal mode, so the page appears with the next
// call.
void StatusPagesController::DrawListPage() {
    if (_inputMode != kInputNormal) {
        HideParts();
        _inputMode = kInputNormal;
        return;
    }
    const bool listing = _state == StatusPagesState::CommandList;
    // Has to come before ClampScroll and the drawing, which rely on it; the input methods also use
    // this value until the next draw.
    _entryCount = static_cast<int>(At(_commandRows, _currentRow).size());
    ClampScroll();
    BattleUnit& unit = Unit();
    // Depends on the cursor's column and not just on the row, so the gauge shown can switch as the
    // cursor moves within one row.
    const bool pointsB = PaysInPointsB(_currentRow, _cursorColumn);
    _parts->points.SetValues(pointsB ? unit.GetPointsB() : unit.GetPointsA(),
                             pointsB ? unit.GetMaxPointsB() : unit.GetMaxPointsA());
    const int shown = std::min(_entryCount, kVisibleRows);
    // Three entries give 40 * 3 + 20 = 140 and six give 260; seven would give 300 and are held at
    // 260, as only six rows show.
    _parts->listFrame.SetSize(kFrameWidth, std::min(kRowPitch * _entryCount + kFrameMargin, kFrameMostHeight));
    _parts->listFrame.SetVisible(listing);
    _parts->points.SetVisible(listing);
    _parts->title.SetVisible(listing);
    _parts->title.SetTextFromUnit(_memberIndex);
    _parts->helpBox.SetVisible(listing);
    _parts->helpBox.SetTextFromTable(Parts::HelpCategory(unit, _currentRow, _memberIndex),
                                     Parts::NamesakePage(unit, _commandRows, _currentRow, _memberIndex));
    _actionHelp.SetVisible(listing);
    _parts->leaveButton.SetVisible(false);
    _parts->backButton.MoveToRow(listing ? 0 : 1);
    // In the list, back returns to the previous member, so it is shown only once a member is done.
    // A target choice can always be left.
    _parts->backButton.SetVisible(!listing || _membersDone > 0);
    ShowListParts(listing);
    if (listing) {
        _actionHelp.SetActionText(MenuCommandRows::EntryAt(_commandRows, _currentRow, _cursorColumn));
    } else {
        // A target choice needs the whole field: the list's touch areas go until it comes back.
        _parts->RemoveRowButtons();
    }
    _parts->listFrame.Draw();
    _parts->points.Draw();
    _parts->backButton.Update();
    _parts->leaveButton.Refresh();
    _parts->helpBox.Draw();
    _parts->title.Draw();
    _actionHelp.Draw();
    _pageButtons.Update();
    if (listing) {
        // Only the rows with an entry get touch areas, in the same order as the names that
        // RowOfName searches.
        _parts->touchAreas.AddListRows(_parts->rowNames, shown);
        DrawRows();
        DrawCursorName();
    } else {
        DrawTargetMarker();
    }
}

// The text is the one the last DrawListPage put into the help box. It is returned by reference, so
// it changes with the next page.
const std::string& StatusPagesController::GetPageName() const {
    return _parts->helpBox.Text();
}

std::string StatusPagesController::EntryName(int row, int column) const {
    return Parts::MemberEntryName(Unit(), MenuPageTitle::GetUnitNameId(_memberIndex), _commandRows, row, column);
}

// Two passes: the first prepares the figures and finds the leftmost edge among them, the second
// draws. One pass would not know a wider figure further down when it scales the upper texts.
void StatusPagesController::DrawRows() {
    const int shown = std::min(_entryCount, kVisibleRows);
    const bool fixed = _currentRow == MenuCommandRows::kFixedRow;
    // Every row's figure, right-aligned, so that the second column of the page keeps one size clear of the widest.
    std::array<std::string, kVisibleRows> figures;
    std::array<int, kVisibleRows> figureRights{};
    float figuresLeft = static_cast<float>(kCostRight);
    // The fixed row shows no figures, so the whole loop is skipped for it. Empty entries are
    // passed over in both loops and leave a gap instead of moving the rows up.
    for (int position = 0; position < shown && !fixed; ++position) {
        const int column = _firstVisible + position;
        const int action = MenuCommandRows::EntryAt(_commandRows, _currentRow, column);
        if (action == MenuCommandRows::kEmpty) {
            continue;
        }
        // Such an entry shows a bare "0" that ends 20 to the left of the other figures; its
        // calculated cost is not shown.
        const bool plain = Parts::CostText(action) == kPlainCostText && _currentRow < MenuCommandRows::kBasicRow;
        std::string& figure = At(figures, position);
        figure = plain ? std::string(kPlainCostText) : std::to_string(CostOfEntry(_currentRow, column));
        At(figureRights, position) = plain ? kPlainCostRight : kCostRight;
        // Figures 25 and 50 wide, both ending at 593, start at 573 and 553. The smaller edge holds
        // for the whole page and leaves each second text 553 - 12 - 465 = 76.
        figuresLeft = std::min(figuresLeft, Parts::FigureLeft(figure, At(figureRights, position)));
    }
    for (int position = 0; position < shown; ++position) {
        const int column = _firstVisible + position;
        const int action = MenuCommandRows::EntryAt(_commandRows, _currentRow, column);
        if (action == MenuCommandRows::kEmpty) {
            continue;
        }
        const int baseY = (fixed ? kFixedRowY : kFirstRowY) + kRowPitch * position;
        // In the ordinary rows the name sits 2 above the figure: position 2 has its figure at 208
        // and its name at 206.
        const int nameY = fixed ? baseY + Parts::kRowTextDrop : baseY - 2;
        // Only the name turns grey; the second text and the figure keep the usable colour.
        const engine::Color32 color = IsEntryUsable(_currentRow, column) ? kUsableColor : kGreyColor;
        ScreenManager::DrawText(EntryName(_currentRow, column), kNameX, nameY, color, TextFlags::kAppend,
                                TextAlign::Left, kNameScale, TextAnchor::Middle);
        if (fixed) {
            continue;
        }
        const std::string second = Parts::SecondText(action);
        ScreenManager::DrawText(second, kSecondTextX, nameY, kUsableColor, TextFlags::kAppend, TextAlign::Left,
                                Parts::SecondTextScale(second, figuresLeft), TextAnchor::Middle);
        ScreenManager::DrawText(At(figures, position), At(figureRights, position), baseY, kUsableColor,
                                TextFlags::kAppend, TextAlign::Right, kCostScale, TextAnchor::Middle);
    }
}

// The pulse moves one step with each call, so its speed follows how often the page is drawn. The
// name is also kept in _cursorActionName until HideParts clears it.
void StatusPagesController::DrawCursorName() {
    Parts::AdvancePulse(_pulseValue, _pulseStep);
    _cursorActionName = EntryName(_currentRow, _cursorColumn);
    _parts->DrawCursorName(_cursorActionName, _cursorColumn - _firstVisible, _pulseValue,
                           IsEntryUsable(_currentRow, _cursorColumn), _cursorSet);
}

// Swings the value between 0 and 1 and turns only after passing an end: 0.95 with step 0.1 gives
// 1.05, is set to 1 and continues with -0.1. A step of 0 matches neither branch and never starts
// moving.
void StatusPagesController::Parts::AdvancePulse(float& value, float& step) {
    value += step;
    if (step > 0 && value > 1.0F) {
        value = 1.0F;
        step = -0.1F;
    } else if (step < 0 && value < 0.0F) {
        value = 0.0F;
        step = 0.1F;
    }
}

// Level 1 is the plain row colour and level 0 the full glow of 255, 199, 92. An unusable entry
// halves each channel after the blend, here to 127, 99, 46, so it still pulses but darker.
engine::Color32 StatusPagesController::Parts::CursorNameColor(float level, bool usable) {
    const auto channel = [level, usable](std::uint8_t from, std::uint8_t to) {
        const std::uint8_t glow = Towards(from, to, level);
        return usable ? glow : static_cast<std::uint8_t>(glow / 2);
    };
    return {channel(kUsableColor.r, kLampGlow.r), channel(kUsableColor.g, kLampGlow.g),
            channel(kUsableColor.b, kLampGlow.b), 255};
}

void StatusPagesController::Parts::DrawCursorName(std::string_view name, int position, float level, bool usable,
                                                  MenuCursorSet& markers) const {
    // Equals kFirstRowY - 2, the height of an ordinary row's name in DrawRows. Position 2 gives
    // 206 in both, and a change to one needs the other.
    constexpr int kCursorY = 126;
    const int y = position * kRowPitch + kCursorY;
    // The pulsing name lies over the row's own.
    const engine::Color32 color = CursorNameColor(level, usable);
    ScreenManager::DrawText(std::string(name), kNameX, y, color, TextFlags::kAppend, TextAlign::Left, kNameScale,
                            TextAnchor::Middle);
    markers.SetMarkerVisible(false, MenuCursorSet::kTargetMarker);
    // The clamp keeps the index within the six row names should the cursor be outside the window;
    // the height of the name uses the position as given.
    markers.PlaceCommandMarker(rowNames, At(rowNames, std::clamp(position, 0, kVisibleRows - 1)));
    markers.Draw();
}

}  // namespace ember
