// The party's pages of the command menu directed from the reserve: the party's commands in three categories, the
// standing orders, the formations, the notice, and where a confirmed party command leads.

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
#include "menu/command/battle_command_menu.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_parts.h"
#include "menu/panels/menu_command_panel.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

// Each page update reads the touched button first, then the menu's command code, and the three
// list pages draw themselves only if neither input has changed the page. The list pages share one
// cursor, scroll row and item count, so the party list's position is stored in the progress record
// before another page takes them over and read back on return. A confirmed party command or
// formation is written to the pending selection. From there it leads to a target page, a wait
// while the performers step forward, the members' own commands, or straight to the finish. The
// standing order takes another path: it goes into the progress record and returns to the party
// list unless it needs an enemy to aim at.
constexpr int kActionCategory = 0;
constexpr int kItemCategory = 1;
constexpr int kSpecialCategory = 2;
/// What the party's commands aim at: one enemy, an enemy and its side, an ally; any other kind aims at nothing.
constexpr int kEnemyKind = 0;
constexpr int kEnemySideKind = 1;
constexpr int kAllyKind = 3;
// Also the kind given to special entries and to actions outside the table. It matches neither the
// ally nor the enemy branches of RoutePartyCommand, so such a command is never sent to a target
// page there.
constexpr int kNoChoiceKind = 6;
/// The first order aims the whole party at one enemy.
constexpr int kAimedOrder = 0;
// The y values are those of the first visible row, and each further row adds 40: a numbered list
// draws from 128, 168, 208 and so on.
constexpr int kFirstRowY = 128;
constexpr int kFixedRowY = 120;
constexpr int kOrderRowY = 126;
constexpr int kNameX = 200;
constexpr int kNumberRight = 580;
constexpr int kFirstOrderName = 261;

// Gives the side argument of StartTargets: 1 for allies, 0 for every other kind.
int SideOfTargetKind(int kind) {
    return kind == kAllyKind ? 1 : 0;
}

// The result refers to one of the two arguments, so it must not outlive them. The callers here
// copy it into the string they return.
const std::string& ByLanguage(const std::string& japanese, const std::string& english) {
    return IsEnglish() ? english : japanese;
}

// Actions and items missing from the named tables still get a name. An item falls back to the
// message table, while an action past the table takes the same route as a special entry and asks
// ActionName.
std::string PartyEntryName(int category, int id) {
    const NamedTableRows& lists = ListRegistry::Lists();
    if (category == kActionCategory && HasIndex(lists.partyActions, id)) {
        return ByLanguage(At(lists.partyActions, id).col1, At(lists.partyActions, id).col2);
    }
    if (category == kItemCategory) {
        // The item messages are counted from one and the ids from zero, so item 0 without a table
        // row reads message 1.
        return HasIndex(lists.partyItems, id)
                   ? ByLanguage(At(lists.partyItems, id).name0, At(lists.partyItems, id).name1)
                   : MessageTable::GetText(MessageCategory::Item, id + 1);
    }
    return StatusPagesController::Parts::ActionName(id);
}

/// The text beside an entry's name: what a party action does, or what a party item is for.
std::string PartyEntrySecondText(int category, int id) {
    const NamedTableRows& lists = ListRegistry::Lists();
    if (category == kActionCategory && HasIndex(lists.partyActions, id)) {
        return ByLanguage(At(lists.partyActions, id).fixedText1, At(lists.partyActions, id).fixedText2);
    }
    if (category == kItemCategory && HasIndex(lists.partyItems, id)) {
        return ByLanguage(At(lists.partyItems, id).fixedText1, At(lists.partyItems, id).fixedText2);
    }
    // Special entries and ids outside the tables have no second text; the empty string stands for
    // that.
    return {};
}

// An action outside the table costs 0, so a party with 0 points is still neither greyed out nor
// refused for it.
int PartyActionCost(int id) {
    const auto& actions = ListRegistry::Lists().partyActions;
    return HasIndex(actions, id) ? At(actions, id).id1 : 0;
}

