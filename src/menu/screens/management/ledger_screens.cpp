/*
 * Implements the ledger's pages on a shared paged list, together with the detail pages opened from
 * two of them. A list page fills _items in its constructor; LedgerListScreen then turns _page and
 * _cursor into an item, draws the cells through ShowCell and HideCell, and describes the chosen
 * item through ShowDetails, where -1 stands for no item. The detail pages load the same source
 * list, take their starting position from the list screen beneath them and write the last position
 * back on leaving. Items are mostly zero-based indices and message ids one-based, which is why so
 * many calls add one; the exceptions are noted where they occur.
 */
#include "menu/screens/management/ledger_screens.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "minigame/management_rows.h"
#include "render/sprites/character_sprite.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kKind = "msg_system_none_Kind";
constexpr std::string_view kIncome = "msg_system_none_Income";
constexpr std::string_view kDetailName = "msg_system_none_DetailName";
constexpr std::string_view kDescription = "msg_system_none_Description";
constexpr std::string_view kValue = "msg_system_none_Value";
constexpr std::string_view kCount = "msg_system_none_Count_right";
constexpr std::string_view kTotal = "msg_system_none_Total";
constexpr std::string_view kIncomeCaption = "msg_system_1383_IncomeCaption";
// Seal places in one row of the holdings page. The seal widgets are numbered through all rows, so
// row 1 has 1 to 4 and row 2 has 5 to 8.
constexpr int kGroupMarks = 4;
constexpr int kFigureQueue = 4000;
/// The companions to choose from stand over everything else on their page.
constexpr int kChoiceFigureQueue = 5000;
// The player's number among the competitors, as it appears in the kind rankings that
// ManagementGameScreen91 reads.
constexpr int kPlayerCompetitor = 19;

// Fills a number into a widget name. The pattern arrives at run time, so fmt can't check it while
// compiling, and it needs fmt::runtime. A malformed pattern would throw here.
std::string Numbered(std::string_view pattern, int n) {
    return fmt::format(fmt::runtime(pattern), n);
}

// Puts a still figure into an icon and shows it. A missing icon is skipped, so callers can pass
// the result of FindChild unchecked. The graphic counts from zero; the callers subtract one from
// their own numbers.
void ShowPortrait(const std::shared_ptr<UiIconWidget>& icon, int graphic, int queue = kFigureQueue) {
    if (icon) {
        icon->SetGraphic(graphic, false);
        icon->SetMotionEnabled(false);
        icon->SetRenderQueue(queue);
        icon->SetVisible(true);
    }
}

