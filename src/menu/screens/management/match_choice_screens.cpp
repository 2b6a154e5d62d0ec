/*
 * Runs the pages on which the player picks a move in a match: a list of holdings, guilds or ploys,
 * the members of one guild, and the sums that can be pledged. Constructors load the choices and
 * restore the cursor from ManagementGame, OnOpen fills the prefab, and OnUpdate passes commands to
 * a Decide method. A decision changes the match funds or rolls the holdings, leaves its result in
 * fields such as _amount, and in most cases starts a short wait that ends by setting _done.
 * Backing out sets _cancelled instead. The guild list differs: it raises _decided at once, and the
 * members page takes the chosen guild from that list on the screen stack.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/management/match_screens.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "sound/audio_manager.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr int kListRows = 10;
constexpr int kPloyRows = 8;
constexpr int kColumns = 2;
constexpr int kTaken = ManagementGame::kTakenStatus;
constexpr std::string_view kMoney = "msg_system_none_Money";
constexpr std::string_view kMoneyCaption = "msg_system_1362_MoneyCaption";
constexpr std::string_view kDetail = "msg_system_none_Detail";
constexpr std::string_view kLevel = "msg_system_none_Level";
constexpr std::string_view kName = "msg_system_none_Name";
constexpr std::string_view kMessage = "msg_system_none_Message_center";
constexpr std::string_view kMoneyKey = "money";
constexpr int kPaidInFull = 1335;
constexpr int kFullSound = 131;
constexpr int kCallTheGuild = 1092;
// The key guide's cells of the guild's page: its confirm key in the middle of the bottom line, its back key at the
// right.
constexpr int kConfirmGuideSlot = 1;
constexpr int kConfirmGuideCell = 1;
constexpr int kBackGuideSlot = 2;
constexpr int kBackGuideCell = 0;
constexpr int kLongWait = 30;
constexpr int kShortWait = 10;

// Rows count from zero in the code and from one in the prefab, so row 0 is the label ending in
// Row1.
std::string RowName(int row) {
    return fmt::format("msg_system_none_Row{}", row + 1);
}

/// The seal at the end of a row whose holding or guild is done with; the prefab has one for each of its ten rows.
constexpr int kDoneMarks = 10;
std::string DoneMarkName(int row) {
    return fmt::format("pic_trade_mark_done_{}", row + 1);
}

// Picks the ink for a status. The taken status is tested first because, at 128, it would otherwise
// fall into the red band. Below it, 64 and up is red, 26 to 63 yellow, 1 to 25 blue, and zero or
// less black.
LabelColor StatusColour(int status) {
    if (status == kTaken) {
        return LabelColor::Grey;
    }
    if (status > 63) {
        return LabelColor::Red;
    }
    if (status > 25) {
        return LabelColor::Yellow;
    }
    return status < 1 ? LabelColor::Black : LabelColor::Blue;
}

/// The table's yellow is lost on the parchment: a holding halfway to changing hands is written in amber ink instead.
constexpr engine::Color32 kAmberInk{184, 120, 0};

// Adds a payment to the match funds, cut off at kMoneyLimit, and returns what was stored; whatever
// exceeds the limit is lost.
std::int64_t AddToFunds(std::int64_t amount) {
    const std::int64_t funds = std::min(ManagementGame::GetMatchFunds() + amount, ManagementGame::kMoneyLimit);
    ManagementGame::SetMatchFunds(funds);
    return funds;
}

/// A guild's standing in a match: 128 when fewer than two of its members still stand, else their summed status.
int GroupStatus(int group) {
    int count = 0;
    int sum = 0;
    // Taken members count neither towards the two that a guild needs nor towards the sum. With
    // statuses 20, 10 and 128 the guild stands at 30, which is yellow; with 20 and 128 one member
    // is left and the guild is taken.
    for (const int entry : ManagementGame::BuildGroupList(MatchSide::Player, group, false)) {
        const int status = ManagementGame::GetHoldingStatus(MatchSide::Player, entry);
        if (status < kTaken) {
            ++count;
            sum += status;
        }
    }
    // The sum stops one short of kTaken, so that a guild still able to act is not read as done
    // with: 70 and 80 add up to 150 but give 127.
    return count < 2 ? kTaken : std::min(sum, kTaken - 1);
}

}  // namespace

// ---- What they share.

void MatchChoiceScreen::ShowStatusColour(std::string_view name, int status) const {
    // The table colour goes on first and the amber then replaces it, so the label must be looked
    // up after SetColour has been asked for yellow.
    const LabelColor colour = StatusColour(status);
    SetColour(name, colour);
    if (const auto label = Label(name); label && colour == LabelColor::Yellow) {
        label->SetColor(kAmberInk.r, kAmberInk.g, kAmberInk.b);
    }
}

// Raises a flag and closes nothing itself. The OnUpdate methods here stop taking commands once it
// is set.
void MatchChoiceScreen::Cancel() {
    PlaySe3();
    _cancelled = true;
}

// Begins the pause after a decision, so that its message and new figures can be seen. The count
// restarts from zero and the command buttons are cleared, since input is ignored from here on.
void MatchChoiceScreen::StartWaiting(int frames) {
    _waitFrames = frames;
    _waiting = true;
    _frameCount = 0;
    SetCommandButtons(0, 0, 0, true);
}

// Counts one frame of the pause and tells the caller to skip its input. The test is "greater
// than", so a wait of 10 sets _done on the eleventh call. _waiting stays set afterwards, which
// keeps a second decision from being made on the same page.
bool MatchChoiceScreen::StepWaiting() {
    if (!_waiting) {
        return false;
    }
    if (++_frameCount > _waitFrames) {
        _done = true;
    }
    return true;
}

// Writes the funds and sets the caption against them again, since the width of the figure can
// change with each payment.
void MatchChoiceScreen::ShowMoney() {
    SetText(kMoney, MenuData::FormatNumber(ManagementGame::GetMatchFunds(), false));
    const auto caption = FindChild<UiRectWidget>(kMoneyCaption);
    const auto money = Label(kMoney);
    if (!caption || !money) {
        return;
    }
    // The first call notes where the prefab put both labels, before anything is moved. Later calls
    // return them there first, so that each placement starts from the same spot and shifts do not
    // add up.
    if (_moneyHome) {
        SetLocalX(caption.get(), _moneyHome->caption);
        SetLocalX(money.get(), _moneyHome->money);
    } else {
        _moneyHome = MoneyHome{caption->GetLocalPosition().x, money->GetLocalPosition().x};
    }
    PutCaptionBefore(kMoneyCaption, kMoney);
}

// ---- The lists of holdings, guilds and ploys.

MatchListScreen::MatchListScreen(ScreenId id) : MatchChoiceScreen(id) {
    // One class serves three lists, told apart by the screen id; the ploys have their own prefab
    // with eight rows where the others have ten.
    const bool ploys = id == TradeScreenId::kPloys;
    _prefabName = ploys ? kPloyPrefab : kListPrefab;
    for (int row = 0; row < RowsPerPage(); ++row) {
        _touchNames.push_back(RowName(row));
    }
    int position = 0;
    if (id == TradeScreenId::kHoldings) {
        _items = ManagementGame::GetPlayerEntries();
        position = ManagementGame::GetHoldingsCursor();
    } else if (id == TradeScreenId::kGuilds) {
        _items = ManagementGame::GetItemList();
        position = ManagementGame::GetGroupCursor();
    } else {
        _items = ManagementGame::GetMoveList();
        position = ManagementGame::GetActionCursor();
    }
    // _statuses runs parallel to _items and must keep its length and order. It is a snapshot taken
    // at construction; DecideHolding later refreshes the one entry that it rolled. Ploys get 0, so
    // they never count as taken.
    for (std::size_t index = 0; index < _items.size(); ++index) {
        const int item = _items[index];
        if (id == TradeScreenId::kHoldings) {
            _statuses.push_back(ManagementGame::GetHoldingStatus(MatchSide::Player, item));
        } else if (id == TradeScreenId::kGuilds) {
            _statuses.push_back(GroupStatus(item));
        } else {
            _statuses.push_back(0);
        }
    }
    const int count = static_cast<int>(_items.size());
    // Taking one off before dividing keeps a full page from opening an empty one: ten holdings
    // give last page 0, eleven give 1. An empty list also gives 0.
    _lastPage = std::max(count - 1, 0) / RowsPerPage();
    // The remembered cursor may lie beyond a list that is now shorter, in which case it goes back
    // to the top. Otherwise position 13 with ten rows to a page becomes page 1, row 3.
    if (position < 0 || position >= std::max(count, 1)) {
        position = 0;
    }
    _page = position / RowsPerPage();
    _row = position % RowsPerPage();
    _selected = position;
}

int MatchListScreen::RowsPerPage() const {
    return GetScreenId() == TradeScreenId::kPloys ? kPloyRows : kListRows;
}

// Gives -1 for an index outside the list, which is how ShowDetail and Decide recognise an empty
// list.
int MatchListScreen::ItemAt(int index) const {
    return index >= 0 && index < std::ssize(_items) ? _items[static_cast<std::size_t>(index)] : -1;
}

// An index outside the list reads as taken, so a row with nothing in it is not offered as a
// choice.
int MatchListScreen::StatusAt(int index) const {
    return index >= 0 && index < std::ssize(_statuses) ? _statuses[static_cast<std::size_t>(index)] : kTaken;
}

void MatchListScreen::OnOpen() {
    // Back from a guild's members the guilds are chosen anew: a choice kept from before would send the match
    // straight back to the members.
    _decided = false;
    ShowMoney();
    ShowPages(_page, _lastPage);
    const ScreenId id = GetScreenId();
    if (id != TradeScreenId::kPloys) {
        SetMessage(kTitle, MessageCategory::System, id == TradeScreenId::kHoldings ? 1090 : 1091);
    } else {
        SetMessage(kTitle, MessageCategory::System, 1379);
    }
    // ShowPages comes before this, so the turners are hidden last when there is one page.
    if (_lastPage == 0) {
        Show(kPrevPageButton, false);
        Show(kNextPageButton, false);
    }
    SetText(kLevel, MenuData::FormatOrdinal(ManagementGame::GetMatchLevel()));
    SetText(kName, MenuData::GetCategory16Text(ManagementGame::GetMatchEntry()));
    ShowRows();
    ShowDetail();
    // On an empty list no row is shown, so the cursor is not placed. The last argument is false
    // when the row under the cursor is taken.
    if (!_items.empty()) {
        SetItemByName(RowName(_row), true, StatusAt(_selected) < kTaken);
    }
    SetCommandButtons(0, 4, 3, true);
}

// Stores the absolute position rather than page and row, each list in its own slot, for the next
// constructor to read. This happens after a cancel as well as after a decision.
void MatchListScreen::OnClose() {
    const ScreenId id = GetScreenId();
    if (id == TradeScreenId::kHoldings) {
        ManagementGame::SetHoldingsCursor(_selected);
    } else if (id == TradeScreenId::kGuilds) {
        ManagementGame::SetGroupCursor(_selected);
    } else {
        ManagementGame::SetActionCursor(_selected);
    }
}

void MatchListScreen::ShowRows() {
    const ScreenId id = GetScreenId();
    const std::int64_t money = ManagementGame::GetMatchFunds();
    const bool sealed = id != TradeScreenId::kPloys;
    // All the seals are cleared first because the loop below skips rows past the end of the list;
    // without this, seals from a fuller page would remain on a short last page. Ploys have no
    // seals, so both steps are passed over.
    for (int row = 0; sealed && row < kDoneMarks; ++row) {
        Show(DoneMarkName(row), false);
    }
    for (int row = 0; row < RowsPerPage(); ++row) {
        const int index = _page * RowsPerPage() + row;
        const bool shown = index < std::ssize(_items);
        ShowRow(RowName(row), shown);
        if (!shown) {
            continue;
        }
        if (sealed) {
            Show(DoneMarkName(row), StatusAt(index) >= kTaken);
        }
        // Items count from zero and their texts from one, hence the added one here and in the
        // other message calls.
        const int item = _items[static_cast<std::size_t>(index)];
        if (id == TradeScreenId::kPloys) {
            SetMessage(RowName(row), MessageCategory::TradeMove, item + 1);
            const auto* action = ManagementRows::FindAction(item);
            // A ploy that costs more than the funds is greyed but can still be put under the
            // cursor; Decide makes the same comparison and refuses it.
            SetColour(RowName(row), action && money < action->cost ? LabelColor::Grey : LabelColor::Black);
        } else {
            SetMessage(RowName(row),
                       id == TradeScreenId::kHoldings ? MessageCategory::TradeEntry : MessageCategory::TradeGroup,
                       item + 1);
            ShowStatusColour(RowName(row), StatusAt(index));
        }
    }
}

// Shows the figure for the selected item, read from _selected, so that field must be updated
// before the call. A taken holding or guild shows zero.
void MatchListScreen::ShowDetail() {
    const int item = ItemAt(_selected);
    if (item < 0) {
        SetText(kDetail, {});
        return;
    }
    const ScreenId id = GetScreenId();
    const bool taken = StatusAt(_selected) >= kTaken;
    if (id == TradeScreenId::kHoldings) {
        SetText(kDetail, MenuData::FormatNumber(taken ? 0 : ManagementGame::GetPledgeValue(item), false));
    } else if (id == TradeScreenId::kGuilds) {
        const std::int64_t value = ManagementGame::GetGroupPledgeValue(MatchSide::Player, item);
        // Guild values are rounded down to whole ten thousands, dividing before multiplying:
        // 1,234,567 is shown as 1,230,000.
        SetAmount(kDetail, taken ? 0 : value / 10'000 * 10'000);
    } else {
        const auto* action = ManagementRows::FindAction(item);
        SetAmount(kDetail, action ? action->cost : 0);
        // English leaves a space after the caption's colon; Japanese runs on.
        SetText(kMessage, MessageTable::GetText(MessageCategory::System, 1106) + (IsEnglish() ? " " : "") +
                              MessageTable::GetText(MessageCategory::TradeMoveInfo, item + 1));
    }
}

void MatchListScreen::OnUpdate() {
    // StepWaiting has to run first, as it is what advances the pause. A decided or cancelled list
    // then ignores input.
    if (StepWaiting() || _decided || _cancelled) {
        return;
    }
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Cancel(); },
        .close = [] {},  // A choice list keeps to back and decide; the close key has no meaning here.
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                // SelectByName may change _row. When it returns true the current selection is
                // decided; otherwise the touch has merely moved the cursor, and _selected and the
                // detail follow it.
                if (SelectByName(_row, _touchNames, name)) {
                    Decide();
                } else {
                    PlaySe17();
                    _selected = _page * RowsPerPage() + _row;
                    ShowDetail();
                }
            },
    });
}

void MatchListScreen::Move(int code) {
    const int page = _page;
    // The cursor may cross to another page, changing both _row and _page. A false return means
    // that nothing moved, so there is no sound and no redraw.
    if (!MovePagedGridCursor(_row, _page, code, RowsPerPage(), static_cast<int>(_items.size()), kColumns, 6)) {
        return;
    }
    PlaySe17();
    _selected = _page * RowsPerPage() + _row;
    SetItemByName(RowName(_row), true, StatusAt(_selected) < kTaken);
    ShowDetail();
    // Rows are redrawn when the page has changed; within a page the highlight and the detail are
    // enough.
    if (page != _page) {
        ShowPages(_page, _lastPage);
        ShowRows();
    }
}

// Sends each kind of list its own way. A guild raises _decided without a pause, because its
// members are chosen from next, while a ploy is paid for here and then waits.
void MatchListScreen::Decide() {
    const int item = ItemAt(_selected);
    if (item < 0) {
        return;
    }
    const ScreenId id = GetScreenId();
    if (id == TradeScreenId::kHoldings) {
        DecideHolding();
        return;
    }
    if (id == TradeScreenId::kGuilds) {
        if (StatusAt(_selected) >= kTaken) {
            PlaySe2();
            return;
        }
        PlaySe17();
        _decided = true;
        return;
    }
    const auto* action = ManagementRows::FindAction(item);
    // A ploy without a record costs nothing. Funds equal to the price are enough, so paying can
    // bring them to zero but not below.
    const std::int64_t price = action ? action->cost : 0;
    if (ManagementGame::GetMatchFunds() < price) {
        PlaySe2();
        return;
    }
    PlaySe17();
    ManagementGame::SetMatchFunds(ManagementGame::GetMatchFunds() - price);
    ShowMoney();
    HighlightPanel().ClearEntry(0);
    StartWaiting(kShortWait);
}

// Settles the chosen holding in one of three ways: it brings a new item, it is paid out in full
// and becomes the player's money, or it yields an amount for the match.
void MatchListScreen::DecideHolding() {
    const int entry = ItemAt(_selected);
    if (StatusAt(_selected) > kTaken - 1) {
        PlaySe2();
        return;
    }
    const EntryRecord& row = ManagementRows::Entry(entry);
    const ProgressRecord& progress = GameMain::Progress();
    // The list holds item numbers counted from one, with 0 for an empty place. The loop does not
    // stop at a match, so the last item not yet flagged wins: with bytes 3, 0 and 7 and neither
    // flag set, found ends as 6.
    int found = -1;
    for (const int byte : row.displayList) {
        if (byte != 0 && byte - 1 < progress._itemFlags.kLength && !progress._itemFlags[byte - 1]) {
            found = byte - 1;
        }
    }
    // With switchE on no number is drawn. Otherwise the draw is made even when found is -1, so it
    // advances the shared random generator either way.
    const bool lucky = ManagementGame::Switches().switchE || engine::Random::Shared().Range(0, 129) < row.displayByte;
    int wait = kShortWait;
    // All three conditions are needed for an item. In this branch the holding is not rolled, so
    // its status stays as it was.
    if (ManagementGame::GetMatchEntry() != ManagementGame::kFreeEntry && found >= 0 && lucky) {
        PlaySe17();
        _holdingChosen = true;
        ManagementGame::GrantItem(found);
        _amount = ManagementGame::GetGroupValue(MatchSide::Player, found, true);
        _found = found;
    } else {
        if (ManagementGame::RollHolding(MatchSide::Player, entry)) {
            AudioManager::PlaySe(AudioManager::MakeSoundName(2, kFullSound));
            const std::int64_t value = ManagementGame::GetMemberValue(entry);
            Show(kName, false);
            Show(kLevel, false);
            // The placeholder is filled before the text is fetched, so that the message can carry
            // the sum. The name and level labels were hidden just above, and the wait is longer to
            // leave time for reading.
            MessageTable::SetPlaceholder(kMoneyKey, MenuData::FormatNumber(value, false));
            SetText(kMessage, MessageTable::GetText(MessageCategory::System, kPaidInFull));
            wait = kLongWait;
            AddToFunds(value);
            ShowMoney();
        } else {
            PlaySe17();
            _amount = ManagementGame::GetHoldingValue(entry);
        }
        _holdingChosen = false;
        // The roll may have changed the status, so the snapshot is refreshed before ShowRows and
        // ShowDetail read it.
        _statuses[static_cast<std::size_t>(_selected)] = ManagementGame::GetHoldingStatus(MatchSide::Player, entry);
    }
    HighlightPanel().ClearEntry(0);
    ShowRows();
    ShowDetail();
    StartWaiting(wait);
}

// ---- A guild's members.

ManagementGameScreen79::ManagementGameScreen79(ScreenId id) : MatchChoiceScreen(id) {
    _prefabName = kPrefab;
    // The guild is taken from the list that lies beneath this page on the screen stack, so that
    // list must still be there when this page is built. A negative _group leaves the members empty
    // and the value at zero.
    if (const auto* guilds = FindStackedScreen<MatchListScreen>(1)) {
        _group = guilds->GetChosenGroup();
    }
    if (_group >= 0) {
        _members = ManagementGame::BuildGroupList(MatchSide::Player, _group, false);
    }
}

void ManagementGameScreen79::OnOpen() {
    SetMessage(kTitle, MessageCategory::TradeGroup, _group + 1);
    const std::int64_t value = _group >= 0 ? ManagementGame::GetGroupPledgeValue(MatchSide::Player, _group) : 0;
    SetAmount(kDetail, value / 10'000 * 10'000);
    ShowMoney();
    ShowRows();
    // The guild is called on as a whole, so the cursor stands at its name, and the page asks whether to call.
    SetItemByName(kTitle, true, true);
    SetText(kMessage, MessageTable::GetText(MessageCategory::System, kCallTheGuild));
    SetCommandButtons(0, 4, 3, true);
    GuidePanel().SetCell(kConfirmGuideSlot, kConfirmGuideCell);
    GuidePanel().SetCell(kBackGuideSlot, kBackGuideCell);
}

// Reads each member's status afresh instead of keeping a copy, so calling it again after Decide
// shows the new colours and seals. Rows past the last member are hidden together with their seals.
void ManagementGameScreen79::ShowRows() {
    for (int row = 0; row < kListRows; ++row) {
        const bool shown = row < std::ssize(_members);
        Show(RowName(row), shown);
        const int status =
            shown ? ManagementGame::GetHoldingStatus(MatchSide::Player, _members[static_cast<std::size_t>(row)]) : 0;
        Show(DoneMarkName(row), shown && status >= kTaken);
        if (shown) {
            SetMessage(RowName(row), MessageCategory::TradeEntry, _members[static_cast<std::size_t>(row)] + 1);
            ShowStatusColour(RowName(row), status);
        }
    }
}

void ManagementGameScreen79::OnUpdate() {
    if (StepWaiting() || _cancelled) {
        return;
    }
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Cancel(); },
        .close = [] {},  // A choice list keeps to back and decide; the close key has no meaning here.
    });
}

// Calls on every member still standing, each with its own roll. Those whose roll succeeds are paid
// out to the funds as one sum, and the others build up the amount that the guild brings to the
// match.
void ManagementGameScreen79::Decide() {
    std::int64_t paid = 0;
    std::int64_t income = 0;
    int failures = 0;
    bool success = false;
    for (const int entry : _members) {
        if (ManagementGame::IsHoldingTaken(MatchSide::Player, entry)) {
            continue;
        }
        if (ManagementGame::RollHolding(MatchSide::Player, entry)) {
            paid += ManagementGame::GetMemberValue(entry);
            success = true;
        } else {
            income += ManagementGame::GetHoldingValue(entry);
            ++failures;
        }
    }
    // The question and its key guides are removed before the pause, as neither key does anything
    // during it.
    SetText(kMessage, {});
    GuidePanel().SetCell(kConfirmGuideSlot, MenuGridPanel::kEmptyCell);
    GuidePanel().SetCell(kBackGuideSlot, MenuGridPanel::kEmptyCell);
    const int bonus = _group >= 0 ? ManagementGame::GetGroupBonus(MatchSide::Player, _group, true) : 0;
    // Fewer than two unsuccessful rolls bring no amount at all, even if one member had income.
    // Otherwise the bonus counts in tenths: three members with 300,000 between them and a bonus of
    // 5 give 450,000. Multiplying before dividing keeps the tenths from being lost.
    _amount = failures < 2 ? 0 : income + income * bonus / 10;
    int wait = kShortWait;
    if (success) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(2, kFullSound));
        MessageTable::SetPlaceholder(kMoneyKey, MenuData::FormatNumber(paid, false));
        SetText(kMessage, MessageTable::GetText(MessageCategory::System, kPaidInFull));
        wait = kLongWait;
        AddToFunds(paid);
        ShowMoney();
    } else {
        PlaySe17();
    }
    ShowRows();
    StartWaiting(wait);
}

// ---- The pledge.

ManagementGameScreen81::ManagementGameScreen81(ScreenId id) : MatchChoiceScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row <= kMaxSteps; ++row) {
        _touchNames.push_back(RowName(row));
    }
    // A step is two tenths of the price of the holding at stake, with the price cut to whole
    // tenths first: 1,234,567 gives 123,456 and then 246,912. A price under ten gives a step of
    // zero.
    const std::int64_t step = ManagementGame::GetMemberPrice(ManagementGame::GetMatchEntry()) / 10 * 2;
    _amounts = BuildAmounts(step, ManagementGame::GetMatchFunds());
    // The names were made for the largest possible list and are cut to the rows in use, so that a
    // hidden row cannot be picked by touch.
    _touchNames.resize(_amounts.size());
    _row = ManagementGame::GetFundsCursor();
    if (_row < 0 || _row >= std::ssize(_amounts)) {
        _row = 0;
    }
}

// Lists the multiples of the step that the money covers. If fewer than kMaxSteps fit, a final 0
// stands for everything the player has: a step of 200 and 500 in funds give 200, 400 and 0. A step
// of zero gives that entry alone, so the list is not empty and Decide has a row to read.
std::vector<std::int64_t> ManagementGameScreen81::BuildAmounts(std::int64_t step, std::int64_t money) {
    std::vector<std::int64_t> amounts;
    for (int n = 1; n <= kMaxSteps && step > 0; ++n) {
        if (money < step * n) {
            break;
        }
        amounts.push_back(step * n);
    }
    if (static_cast<int>(amounts.size()) < kMaxSteps) {
        amounts.push_back(0);
    }
    return amounts;
}

void ManagementGameScreen81::OnOpen() {
    ShowMoney();
    SetMessage(kTitle, MessageCategory::System, 1380);
    // Goes through every row of the prefab, not just those in use, so that the spare ones are
    // hidden. A zero amount is written as words instead of a number.
    for (int row = 0; row <= kMaxSteps; ++row) {
        const bool shown = row < std::ssize(_amounts);
        Show(RowName(row), shown);
        if (shown) {
            const std::int64_t amount = _amounts[static_cast<std::size_t>(row)];
            if (amount == 0) {
                SetMessage(RowName(row), MessageCategory::System, 1382);
            } else {
                SetText(RowName(row), MenuData::FormatNumber(amount, false));
            }
        }
    }
    SetItemByName(RowName(_row), true, true);
    SetCommandButtons(0, 4, 3, true);
}

void ManagementGameScreen81::OnClose() {
    ManagementGame::SetFundsCursor(_row);
}

void ManagementGameScreen81::OnUpdate() {
    if (StepWaiting() || _cancelled) {
        return;
    }
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Cancel(); },
        .close = [] {},  // A choice list keeps to back and decide; the close key has no meaning here.
        .other =
            [this](int code) {
                if (MoveGridCursor(_row, code, kColumns, static_cast<int>(_amounts.size()))) {
                    PlaySe17();
                    SetItemByName(RowName(_row), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_row, _touchNames, name)) {
                    Decide();
                } else {
                    PlaySe17();
                }
            },
    });
}

void ManagementGameScreen81::Decide() {
    PlaySe17();
    const std::int64_t funds = ManagementGame::GetMatchFunds();
    const std::int64_t chosen = _amounts.at(static_cast<std::size_t>(_row));
    // Zero is the entry for all the funds: with 500 in hand it pledges 500 and leaves nothing. The
    // pledge is taken from the funds here, before the pause, so the figure on the page already
    // shows what remains.
    _amount = chosen == 0 ? funds : chosen;
    ManagementGame::SetMatchFunds(funds - _amount);
    ShowMoney();
    StartWaiting(kShortWait);
}

void RegisterMatchScreens(ScreenFactory& factory) {
    factory.Register<ManagementGameScreen76>({TradeScreenId::kMatch});
    // The same class is registered under three ids, and each instance works out from its own id
    // which list it is. A fourth id would be treated as ploys in some of its branches and as
    // guilds in others.
    factory.Register<MatchListScreen>({TradeScreenId::kHoldings, TradeScreenId::kGuilds, TradeScreenId::kPloys});
    factory.Register<ManagementGameScreen79>({TradeScreenId::kGuildMembers});
    factory.Register<ManagementGameScreen81>({TradeScreenId::kPledge});
}

}  // namespace ember