// The defaults differ on purpose of the category: an item without a row aims at an ally and so
// opens a target page, while an action without a row needs no choice.
int PartyTargetKind(int category, int id) {
    const NamedTableRows& lists = ListRegistry::Lists();
    if (category == kActionCategory) {
        return HasIndex(lists.partyActions, id) ? At(lists.partyActions, id).id2 : kNoChoiceKind;
    }
    if (category == kItemCategory) {
        return HasIndex(lists.partyItems, id) ? At(lists.partyItems, id).value : kAllyKind;
    }
    return kNoChoiceKind;
}

// Without a table row the name comes from consecutive system messages: row 2 reads message 263.
std::string OrderName(int row) {
    const auto& orders = ListRegistry::Lists().plans;
    if (HasIndex(orders, row)) {
        return ByLanguage(At(orders, row).col1, At(orders, row).col2);
    }
    return MessageTable::GetText(MessageCategory::System, kFirstOrderName + row);
}

// A list can hold a placeholder instead of being empty, so a placeholder in front counts as empty
// too. Only the first entry is looked at.
bool IsEmptyList(const std::vector<int>& list) {
    return list.empty() || list.front() == MenuPagesController::kEmptyEntry;
}

}  // namespace

// ---- The party's page.

void BattleCommandMenu::RememberPartyPosition() const {
    // Saves whatever the shared cursor holds at the moment, so it must run before another page or
    // the target choice overwrites _cursor and _topRow.
    ProgressRecord& progress = GameMain::Progress();
    progress._menuCursor1 = _cursor;
    progress._menuCursor2 = _category;
    progress._menuCursor3 = _topRow;
}

void BattleCommandMenu::RestorePartyPosition() {
    const ProgressRecord& progress = GameMain::Progress();
    const int category = progress._menuCursor2;
    // The saved category may be out of range or have nothing left in it; category 0 then takes its
    // place. This comes before the cursor check, which needs the length of the list that is really
    // shown.
    _category = HasIndex(_partyLists, category) && !IsEmptyList(At(_partyLists, category)) ? category : 0;
    _itemCount = static_cast<int>(At(_partyLists, _category).size());
    // A cursor outside the list resets the scroll as well: a saved cursor of 5 in a list of 3
    // entries gives cursor 0 and top row 0. A negative scroll is raised to 0 even when the cursor
    // fits.
    const bool fits = progress._menuCursor1 >= 0 && progress._menuCursor1 < _itemCount;
    _cursor = fits ? progress._menuCursor1 : 0;
    _topRow = fits ? std::max(progress._menuCursor3, 0) : 0;
    KeepCursorVisible();
}

void BattleCommandMenu::UpdatePartyPage() {
    _itemCount = static_cast<int>(At(_partyLists, _category).size());
    const std::string touched(InputManager::GetTouchedButtonName(0));
    // The bar buttons return before the command code is read, so one touch cannot also act as a
    // menu command in the same update.
    if (touched == MenuCommandPanel::kCommandButton3) {
        _helper.PlayCursorSound();
        OpenStatusView(Page::PartyStatusView);
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton4) {
        OpenOrderPage();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton5) {
        OpenPlanPage();
        return;
    }
    // A row is tested only when no page button took the touch. A touch that TouchRow accepts
    // confirms the entry at once, without a separate confirm press.
    if (!RunPageButton(touched) && TouchRow(touched)) {
        ConfirmPartyEntry();
        return;
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code > 0) {
        // The code is a set of bits and the first match wins, so confirm takes precedence over
        // cancel, and both over turning the category.
        if ((code & CommandCode::kConfirm) != 0) {
            ConfirmPartyEntry();
        } else if ((code & CommandCode::kCancel) != 0) {
            // Cancel does not step back from this list; it opens the formations, as the fifth bar
            // button does.
            OpenPlanPage();
        } else if ((code & CommandCode::kThird) != 0) {
            _helper.PlayCursorSound();
            OpenStatusView(Page::PartyStatusView);
        } else if ((code & CommandCode::kFourth) != 0) {
            OpenOrderPage();
        } else if ((code & (CommandCode::kLeft | CommandCode::kPreviousPage)) != 0) {
            // Left and the previous-page key turn back, as on the button at the list's left and in the other two
            // battle menus; the members' pages do the same.
            ChangePartyCategory(-1);
        } else if ((code & (CommandCode::kRight | CommandCode::kNextPage)) != 0) {
            ChangePartyCategory(1);
        } else {
            MoveCursor(code);
        }
    }
    // Any of the branches above may have opened another page. Drawing now would put the party list
    // over it.
    if (_page != Page::PartyCommand) {
        return;
    }
    // KeepCursorVisible runs only inside the draw below, so the cursor may still lie outside the
    // visible window here. The clamp keeps the index within the visible rows.
    _selectedRowName = At(_parts->rowNames, std::clamp(_cursor - _topRow, 0, kVisibleRows - 1));
    DrawPartyList();
}