/// Moves `position` to the previous or next of `count` entries, round the ends, for the left and right or page keys.
/// False, and nothing moved, for any other code or an empty list.
bool StepThroughEntries(int code, int count, int& position) {
    // Without this test an empty list would lead to a remainder by zero below.
    if (count == 0) {
        return false;
    }
    if (code == CommandCode::kLeft || code == CommandCode::kPreviousPage) {
        // The count is added first because the remainder of a negative number stays negative in
        // C++. From position 0 of 5 entries this gives (0 + 5 - 1) % 5 = 4, the last one.
        position = (position + count - 1) % count;
    } else if (code == CommandCode::kRight || code == CommandCode::kNextPage) {
        position = (position + 1) % count;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// ---- The paged lists.

LedgerListScreen::LedgerListScreen(ScreenId id, std::string_view prefab, std::string_view cellPrefix, int perPage,
                                   int columns, int moveFlags)
    : TradeScreen(id), _cellPrefix(cellPrefix), _perPage(perPage), _columns(columns), _moveFlags(moveFlags) {
    _prefabName = prefab;
    // One touch name per cell, built from the prefix. The constructor of a derived page runs after
    // this and fills _items, or clears the names again as ManagementGameScreen94 does.
    for (int cell = 0; cell < _perPage; ++cell) {
        _touchNames.push_back(CellName(cell));
    }
}

std::string LedgerListScreen::CellName(int cell) const {
    return Numbered(_cellPrefix, cell + 1);
}

// Splits a list index into page and cursor after limiting it to the list. With five cells per
// page, index 7 becomes page 1 and cursor 2. An empty list gives 0 for both. Nothing is drawn, so
// a page that is already showing needs a Refresh afterwards.
void LedgerListScreen::SetSelectedIndex(int index) {
    index = std::clamp(index, 0, std::max(GetCount() - 1, 0));
    _page = index / _perPage;
    _cursor = index % _perPage;
}

// Returns the item itself, not its position, or -1 when the cursor stands past the end of the
// list, as it does on an empty one. Callers have to test for a negative value before using it as
// an index.
int LedgerListScreen::Selected() const {
    const int index = GetSelectedIndex();
    return index < GetCount() ? _items[static_cast<std::size_t>(index)] : -1;
}

// Common opening of the list pages. LayOutFigures, Title, Buttons and WearsLedgerFooter are where
// pages differ. Pages with their own OnOpen call this one first and add their part after it,
// because Refresh here draws the cells and sets the selection.
void LedgerListScreen::OnOpen() {
    LayOutFigures();
    if (WearsLedgerFooter()) {
        MenuData::AttachMarkerA(*GetRoot());
    } else {
        MenuData::AttachMarkerB(*GetRoot());
    }
    ShowTopFigures();
    SetMessage(kTitle, MessageCategory::System, Title());
    ShowPageButtons();
    Refresh();
    const auto buttons = Buttons();
    SetCommandButtons(buttons[0], buttons[1], buttons[2], true);
}

void LedgerListScreen::ShowPageButtons() const {
    // The last page is (count - 1) / _perPage. With five cells, 5 items end on page 0 and show no
    // buttons, while 6 items end on page 1 and do. The max keeps an empty list at page 0.
    const bool paged = std::max(GetCount() - 1, 0) / _perPage > 0;
    Show(kPrevPageButton, paged);
    Show(kNextPageButton, paged);
}

// Draws the page count, the cells, the selection and the details together. Used when the list or
// the position has been set from outside; Move does less, since it knows what has changed.
void LedgerListScreen::Refresh() {
    ShowPages(_page, std::max(GetCount() - 1, 0) / _perPage);
    ShowPage();
    const int item = Selected();
    if (item >= 0) {
        SetItemByName(CellName(_cursor), true, true);
        ShowDetails(item);
    } else {
        HideSelection();
        // A page with nothing to list says nothing of a chosen one either.
        ShowDetails(item);
    }
}

// Fills the cells of the current page. With five cells, cell 2 of page 1 takes item 7. A cell past
// the end of the list has its row hidden, and HideCell then deals with the widgets that a page
// adds to its rows.
void LedgerListScreen::ShowPage() {
    SetNumber(kPageNumber, _page + 1);
    for (int cell = 0; cell < _perPage; ++cell) {
        const int index = _page * _perPage + cell;
        const bool shown = index < GetCount();
        ShowRow(CellName(cell), shown);
        if (shown) {
            ShowCell(cell, _items[static_cast<std::size_t>(index)]);
        } else {
            HideCell(cell);
        }
    }
}

void LedgerListScreen::Move(int code) {
    // Kept because MovePagedGridCursor changes _page and _cursor in place. The cells are redrawn
    // only if the page turned; within a page, the selection and the details are enough.
    const int page = _page;
    if (!MovePagedGridCursor(_cursor, _page, code, _perPage, GetCount(), _columns, _moveFlags)) {
        return;
    }
    PlaySe17();
    SetItemByName(CellName(_cursor), true, true);
    if (page != _page) {
        ShowPage();
    }
    ShowDetails(Selected());
}

// Turns a whole page and wraps at the ends: with last page 2, forward from 2 gives 0 and back from
// 0 gives 2. The cursor and the details are left as they are. This fits its caller,
// ManagementGameScreen94, which has no selection. A page with one would have to update both.
void LedgerListScreen::TurnPage(int direction) {
    PlaySe17();
    const int lastPage = std::max(GetCount() - 1, 0) / _perPage;
    _page = _page + direction > lastPage ? 0 : _page + direction < 0 ? lastPage : _page + direction;
    ShowPage();
}

void LedgerListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // As in the hub, true decides on the cell. Otherwise the details of the current
                // item are shown, provided there is one.
                if (SelectByName(_cursor, _touchNames, name)) {
                    Decide();
                } else if (Selected() >= 0) {
                    PlaySe17();
                    ShowDetails(Selected());
                }
            },
    });
}

// ---- 84: the holdings.