void BattleCommandMenu::ChangePartyCategory(int step) {
    RemoveRows();
    _helper.PlayCursorSound();
    int category = _category;
    // Empty categories are passed over. The number of tries equals the number of categories, so
    // the last try lands on the starting one, and the loop ends there if all others are empty.
    for (int tries = 0; tries < kPartyCategories; ++tries) {
        // Adding the count before the remainder keeps it from going negative: with three
        // categories, a step of -1 from 0 gives (0 - 1 + 3) % 3 = 2.
        category = (category + step + kPartyCategories) % kPartyCategories;
        if (!IsEmptyList(At(_partyLists, category))) {
            break;
        }
    }
    _category = category;
    _cursor = 0;
    _topRow = 0;
    _itemCount = static_cast<int>(At(_partyLists, _category).size());
}

void BattleCommandMenu::ConfirmPartyEntry() {
    const std::vector<int>& list = At(_partyLists, _category);
    if (!HasIndex(list, _cursor)) {
        return;
    }
    const int id = At(list, _cursor);
    // While CharacterInactive is false, the first special entry leads to the notice instead of
    // being chosen. Nothing is written to the selection, and the pushed page lets the notice
    // return.
    if (_category == kSpecialCategory && _cursor == 0 && !GameState::CharacterInactive) {
        _helper.PlaySe2();
        PushPage(Page::PartyNotice);
        return;
    }
    // Only actions cost points. Points equal to the cost are enough: a cost of 5 passes with 5
    // points and is refused with 4.
    const bool unaffordable = _category == kActionCategory && GameState::SharedPoints < PartyActionCost(id);
    if (id == MenuPagesController::kEmptyEntry || unaffordable) {
        _helper.PlaySe2();
        return;
    }
    _helper.PlayCursorSound();
    // Stored before the routing, because the target choice and the later pages no longer keep the
    // list's cursor.
    RememberPartyPosition();
    _selection._decisionKind = _category == kActionCategory ? kSelectionAction
                               : _category == kItemCategory ? kSelectionItem
                                                            : kSelectionPartyWide;
    _selection._decisionId = id;
    RoutePartyCommand(PartyTargetKind(_category, id));
}

void BattleCommandMenu::ShowPartyEntryInfo(const std::vector<int>& list) {
    using Kind = MenuHelpLine::Kind;
    // Special entries are looked up by their row, the other categories by the entry's id. On a
    // placeholder the window keeps the text it had.
    if (_category == kSpecialCategory) {
        _infoWindow.SetTextOf(Kind::Special, _cursor);
        return;
    }
    if (!HasIndex(list, _cursor) || At(list, _cursor) == MenuPagesController::kEmptyEntry) {
        return;
    }
    _infoWindow.SetTextOf(_category == kActionCategory ? Kind::PartyAction : Kind::PartyItem, At(list, _cursor));
}

void BattleCommandMenu::DrawPartyList() {
    // Must come first: every row below is read at _topRow + position, so the scroll has to be
    // settled before anything is drawn.
    KeepCursorVisible();
    SizeFrame();
    _parts->listFrame.SetVisible(true);
    _parts->points.SetValues(GameState::SharedPoints, GameState::SharedPointsMax);
    _parts->points.SetVisible(true);
    _parts->title.SetDefaultText();
    _parts->title.SetVisible(true);
    _parts->helpBox.SetVisible(true);
    // The category number is used directly as the title kind, so the first values of TitleKind
    // must keep the order action, item, special.
    _parts->helpBox.SetTitleKind(static_cast<TitleKind>(_category));
    _parts->backButton.SetVisible(false);
    _parts->leaveButton.SetVisible(false);
    ShowBarButtons(true, true);
    ShowPageButtons(true);
    const std::vector<int>& list = At(_partyLists, _category);
    ShowPartyEntryInfo(list);
    DrawCommonParts(true);
    const int shown = std::min(_itemCount, kVisibleRows);
    _parts->touchAreas.AddListRows(_parts->rowNames, shown);
    // An action's number is its cost, found by id; an item's is its count, found by list row.
    // _itemCounts must therefore run parallel to the item list, placeholders included.
    const auto numberAt = [&](int row) {
        return _category == kActionCategory ? PartyActionCost(At(list, row)) : At(_itemCounts, row);
    };
    // The second texts of the page keep one size clear of its widest number.
    float figuresLeft = static_cast<float>(kNumberRight);
    // A separate pass, because the leftmost figure of all visible rows must be known before the
    // first second text is drawn. Special rows show no number and are skipped.
    for (int position = 0; position < shown && _category != kSpecialCategory; ++position) {
        if (At(list, _topRow + position) != MenuPagesController::kEmptyEntry) {
            figuresLeft = std::min(figuresLeft, StatusPagesController::Parts::FigureLeft(
                                                    std::to_string(numberAt(_topRow + position)), kNumberRight));
        }
    }
    for (int position = 0; position < shown; ++position) {
        const int row = _topRow + position;
        const int id = At(list, row);
        if (id == MenuPagesController::kEmptyEntry) {
            continue;
        }
        const bool special = _category == kSpecialCategory;
        // The third visible row starts at 128 + 80 = 208 in a numbered list and at 120 + 80 = 200
        // among the special entries.
        const int baseY = (special ? kFixedRowY : kFirstRowY) + 40 * position;
        const int nameY = special ? baseY + StatusPagesController::Parts::kRowTextDrop : baseY - 2;
        // The same comparison as in ConfirmPartyEntry, so the rows shown grey are those it refuses
        // for lack of points. Change both together.
        const bool grey = _category == kActionCategory && GameState::SharedPoints < PartyActionCost(id);
        DrawRowText(PartyEntryName(_category, id), kNameX, nameY, grey, false);
        if (special) {
            continue;
        }
        DrawSecondText(PartyEntrySecondText(_category, id), nameY, figuresLeft, grey);
        DrawRowText(std::to_string(numberAt(row)), kNumberRight, baseY, grey, true);
    }
    // With the cursor on a placeholder there is no name to draw again as the cursor row, so the
    // highlight is left out.
    if (!HasIndex(list, _cursor) || At(list, _cursor) == MenuPagesController::kEmptyEntry) {
        return;
    }
    _cursorRowText = PartyEntryName(_category, At(list, _cursor));
    const bool available =
        _category != kActionCategory || GameState::SharedPoints >= PartyActionCost(At(list, _cursor));
    AdvanceAndDrawCursorRow(available);
}

// ---- The standing orders.

void BattleCommandMenu::OpenOrderPage() {
    RemoveRows();
    _helper.PlayCursorSound();
    PushPage(Page::PartyOrder);
    // Has to stand before the cursor is replaced below, since it saves the party list's place from
    // that same field.
    RememberPartyPosition();
    const int remembered = GameMain::Progress()._menuCursor4;
    _cursor = remembered >= 0 && remembered < kOrderCount ? remembered : 0;
    // A scroll of one row is enough only while there is at most one more order than visible rows.
    // With more, the row name index below would run past the window.
    _topRow = _cursor > kVisibleRows - 1 ? 1 : 0;
    _itemCount = kOrderCount;
    _selectedRowName = At(_parts->rowNames, _cursor - _topRow);
    _parts->helpBox.SetTitleRow(_cursor);
}