ManagementGameScreen84::ManagementGameScreen84(ScreenId id)
    : LedgerListScreen(id, "trade_owned", "msg_tradeEntry_none_Row{}", 5, 1, 0) {
    _items = MenuData::GetOwnedIndices();
}

// Sets the captions before their figures and then moves both by the same amount, so that the
// distance between them is kept.
void ManagementGameScreen84::LayOutFigures() {
    // The rows' figures, after their captions, stand a little to the left, clear of the guild seals.
    constexpr float kRowShift = -46.721F;
    // In Japanese the income's figure starts under the rows' figures.
    constexpr float kJapaneseIncomeShift = -30;
    for (int row = 1; row <= 5; ++row) {
        const std::string caption = Numbered("msg_system_1376_Caption{}", row);
        const std::string value = Numbered("msg_system_none_Row{}Value_right", row);
        PutCaptionBefore(caption, value);
        MoveChildLocalX(caption, kRowShift);
        MoveChildLocalX(value, kRowShift);
    }
    PutCaptionBefore(kIncomeCaption, kIncome);
    if (!IsEnglish()) {
        MoveChildLocalX(kIncomeCaption, kJapaneseIncomeShift);
        MoveChildLocalX(kIncome, kJapaneseIncomeShift);
    }
}

void ManagementGameScreen84::ShowCell(int cell, int item) {
    if (const auto label = Label(CellName(cell))) {
        label->SetMessageId(item + 1);
    }
    SetAmount(Numbered("msg_system_none_Row{}Value_right", cell + 1), ManagementGame::GetScaledValue(item));
    Show(Numbered("msg_system_none_Row{}Value_right", cell + 1), true);
    Show(Numbered("msg_system_1376_Caption{}", cell + 1), true);
    // The seals fill the row's four places from the right.
    const int groups = static_cast<int>(MenuData::GetGroupsContaining(item).size());
    for (int mark = 0; mark < kGroupMarks; ++mark) {
        // For a row with two guilds in cell 0, marks 0 and 1 show places 4 and 3, while marks 2
        // and 3 hide places 2 and 1. The hidden ones must be set too, because the row may have
        // shown another holding before. More than four guilds still give four seals.
        Show(Numbered("pic_trade_mark_guild_{}", (cell + 1) * kGroupMarks - mark), mark < groups);
    }
}

// Covers the same four places as ShowCell, counted from the left: cell 1 clears places 5 to 8.
// Without it, the seals and figures of a full page would remain beside the empty rows of a short
// last page.
void ManagementGameScreen84::HideCell(int cell) {
    Show(Numbered("msg_system_none_Row{}Value_right", cell + 1), false);
    Show(Numbered("msg_system_1376_Caption{}", cell + 1), false);
    for (int mark = 0; mark < kGroupMarks; ++mark) {
        Show(Numbered("pic_trade_mark_guild_{}", cell * kGroupMarks + mark + 1), false);
    }
}

void ManagementGameScreen84::ShowDetails(int item) {
    if (item < 0) {
        return;
    }
    SetText(kKind, MenuData::GetEntryKindName(item));
    SetAmount(kIncome, ManagementGame::GetPledgeValue(item));
    ShowPortrait(FindChild<UiIconWidget>(kCompanionIcon), ManagementRows::Entry(item).iconNumber - 1);
}

// Passes no item along. ManagementGameScreen85 finds this screen on the stack and reads its
// selected index.
void ManagementGameScreen84::Decide() {
    if (Selected() >= 0) {
        PlaySe17();
        RequestScreen(TradeScreenId::kOwnedDetail, false);
    }
}

// ---- 85: one holding.

ManagementGameScreen85::ManagementGameScreen85(ScreenId id) : TradeScreen(id) {
    _prefabName = "trade_owned_detail";
    // Taken from the same source as the list page, so a position in one means the same holding in
    // the other. If no list page is found, _position keeps its initial value.
    _entries = MenuData::GetOwnedIndices();
    if (const auto* list = FindStackedScreen<ManagementGameScreen84>(1)) {
        _position = list->get_SelectedIndex();
    }
}