void BattleCommandMenu::UpdateOrderPage() {
    _itemCount = kOrderCount;
    const std::string touched(InputManager::GetTouchedButtonName(0));
    if (touched == MenuPageHighlight::kButtonName) {
        RemoveRows();
        BattleAudio::PlayUiSound(BattleAudio::kBack);
        PopPage();
        RestorePartyPosition();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton3) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        // OpenOrderPage reads this value back, so the orders reopen on the same row after the
        // status view.
        GameMain::Progress()._menuCursor4 = _cursor;
        GameMain::Progress()._menuCursor5 = _topRow;
        OpenStatusView(Page::PartyStatusView);
        return;
    }
    if (!RunPageButton(touched) && TouchRow(touched)) {
        ConfirmOrder();
        return;
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code > 0) {
        if ((code & CommandCode::kConfirm) != 0) {
            ConfirmOrder();
        } else if ((code & CommandCode::kCancel) != 0) {
            RemoveRows();
            BattleAudio::PlayUiSound(BattleAudio::kBack);
            PopPage();
            RestorePartyPosition();
        } else if ((code & CommandCode::kThird) != 0) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            GameMain::Progress()._menuCursor4 = _cursor;
            GameMain::Progress()._menuCursor5 = _topRow;
            OpenStatusView(Page::PartyStatusView);
        } else {
            MoveCursor(code);
        }
    }
    if (_page == Page::PartyOrder) {
        _selectedRowName = At(_parts->rowNames, std::clamp(_cursor - _topRow, 0, kVisibleRows - 1));
        DrawOrderList();
    }
}

void BattleCommandMenu::ConfirmOrder() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    ProgressRecord& progress = GameMain::Progress();
    progress._menuCursor4 = _cursor;
    progress._menuCursor5 = _topRow;
    // The cursor is a row, not an order: _orderIds turns it into the id that is stored and used by
    // the battle.
    _partyOrder._tacticKind = At(_orderIds, _cursor);
    _parts->helpBox.SetTitleRow(_partyOrder._tacticKind);
    // The order stands from now on: the battle takes the party's tactic from the record.
    progress._tacticMode = _partyOrder._tacticKind;
    RemoveRows();
    bool anyEnemy = false;
    // The scan stops at the first enemy that can be targeted; whether there is one is all that
    // matters.
    for (int position = 0; position < slots::kFieldPositions && !anyEnemy; ++position) {
        anyEnemy = StatusPagesController::Parts::IsEnemyTargetable(position);
    }
    // Only the first row asks for a target, and only if an enemy can be aimed at. Otherwise the
    // order is already complete, and the stack is cleared so that the party list is again the
    // bottom page.
    if (_cursor != kAimedOrder || !anyEnemy) {
        RestorePartyPosition();
        _pageStack.clear();
        _page = Page::PartyCommand;
        return;
    }
    StartTargets(0, true, kEnemyKind);
    PushPage(Page::PartyOrderTarget);
}

void BattleCommandMenu::DrawOrderList() {
    KeepCursorVisible();
    SizeFrame();
    _parts->listFrame.SetVisible(true);
    _parts->title.SetVisible(true);
    _parts->helpBox.SetTitleKind(TitleKind::Plan);
    _parts->helpBox.SetVisible(true);
    _parts->backButton.MoveToRow(0);
    _parts->backButton.SetVisible(true);
    ShowBarButtons(true, false);
    ShowPageButtons(false);
    _infoWindow.SetTextOf(MenuHelpLine::Kind::Order, _cursor);
    DrawCommonParts(true);
    // Unlike the other lists, this one always draws a full window, so _orderIds must hold at least
    // kVisibleRows entries from _topRow on.
    _parts->touchAreas.AddListRows(_parts->rowNames, kVisibleRows);
    for (int position = 0; position < kVisibleRows; ++position) {
        const int y = kOrderRowY + 40 * position;
        DrawRowText(OrderName(At(_orderIds, _topRow + position)), kNameX, y, false, false);
    }
    _cursorRowText = OrderName(At(_orderIds, _cursor));
    AdvanceAndDrawCursorRow(true);
}

// ---- The formations.

void BattleCommandMenu::OpenPlanPage() {
    // Once a member has fallen this battle, the formation stands.
    if (!GameState::MenuFlagA || _planIds.empty()) {
        // The refusal leaves the current page as it is. An empty list must be stopped here,
        // because the formation page reads the entry under the cursor without a check for
        // emptiness.
        _helper.PlaySe2();
        return;
    }
    RemoveRows();
    _helper.PlayCursorSound();
    PushPage(Page::PartyPlan);
    RememberPartyPosition();
    _cursor = MenuSelectionHelper::FindModeIndex(_planIds);
    _itemCount = static_cast<int>(_planIds.size());
    _topRow = MenuSelectionHelper::FindModeScroll(_planIds, _cursor);
    _selectedRowName = At(_parts->rowNames, _cursor - _topRow);
}

void BattleCommandMenu::UpdatePlanPage() {
    _itemCount = static_cast<int>(_planIds.size());
    const std::string touched(InputManager::GetTouchedButtonName(0));
    // Shared by the page button and by cancel. The page is popped first, then the party list's
    // cursor is brought back from the record.
    const auto back = [this] {
        RemoveRows();
        BattleAudio::PlayUiSound(BattleAudio::kBack);
        PopPage();
        RestorePartyPosition();
    };
    if (touched == MenuPageHighlight::kButtonName) {
        back();
        return;
    }
    if (touched == MenuCommandPanel::kCommandButton3) {
        BattleAudio::PlayUiSound(BattleAudio::kDecide);
        GameMain::Progress()._menuCursor6 = _cursor;
        GameMain::Progress()._menuCursor7 = std::max(_topRow, 0);
        OpenStatusView(Page::PartyStatusView);
        return;
    }
    if (!RunPageButton(touched) && TouchRow(touched)) {
        ConfirmPlan();
        return;
    }
    const int code = _helper.ReadMenuInput(touched, _parts->backButton, true);
    if (code > 0) {
        if ((code & CommandCode::kConfirm) != 0) {
            ConfirmPlan();
        } else if ((code & CommandCode::kCancel) != 0) {
            back();
        } else if ((code & CommandCode::kThird) != 0) {
            BattleAudio::PlayUiSound(BattleAudio::kDecide);
            _topRow = std::max(_topRow, 0);
            GameMain::Progress()._menuCursor6 = _cursor;
            GameMain::Progress()._menuCursor7 = _topRow;
            OpenStatusView(Page::PartyStatusView);
        } else {
            MoveCursor(code);
        }
    }
    if (_page == Page::PartyPlan) {
        _selectedRowName = At(_parts->rowNames, std::clamp(_cursor - _topRow, 0, kVisibleRows - 1));
        DrawPlanList();
    }
}

void BattleCommandMenu::ConfirmPlan() {
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    RemoveRows();
    ProgressRecord& progress = GameMain::Progress();
    const int plan = At(_planIds, _cursor);
    // Choosing the formation already in use is no command: it returns to the party list and leaves
    // the selection untouched.
    if (plan == progress._formation) {
        PopPage();
        RestorePartyPosition();
        return;
    }
    // Filled before the branch below, since both the wait and the finish work from it. No target
    // is set yet.
    _selection = {kSelectionPlan, plan, slots::kNone};
    progress._menuCursor6 = _cursor;
    progress._menuCursor7 = _topRow;
    // Action entries are counted from one and table rows from zero, so entry 5 is row 4.
    const int row = MasterData::FormationTable[plan]._actionEntry - 1;
    if (PlanAvailability::IsTableEntryAvailable(row)) {
        ShowAll(false);
        // StepAffectedSlots counts up from this value, so each wait must start again at 0.
        _waitSteps = 0;
        _page = Page::PlanWait;
        return;
    }
    FinishWithRecords();
}

void BattleCommandMenu::DrawPlanList() {
    KeepCursorVisible();
    SizeFrame();
    _parts->listFrame.SetVisible(true);
    // The caption names the formation that the party stands in now.
    _parts->title.SetVisible(false);
    _parts->captionWindow.SetEntryText(GameMain::Progress()._formation);
    _parts->captionWindow.SetVisible(true);
    _parts->captionWindow.Draw();
    _parts->helpBox.SetVisible(false);
    // Formations cost no points here, so the points shown by the party list are hidden.
    _parts->points.SetVisible(false);
    _parts->backButton.MoveToRow(0);
    _parts->backButton.SetVisible(true);
    ShowBarButtons(true, false);
    ShowPageButtons(false);
    if (HasIndex(_planIds, _cursor)) {
        _infoWindow.SetTextOf(MenuHelpLine::Kind::Formation, At(_planIds, _cursor));
    }
    DrawCommonParts(false);
    const int shown = std::min(_itemCount, kVisibleRows);
    _parts->touchAreas.AddListRows(_parts->rowNames, shown);
    for (int position = 0; position < shown; ++position) {
        const int y = kFixedRowY + 40 * position;
        DrawRowText(StatusPagesController::Parts::ModeName(At(_planIds, _topRow + position)), kNameX,
                    y + StatusPagesController::Parts::kRowTextDrop, false, false);
    }
    _cursorRowText = StatusPagesController::Parts::ModeName(At(_planIds, _cursor));
    AdvanceAndDrawCursorRow(true);
}