void ManagementGameScreen85::OnOpen() {
    PutCaptionBefore("msg_system_1376_WorthCaption", "msg_system_none_Worth");
    PutCaptionBefore("msg_system_1384_ValueCaption", kValue);
    PutCaptionBefore(kIncomeCaption, kIncome);
    MenuData::AttachMarkerA(*GetRoot());
    ShowTopFigures();
    SetColour(kPageNumber, LabelColor::LightBlue);
    SetColour(kPageCount, LabelColor::LightBlue);
    SetNumber(kPageCount, static_cast<std::int64_t>(_entries.size()));
    Refresh();
    SetCommandButtons(1, 0, 3, true);
}

// Shows the holding at _position. The position is limited to the list here, so a value taken over
// from the list page can't reach past the end. An empty list leaves the page as it was laid out.
void ManagementGameScreen85::Refresh() {
    if (_entries.empty()) {
        return;
    }
    _position = std::clamp(_position, 0, static_cast<int>(_entries.size()) - 1);
    const int id = _entries[static_cast<std::size_t>(_position)];
    SetNumber(kPageNumber, _position + 1);
    SetMessage(kTitle, MessageCategory::TradeEntry, id + 1);
    SetAmount("msg_system_none_Worth", ManagementGame::GetScaledValue(id));
    SetAmount(kValue, ManagementGame::GetMemberValue(id));
    SetText(kKind, MenuData::GetEntryKindName(id));
    const std::int64_t income = ManagementGame::GetPledgeValue(id);
    // The third argument turns true from seven digits on: 999,999 passes false and 1,000,000
    // passes true. The guild pages use the same limit for their income.
    SetAmount(kIncome, income, income > 999'999);
    const auto groups = MenuData::GetGroupsContaining(id);
    // The page has four guild lines. Those beyond the holding's guilds are hidden, which also
    // clears what the previous holding showed there; a fifth guild would not appear.
    for (int n = 0; n < 4; ++n) {
        const std::string name = Numbered("msg_tradeGroup_none_Group{}", n + 1);
        Show(name, n < std::ssize(groups));
        if (n < std::ssize(groups)) {
            SetMessage(name, MessageCategory::TradeGroup, groups[static_cast<std::size_t>(n)] + 1);
        }
    }
    const EntryRecord& row = ManagementRows::Entry(id);
    for (int place = 0; place < 4; ++place) {
        // A kind of 0 means that the place is empty. Kinds in this list count from one, so the
        // number serves as the message id as it stands, unlike the guild ids above. The places are
        // handled one by one, so an empty one between two filled ones leaves its line blank.
        const int kind = row.kindList[static_cast<std::size_t>(place)];
        const std::string item = Numbered("msg_tradeKind_none_Item{}", place + 1);
        const std::string value = Numbered("msg_system_none_Item{}Value_right", place + 1);
        Show(item, kind != 0);
        Show(value, kind != 0);
        if (kind != 0) {
            if (const auto label = Label(item)) {
                label->SetMessageId(kind);
            }
            // The weight is looked up by holding and place, not by kind, so the place must be the
            // one in kindList.
            SetNumber(value, ManagementGame::GetKindWeight(id, place));
        }
    }
    ShowPortrait(FindChild<UiIconWidget>(kCompanionIcon), row.iconNumber - 1);
}

void ManagementGameScreen85::OnUpdate() {
    const int count = static_cast<int>(_entries.size());
    HandleListCommands({
        .back =
            [this] {
                // Hands the last viewed position back before closing, so the list page selects the
                // holding the player was looking at and not the one it was opened from.
                if (auto* list = FindStackedScreen<ManagementGameScreen84>(1)) {
                    list->set_SelectedIndex(_position);
                }
                PlaySe3();
                RequestScreenObject(ScreenId::None);
            },
        .other =
            [this, count](int code) {
                // With a single entry the step leads back to the same position. It still counts as
                // a step, so the page is redrawn and the sound plays.
                if (StepThroughEntries(code, count, _position)) {
                    Refresh();
                    PlaySe17();
                }
            },
    });
}

// ---- 86: the guilds.

ManagementGameScreen86::ManagementGameScreen86(ScreenId id)
    : LedgerListScreen(id, "trade_groups", "msg_tradeGroup_none_Row{}", 10, 2, 0) {
    _items = MenuData::GetFlaggedGroups();
}

void ManagementGameScreen86::LayOutFigures() {
    // After the longer English caption the figure would run out of the frame: the pair stands further left.
    constexpr float kEnglishShift = -56;
    PutCaptionBefore(kIncomeCaption, kIncome);
    if (IsEnglish()) {
        MoveChildLocalX(kIncomeCaption, kEnglishShift);
        MoveChildLocalX(kIncome, kEnglishShift);
    }
}

void ManagementGameScreen86::ShowCell(int cell, int item) {
    if (const auto label = Label(CellName(cell))) {
        label->SetMessageId(item + 1);
    }
}

void ManagementGameScreen86::ShowDetails(int item) {
    if (item < 0) {
        return;
    }
    SetMessage(kDetailName, MessageCategory::TradeGroup, item + 1);
    const std::int64_t income = ManagementGame::GetGroupPledgeValue(MatchSide::Player, item);
    SetAmount(kIncome, income, income > 999'999);
}

// Works like the holdings page: ManagementGameScreen87 reads the chosen position from this screen,
// so nothing is handed over here.
void ManagementGameScreen86::Decide() {
    if (Selected() >= 0) {
        PlaySe17();
        RequestScreen(TradeScreenId::kGroupDetail, false);
    }
}

// ---- 87: one guild.

ManagementGameScreen87::ManagementGameScreen87(ScreenId id) : TradeScreen(id) {
    _prefabName = "trade_group_detail";
    // The same source as in ManagementGameScreen86, so that the index taken from that page points
    // to the same guild here.
    _groups = MenuData::GetFlaggedGroups();
    if (const auto* list = FindStackedScreen<ManagementGameScreen86>(1)) {
        _index = list->get_SelectedIndex();
    }
}

void ManagementGameScreen87::OnOpen() {
    PutCaptionBefore(kIncomeCaption, kIncome);
    MenuData::AttachMarkerB(*GetRoot());
    ShowTopFigures();
    SetColour(kPageNumber, LabelColor::LightBlue);
    SetColour(kPageCount, LabelColor::LightBlue);
    SetNumber(kPageCount, static_cast<std::int64_t>(_groups.size()));
    ShowGroup();
    SetCommandButtons(1, 0, 3, true);
}

// Shows the guild at _index after limiting it to the list. Called on opening and after every step,
// so whatever differs between two guilds has to be set or hidden here.
void ManagementGameScreen87::ShowGroup() {
    if (_groups.empty()) {
        return;
    }
    _index = std::clamp(_index, 0, static_cast<int>(_groups.size()) - 1);
    const int group = _groups[static_cast<std::size_t>(_index)];
    SetNumber(kPageNumber, _index + 1);
    SetMessage(kTitle, MessageCategory::TradeGroup, group + 1);
    const std::int64_t income = ManagementGame::GetGroupPledgeValue(MatchSide::Player, group);
    SetAmount(kIncome, income, income > 999'999);
    const auto members = ManagementGame::BuildGroupList(MatchSide::Player, group, false);
    // Ten member lines at most. The lines after the last member are hidden, because the guild
    // shown before may have had more members.
    for (int row = 0; row < 10; ++row) {
        const std::string name = Numbered("msg_tradeEntry_none_Member{}", row + 1);
        Show(name, row < std::ssize(members));
        if (row < std::ssize(members)) {
            if (const auto label = Label(name)) {
                label->SetMessageId(members[static_cast<std::size_t>(row)] + 1);
            }
        }
    }
    SetNumber("msg_system_none_Bonus_right", ManagementGame::GetGroupBonus(MatchSide::Player, group, false));
    SetNumber("msg_system_none_Score_right", ManagementGame::GetGroupWeight(group));
    SetMessage(kDescription, MessageCategory::TradeGroupInfo, group + 1);
}

void ManagementGameScreen87::OnUpdate() {
    const int count = static_cast<int>(_groups.size());
    HandleListCommands({
        .back =
            [this] {
                PlaySe3();
                if (auto* list = FindStackedScreen<ManagementGameScreen86>(1)) {
                    // Written back before the page closes, so the guild list comes up on the guild
                    // viewed last.
                    list->set_SelectedIndex(_index);
                }
                RequestScreenObject(ScreenId::None);
            },
        .other =
            [this, count](int code) {
                if (StepThroughEntries(code, count, _index)) {
                    PlaySe17();
                    ShowGroup();
                }
            },
    });
}

// ---- 88: the ploys.

ManagementGameScreen88::ManagementGameScreen88(ScreenId id)
    : LedgerListScreen(id, "trade_moves", "msg_tradeMove_none_Cell{}", 8, 2, 0) {
    _items = MenuData::GetFlaggedEntriesC();
}

void ManagementGameScreen88::LayOutFigures() {
    PutCaptionBefore("msg_system_1374_PriceCaption", kValue);
}

void ManagementGameScreen88::ShowCell(int cell, int item) {
    if (const auto label = Label(CellName(cell))) {
        label->SetMessageId(item + 1);
    }
}

// Hides the description and the price when nothing is chosen, and shows them again as soon as an
// item is. The two Show calls therefore stand before the early return.
void ManagementGameScreen88::ShowDetails(int item) {
    Show(kDescription, item >= 0);
    Show(kValue, item >= 0);
    if (item < 0) {
        return;
    }
    SetMessage(kDescription, MessageCategory::TradeMoveInfo, item + 1);
    FitLine(kDescription);
    // FindAction can return null for an id without a row. The price then reads 0.
    const auto* action = ManagementRows::FindAction(item);
    SetAmount(kValue, action ? action->cost : 0);
}

// ---- 90: the trades.

ManagementGameScreen90::ManagementGameScreen90(ScreenId id)
    : LedgerListScreen(id, "trade_kinds", "msg_system_none_Row{}", 4, 1, 0) {
    _items = MenuData::GetOwnedKinds();
}

void ManagementGameScreen90::ShowCell(int cell, int item) {
    SetText(CellName(cell), MenuData::GetKindName(item));
    // The row counts the available entries of the kind, while ShowDetails counts the owned ones.
    // The two numbers come from different lists and may differ for the same kind.
    SetNumber(Numbered("msg_system_none_Row{}Count_right", cell + 1),
              static_cast<std::int64_t>(MenuData::GetAvailableEntriesOfKind(item).size()));
    SetAmount(Numbered("msg_system_none_Row{}Value_right", cell + 1), MenuData::SumValueOfKind(item));
    // Shown again explicitly, because HideCell may have hidden both figures when this cell was
    // empty on another page.
    Show(Numbered("msg_system_none_Row{}Count_right", cell + 1), true);
    Show(Numbered("msg_system_none_Row{}Value_right", cell + 1), true);
}

void ManagementGameScreen90::HideCell(int cell) {
    Show(Numbered("msg_system_none_Row{}Count_right", cell + 1), false);
    Show(Numbered("msg_system_none_Row{}Value_right", cell + 1), false);
}

void ManagementGameScreen90::ShowDetails(int item) {
    if (item < 0) {
        return;
    }
    const ProgressRecord& progress = GameMain::Progress();
    SetText(kDetailName, MenuData::GetKindName(item));
    FitLine(kDetailName);
    SetNumber(kCount, static_cast<std::int64_t>(MenuData::GetOwnedIndicesOfKind(item).size()));
    // Kind 1 is stored at index 0. The test keeps a kind outside the range away from both arrays;
    // level and share then keep their previous text. The kinds table below has its own length and
    // so gets its own test.
    if (item >= 1 && item <= progress._kindLevels.kLength) {
        SetNumber("msg_system_none_Level_right", progress._kindLevels[item - 1]);
        SetNumber("msg_system_none_Share_right", progress._kindShares[item - 1]);
    }
    const auto& kinds = ManagementGameTables::GetKinds();
    if (item >= 1 && item <= std::ssize(kinds)) {
        ShowPortrait(FindChild<UiIconWidget>(kCompanionIcon), kinds[static_cast<std::size_t>(item - 1)].iconNumber - 1);
    }
}

// ---- 91: the partners.

ManagementGameScreen91::ManagementGameScreen91(ScreenId id)
    : LedgerListScreen(id, "trade_partners", "msg_tradeKind_none_Cell{}", 8, 2, 0) {
    const MenuData::CategoryTotals totals = MenuData::GetTotalsFor19(true);
    // Kinds and sums are parallel lists: the sum at a position belongs to the kind at that
    // position. Sorting or filtering one alone would put wrong figures beside the names.
    _items = totals.kinds;
    _sums = totals.sums;
}

// The base opening comes first and draws the cells. The kind trace opened at the end is closed
// again in OnClose, so the two calls have to stay a pair.
void ManagementGameScreen91::OnOpen() {
    LedgerListScreen::OnOpen();
    SlotPanel().SetSlotValue(0, 40);
    ManagementGame::OpenKindTrace();
}

void ManagementGameScreen91::OnClose() {
    ManagementGame::CloseKindTrace();
}

void ManagementGameScreen91::ShowCell(int cell, int item) {
    if (const auto label = Label(CellName(cell))) {
        label->SetMessageId(item + 1);
    }
    // Sums are found by position in the list, not by kind: cell 3 on page 1 is position 11. The 8
    // must equal the cells per page given to the constructor, otherwise a wrong sum appears or
    // at() throws.
    const int index = GetPage() * 8 + cell;
    const std::string value = Numbered("msg_system_none_Cell{}Value_right", cell + 1);
    Show(value, true);
    SetNumber(value, _sums.at(static_cast<std::size_t>(index)));
    const auto& ranking = ManagementGame::GetKindRanking();
    // The mark is shown when the player leads the ranking of this kind. The tests run from left to
    // right, so front() is reached only for a kind inside the table with at least one competitor.
    const bool first = item >= 0 && item < std::ssize(ranking) && !ranking[static_cast<std::size_t>(item)].empty() &&
                       ranking[static_cast<std::size_t>(item)].front() == kPlayerCompetitor;
    Show(Numbered("pic_trade_mark_new_{}", cell + 1), first);
}

void ManagementGameScreen91::HideCell(int cell) {
    Show(Numbered("msg_system_none_Cell{}Value_right", cell + 1), false);
    Show(Numbered("pic_trade_mark_new_{}", cell + 1), false);
}

void ManagementGameScreen91::ShowDetails(int item) {
    if (item >= 0) {
        SetMessage("msg_system_none_DetailName_center", MessageCategory::TradeKind, item + 1);
    }
}

// ---- 94: the lists of offers.

constexpr std::string_view kListMark = "pic_trade_mark_new_1";

// Chooses the list to begin with: list 0 if it has entries, otherwise the other one. The flag for
// list 1 is worked out only when list 0 is filled. That is enough, since the flags serve to tell
// whether there are two lists to switch between.
ManagementGameScreen94::ManagementGameScreen94(ScreenId id)
    : LedgerListScreen(id, "trade_offers", "msg_system_none_Row{}", 10, 1, 0) {
    // The rows only show the lists: none is chosen, so none answers a touch or takes the pointer.
    _touchNames.clear();
    if (!MenuData::GetIdsFromByteList(false).empty()) {
        _list0NotEmpty = true;
        _showList0 = true;
        _list1NotEmpty = !MenuData::GetIdsFromByteList(true).empty();
    }
    LoadList();
}

void ManagementGameScreen94::LoadList() {
    // The argument is the reverse of the flag: list 0 is fetched with false, list 1 with true.
    // ShowList passes the sum the same way, so entries and total belong together.
    _items = MenuData::GetIdsFromByteList(!_showList0);
}

std::array<int, 3> ManagementGameScreen94::Buttons() const {
    // Switching makes sense only when both lists have entries. Decide makes the same test, so the
    // key does nothing when the button has no picture.
    const bool both = _list0NotEmpty && _list1NotEmpty;
    // One picture in both lists, which says what the button does: pictures 19 and 20 are the skill screens'
    // "Forget" and "Arrange", and this screen does neither.
    return {1, both ? MenuCommandPanel::kSwitchPicture : MenuCommandPanel::kNoPicture, 3};
}

void ManagementGameScreen94::OnOpen() {
    // The base class selects the first cell while opening. ShowList has to come afterwards, as it
    // ends by hiding that selection.
    LedgerListScreen::OnOpen();
    ShowList();
}

void ManagementGameScreen94::ShowList() {
    // The list's mark: the one that the question before a bidding shows for a holding on this list.
    if (const auto mark = FindChild<UiSprite>(kListMark)) {
        mark->SetTextureFromCache(MenuPicturePath(_showList0 ? "trade_mark_listed" : "trade_mark_new"), false);
    }
    SetMessage("msg_system_none_Heading_center", MessageCategory::System, _showList0 ? 1032 : 1031);
    SetMessage("msg_system_none_CountCaption", MessageCategory::System, _showList0 ? 1033 : 953);
    SetMessage("msg_system_none_TotalCaption", MessageCategory::System, _showList0 ? 1036 : 1030);
    SetNumber(kCount, GetCount());
    SetAmount(kTotal, MenuData::SumIdsRounded(!_showList0), true);
    HideSelection();
}

// Replaces the input handling of the base class. Left and right turn whole pages here, since there
// is no cursor to move, and the fourth button switches the lists. Other codes are ignored.
void ManagementGameScreen94::OnUpdate() {
    HandleListCommands({
        .other =
            [this](int code) {
                if (code == CommandCode::kLeft || code == CommandCode::kPreviousPage) {
                    TurnPage(-1);
                } else if (code == CommandCode::kRight || code == CommandCode::kNextPage) {
                    TurnPage(1);
                } else if (code == CommandCode::kFourth) {
                    Decide();
                }
            },
        .confirmButtonCode = CommandCode::kFourth,
        .clearTap = true,
    });
}

void ManagementGameScreen94::ShowCell(int cell, int item) {
    // The offer's own entry name is used when a slot is found for it; a negative slot means there
    // is none, and the general text for the id takes its place.
    const int slot = MenuData::FindFreeSlotFor(item);
    SetText(CellName(cell), slot >= 0 ? MenuData::GetEntryName(slot) : MenuData::GetCategory16Text(item));
}

void ManagementGameScreen94::Decide() {
    if (!_list0NotEmpty || !_list1NotEmpty) {
        return;
    }
    PlaySe17();
    _showList0 = !_showList0;
    LoadList();
    // Back to the first page, because the other list may be shorter. From page 2 of a list with 25
    // entries, a list of 4 would otherwise show ten empty rows.
    SetSelectedIndex(0);
    // Only the list changes: the page keeps its layout and its ornaments.
    ShowPageButtons();
    // Refresh sets a selection again, so ShowList must follow it here too in order to hide it. It
    // also brings the mark, the headings and the total in line with the new list.
    Refresh();
    ShowList();
}

// ---- 95: the companion.

ManagementGameScreen95::ManagementGameScreen95(ScreenId id)
    : LedgerListScreen(id, "trade_companion", "icon_none_Cell{}", 10, 5, 6) {
    _items = MenuData::GetTableCEntries(ManagementGame::ScenarioIndex + 1);
}

void ManagementGameScreen95::ShowCell(int cell, int item) {
    // The companions on offer face the player.
    const auto icon = FindChild<UiIconWidget>(CellName(cell));
    ShowPortrait(icon, item - 1, kChoiceFigureQueue);
    // ShowPortrait tolerates a missing icon, but the call below would not, hence the separate
    // test.
    if (icon) {
        icon->SetSpriteFacing(Facing::kDown);
    }
}

void ManagementGameScreen95::Decide() {
    const int item = Selected();
    if (item < 0) {
        // Nothing on offer: nothing changes.
        return;
    }
    PlaySe5();
    // Stores the companion counted from zero, so item 1 is saved as 0. The choice takes effect
    // here and the page closes at once, without a further question.
    GameMain::Progress()._careerStats[3] = item - 1;
    RequestScreenObject(ScreenId::None);
}

// Registers the pages that are defined here. The ledger's ranking page is not among them:
// RegisterManagementScreens assigns kRanking to ManagementGameScreen89, and it also calls this
// function.
void RegisterLedgerScreens(ScreenFactory& factory) {
    factory.Register<ManagementGameScreen84>({TradeScreenId::kOwned});
    factory.Register<ManagementGameScreen85>({TradeScreenId::kOwnedDetail});
    factory.Register<ManagementGameScreen86>({TradeScreenId::kGroups});
    factory.Register<ManagementGameScreen87>({TradeScreenId::kGroupDetail});
    factory.Register<ManagementGameScreen88>({TradeScreenId::kMoves});
    factory.Register<ManagementGameScreen90>({TradeScreenId::kKinds});
    factory.Register<ManagementGameScreen91>({TradeScreenId::kPartners});
    factory.Register<ManagementGameScreen94>({TradeScreenId::kOfferLists});
    factory.Register<ManagementGameScreen95>({TradeScreenId::kCompanion});
}

}  // namespace ember