// ---- The notices.

void BattleCommandMenu::UpdateNotice(Page back) {
    HideParts();
    const int code = _helper.ReadMenuInput(InputManager::GetTouchedButtonName(0), _parts->backButton, true);
    // A new press closes the notice even when it yields no menu code.
    const bool touched = InputManager::GetNewlyPressedButtons() > 0;
    if (code > 0 || touched) {
        _parts->ShowRefusal(false);
        PopPage();
        // Set after PopPage, so the caller's page wins over whatever the stack returned.
        _page = back;
        return;
    }
    _parts->ShowRefusal(true);
    _parts->DrawRefusal();
}

// ---- Where a party command leads.

bool BattleCommandMenu::IsPartyActionAvailable(int id) {
    // The action id is not itself a row of the checked table; JointActionEntry translates it
    // first.
    return PlanAvailability::IsTableEntryAvailable(GamePreset::JointActionEntry(id));
}

void BattleCommandMenu::MarkAffectedSlots(int id) const {
    // The menu can run without a scene player. The three slot methods then do nothing, and
    // StepAffectedSlots counts frames instead.
    if (_scenePlayer == nullptr) {
        return;
    }
    // The members who perform the party's command wait in line while the others are commanded.
    _scenePlayer->MarkSlotsForAction(GameState::ReadyUnits, id);
}

void BattleCommandMenu::ResetAffectedSlots() const {
    if (_scenePlayer == nullptr) {
        return;
    }
    _scenePlayer->ResetSlotList(GameState::ReadyUnits);
}

void BattleCommandMenu::ReadyAffectedSlots() const {
    if (_scenePlayer == nullptr) {
        return;
    }
    for (const int position : GameState::ReadyUnits) {
        _scenePlayer->ResetSlot(position, stage_poses::kReady);
    }
}

void BattleCommandMenu::RoutePartyCommand(int targetKind) {
    RemoveRows();
    // Performers left from an earlier command would otherwise step forward in the wait for this
    // one.
    GameState::ReadyUnits.clear();
    const int kind = _selection._decisionKind;
    const int id = _selection._decisionId;
    const bool beyondTable = id >= static_cast<int>(MasterData::PartyActions.size());
    // False for every item and party-wide command, so only actions can lead to the wait page.
    const bool available = kind == kSelectionAction && IsPartyActionAvailable(id);
    // Allies are tested first, for actions and items alike: the target is chosen at once, with no
    // wait before it.
    if (targetKind == kAllyKind) {
        StartTargets(1, false, targetKind);
        PushPage(Page::PartyCommandTarget);
        return;
    }
    // An item aimed at enemies also chooses its target now. The flag is true for one enemy and
    // false for the enemy's whole side.
    if ((targetKind == kEnemyKind || targetKind == kEnemySideKind) && kind == kSelectionItem) {
        StartTargets(0, targetKind == kEnemyKind, targetKind);
        PushPage(Page::PartyCommandTarget);
        return;
    }
    // Only commands other than items are left here. An available action waits for its performers
    // first, and UpdatePartyCommandWait then opens the target choice; any other goes on to the
    // members' commands.
    if (targetKind == kEnemyKind || targetKind == kEnemySideKind) {
        _targetSide = kTargetPosition;
        _targetCursor = MenuSelectionHelper::GetMemberAtPosition(_targetCursor, beyondTable || targetKind == 0);
        ShowAll(false);
        _waitSteps = 0;
        PushPage(available ? Page::PartyCommandWait : Page::MemberStart);
        return;
    }
    if (kind == kSelectionAction && available) {
        ShowAll(false);
        _waitSteps = 0;
        _page = Page::PartyCommandWait;
        return;
    }
    // The members are reserved only for an action, as the left side stops early otherwise. An
    // action whose reservation fails falls through to the finish below, while an item always moves
    // on to the members.
    if ((kind == kSelectionAction && _helper.ReserveJointActionMembers(id)) || kind == kSelectionItem) {
        _targetSide = kTargetNone;
        _targetCursor = 0;
        PushPage(Page::MemberStart);
        return;
    }
    _targetSide = kTargetNone;
    _targetCursor = 0;
    FinishWithRecords();
}

void BattleCommandMenu::ConfirmPartyCommandTarget() {
    const int kind = _selection._decisionKind;
    const int id = _selection._decisionId;
    BattleAudio::PlayUiSound(BattleAudio::kDecide);
    // The choice is final: with the stack cleared, no later cancel can return to the target page.
    _pageStack.clear();
    RemoveTargets();
    // Enemies are numbered after an offset: enemy cursor 2 becomes kFirstEnemy + 2, while an
    // ally's cursor is used as it is. This must be read before the two fields are reset below.
    _selection._decisionTarget = _targetSide == kTargetPosition ? _targetCursor + slots::kFirstEnemy : _targetCursor;
    _targetSide = kTargetNone;
    _targetCursor = 0;
    // The reservation comes before the marking and decides whether the members still get their
    // commands; if it fails, the turn finishes through the last line.
    if (kind == kSelectionAction && _helper.ReserveJointActionMembers(id)) {
        MarkAffectedSlots(id);
        _page = Page::MemberStart;
        return;
    }
    if (kind == kSelectionItem) {
        _page = Page::MemberStart;
        return;
    }
    FinishWithRecords();
}

bool BattleCommandMenu::StepAffectedSlots() {
    constexpr int kStepFrames = 11;
    // With nobody to step forward, the wait is over at once.
    if (GameState::ReadyUnits.empty()) {
        return true;
    }
    // The performers step forward together, on one count.
    if (_scenePlayer != nullptr) {
        // The scene player decides when the line has arrived; the frame count below is used only
        // without one.
        return _scenePlayer->AdvanceLine(GameState::ReadyUnits);
    }
    ++_waitSteps;
    // Starting from 0, the eleventh call is the first to return true.
    return _waitSteps >= kStepFrames;
}

void BattleCommandMenu::UpdatePartyCommandWait() {
    HideParts();
    if (!StepAffectedSlots()) {
        return;
    }
    const int id = _selection._decisionId;
    // The action category is fixed because RoutePartyCommand enters this wait for actions only.
    const int targetKind = PartyTargetKind(kActionCategory, id);
    if (targetKind != kEnemyKind && targetKind != kEnemySideKind) {
        // With no enemy to aim at, the command is complete and its records are posted before the
        // members are reserved.
        PostRecords();
        if (_helper.ReserveJointActionMembers(id)) {
            MarkAffectedSlots(id);
            _targetSide = kTargetNone;
            _targetCursor = 0;
            _page = Page::MemberStart;
            return;
        }
        // The page is made idle and the parts are hidden before the callback runs, so nothing here
        // overwrites a page that the callback may open.
        _page = Page::Idle;
        ShowAll(false);
        if (_onFinished) {
            _onFinished();
        }
        return;
    }
    RemoveRows();
    StartTargets(SideOfTargetKind(targetKind), true, targetKind);
    _page = Page::PartyCommandTarget;
}

void BattleCommandMenu::UpdatePlanWait() {
    HideParts();
    if (!StepAffectedSlots()) {
        return;
    }
    // ConfirmPlan stored the formation's id here, not an action's; the action is reached through
    // the formation table below.
    const int plan = _selection._decisionId;
    // A formation whose action reaches a whole side by itself needs no aim.
    if (_helper.IsSpecialActionAvailable(plan)) {
        const int row = MasterData::FormationTable[plan]._actionEntry - 1;
        const int targetKind = PartyTargetKind(kActionCategory, row);
        RemoveRows();
        // Every kind except the enemy's whole side is aimed at a single target.
        StartTargets(0, targetKind != kEnemySideKind, targetKind);
        _page = Page::PlanTarget;
        return;
    }
    // The target is still the kNone that ConfirmPlan set.
    FinishWithRecords();
}

}  // namespace ember
