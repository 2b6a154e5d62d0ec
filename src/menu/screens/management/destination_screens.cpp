/*
 * Leads the player from choosing a holding to bid for, or from being challenged for one, into the
 * match. The destination list keeps a row and a page, derives the selected index from them and
 * shows that holding's details; the question screen copies the selection from the list lying below
 * it on the stack and charges the fee once the player agrees. The challenge screen takes its
 * holding and rival from ManagementGame instead and has no way to decline. Both routes store the
 * match's mode, entry and rival in ManagementGame before CloseIntoMatch starts the change of
 * state.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "minigame/management_rows.h"
#include "minigame/match/match_board.h"
#include "sound/audio_manager.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kDetailIcon = "icon_none_Detail";
constexpr std::string_view kDetailName = "msg_system_none_DetailName";
constexpr std::string_view kPrice = "msg_system_none_Price";
constexpr std::string_view kFee = "msg_system_none_Fee";
constexpr std::string_view kWorth = "msg_system_none_Worth";
constexpr std::string_view kFreshMark = "pic_trade_mark_new_1";
constexpr std::string_view kGuildMark = "pic_trade_mark_guild_1";
constexpr std::string_view kMessage = "msg_system_none_Message";
constexpr std::string_view kDescription = "msg_tradeStatus_none_Description";
constexpr std::string_view kKindName = "msg_system_none_Kind";
constexpr std::string_view kRank = "msg_system_none_Rank_right";
constexpr std::string_view kRankUnit = "msg_system_951_RankUnit";
/// The house that answers for the holding, or the holding itself where none does.
constexpr std::string_view kHolder = "msg_system_none_Holder";
constexpr float kEnglishHolderX = 69.4F;
constexpr std::string_view kCount = "msg_system_none_Count_right";
constexpr std::string_view kTotal = "msg_system_none_Total";
constexpr std::string_view kCaption = "msg_system_none_Caption_center";
constexpr std::array<std::string_view, 2> kChoices{"msg_system_1252_Yes_center", "msg_system_1253_No_center"};
/// What the free bidding shows where the others have numbers.
constexpr std::string_view kNoFigure = "-";
constexpr std::string_view kNoRank = "--";
// Passed to ShowFigure as it stands, whereas icon numbers from the entry table are lowered by one
// first.
constexpr int kFreeGraphic = 215;
constexpr int kFreeDescription = 26;
constexpr int kFreeKind = 11;
constexpr int kHeldBy = 1010;
constexpr int kUnclaimed = 1011;
constexpr int kHouseSeat = 1012;
constexpr int kQuestion = 1016;
constexpr int kPayAndGo = 1020;
constexpr int kFreshOffer = 1021;
constexpr int kStruckFromList = 1350;
constexpr int kRivalRows = 20;
constexpr int kMoveMusicFade = 750;

/// The match's board decodes while the menu fades out into it.
void CloseIntoMatch(MenuManager& manager) {
    MatchBoard::DecodeSoon();
    // The match's mode, entry and rival must already be stored when this is reached, as nothing is
    // passed along here.
    manager.BeginClose(MainState::ManagementGame, true, false);
}

std::string RowName(int row) {
    return fmt::format("msg_system_none_Dest{}", row + 1);
}
std::string ItemName(int place) {
    return fmt::format("msg_tradeKind_none_Item{}", place + 1);
}
std::string ItemValueName(int place) {
    return fmt::format("msg_system_none_Item{}Value_right", place + 1);
}

// A state is a rival only if it lies below both kRivalRows and the size of the rival table: with
// 12 rivals, state 11 passes and 12 does not. Negative states fail at once, so the result guards
// every use of the state as a rival's row in these screens.
bool IsRivalRow(int state) {
    return state >= 0 && state < kRivalRows && state < std::ssize(ManagementGameTables::GetRivals());
}

/// The entry that stands for a rival's house: the one the rival is named after.
int Representative(int state) {
    // guardedEntry counts from 1 while entries count from 0, so a guardedEntry of 7 stands for
    // entry 6. States that are no rival give -1, which callers must test before using it as an
    // entry.
    return IsRivalRow(state) ? ManagementRows::Rival(state).guardedEntry - 1 : -1;
}

void ShowMark(const std::shared_ptr<UiSprite>& mark, bool fresh, bool listed) {
    if (!mark) {
        return;
    }
    // One sprite serves both marks by changing its texture. If both flags are set the new mark
    // wins; if neither is, the sprite is hidden and keeps its old texture.
    mark->SetVisible(fresh || listed);
    if (fresh || listed) {
        mark->SetTextureFromCache(MenuPicturePath(fresh ? "trade_mark_new" : "trade_mark_listed"), false);
    }
}

/// The trades that a holding counts in, each with how many times it counts there: "Clothing ×1".
void ShowKindRows(const MenuScreen& screen, int entry) {
    const EntryRecord& row = ManagementRows::Entry(entry);
    for (int place = 0; place < 4; ++place) {
        // Each holding has four places, and a kind of 0 means an empty one, whose name and count
        // are both hidden. The labels are reused from holding to holding, so visibility is set
        // both ways every time.
        const int kind = row.kindList[static_cast<std::size_t>(place)];
        const auto item = screen.FindChild<UiLabel>(ItemName(place));
        const auto value = screen.FindChild<UiLabel>(ItemValueName(place));
        if (item) {
            item->SetVisible(kind != 0);
            if (kind != 0) {
                item->SetMessageId(kind);
            }
        }
        if (value) {
            value->SetVisible(kind != 0);
            value->SetText(fmt::format("×{}", ManagementGame::GetKindWeight(entry, place)));
        }
    }
}

// Expects a graphic number counted from 0. Callers with an iconNumber subtract one, so iconNumber
// 40 is passed as 39.
void ShowFigure(const std::shared_ptr<UiIconWidget>& icon, int graphic) {
    if (icon) {
        icon->SetGraphic(graphic, false);
        icon->SetMotionEnabled(false);
        icon->SetRenderQueue(4000);
        icon->SetVisible(true);
    }
}

}  // namespace

// ---- The destinations.

ManagementGameScreen92::ManagementGameScreen92(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    _destinations = MenuData::GetEntriesForTab(ManagementGame::ScenarioIndex);
    // Pages count from 0, so this is the last valid page and not the page count. With six rows,
    // say, 12 entries give 11 / 6 = 1 and 13 entries give 2; an empty list gives 0.
    _lastPage = std::max(static_cast<int>(_destinations.size()) - 1, 0) / kRows;
    const ProgressRecord& progress = GameMain::Progress();
    for (int group = 0; group < ManagementRows::CountGroups(); ++group) {
        const auto& members = ManagementRows::Group(group).members;
        const bool owned = std::ranges::any_of(members, [&](int member) {
            // Group members are numbered from 1, with 0 for an empty place: member 5 is looked up
            // in slot 4. The two tests must come before the lookup, since they keep the index
            // within the owned slots.
            return member != 0 && member - 1 < ManagementGame::kEntrySlots && progress._ownedEntries[member - 1];
        });
        if (owned) {
            _ownedGroups.push_back(group);
        }
    }
}

// Gives -1 when the index lies past the end, which is what happens with an empty list. ShowDetails
// and Decide both stop on that value before they look anything up.
int ManagementGameScreen92::GetSelectedEntry() const {
    return _selectedIndex < std::ssize(_destinations) ? _destinations[static_cast<std::size_t>(_selectedIndex)] : -1;
}

void ManagementGameScreen92::OnOpen() {
    SetAlign(kWorth, TextAlign::Left);
    MenuData::AttachMarkerA(*GetRoot());
    ShowPages(_page, _lastPage);
    ShowTopFigures();
    ShowSetupPartner();
    SetMessage(kTitle, MessageCategory::System, 961);
    ShowPage();
    ShowDetails();
    // An empty list has no row to highlight, though the screen still opens with its figures and
    // buttons.
    if (!_destinations.empty()) {
        SetItemByName(RowName(_cursorRow), true, true);
    }
    SetCommandButtons(1, 4, 3, true);
}

void ManagementGameScreen92::ShowPage() {
    SetNumber(kPageNumber, _page + 1);
    for (int row = 0; row < kRows; ++row) {
        // Turns a row on the page into a place in the whole list: with six rows, row 2 of page 1
        // is index 8. Rows past the end of a short last page are hidden instead of being filled.
        const int index = row + _page * kRows;
        const bool shown = index < std::ssize(_destinations);
        ShowRow(RowName(row), shown);
        if (shown) {
            SetText(RowName(row), MenuData::GetCategory16Text(_destinations[static_cast<std::size_t>(index)]));
        }
    }
}

void ManagementGameScreen92::ShowDetails() {
    const int entry = GetSelectedEntry();
    if (entry < 0) {
        return;
    }
    const auto icon = FindChild<UiIconWidget>(kDetailIcon);
    const std::string separator = IsEnglish() ? " " : "";
    // The free bidding is dealt with before any table row is read. Its trades, marks and figures
    // must be hidden or overwritten one by one, or those of the previously selected holding would
    // stay on screen.
    if (entry == ManagementGame::kFreeEntry) {
        for (int place = 0; place < 4; ++place) {
            Show(ItemName(place), false);
            Show(ItemValueName(place), false);
        }
        SetText(kPrice, std::string(kNoFigure));
        SetText(kFee, std::string(kNoRank));
        SetText(kWorth, std::string(kNoRank));
        Show(kFreshMark, false);
        Show(kGuildMark, false);
        SetText(kDetailName, MenuData::GetCategory16Text(entry) + separator +
                                 MessageTable::GetText(MessageCategory::System, kUnclaimed));
        ShowFigure(icon, kFreeGraphic);
        return;
    }
    ShowFigure(icon, ManagementRows::Entry(entry).iconNumber - 1);
    const int state = MenuData::GetEntryState(entry, false);
    const int representative = Representative(state);
    // At most one of the two flags ends up set, with list 1 taking precedence. The question screen
    // copies them, and its Decide uses them to choose how the match starts.
    _inMarkedList1 = MenuData::ByteListContains(entry, true);
    _inMarkedList0 = !_inMarkedList1 && MenuData::ByteListContains(entry, false);
    // A holding in neither list takes the mark of the rival's house, looked up under the entry
    // that stands for it. Its own listing therefore comes before the house's.
    if (!_inMarkedList1 && !_inMarkedList0 && IsRivalRow(state)) {
        _inMarkedList1 = MenuData::ByteListContains(representative, true);
        _inMarkedList0 = !_inMarkedList1 && MenuData::ByteListContains(representative, false);
    }
    ShowMark(FindChild<UiSprite>(kFreshMark), _inMarkedList1, _inMarkedList0);
    const bool inOwnedGroup = std::ranges::any_of(_ownedGroups, [&](int group) {
        const auto& members = ManagementRows::Group(group).members;
        // Members count from 1, so entry 4 is searched for as 5.
        return std::ranges::find(members, entry + 1) != members.end();
    });
    Show(kGuildMark, inOwnedGroup);
    ShowKindRows(*this, entry);
    // A rival's house goes by the holding it guards: that holding is named as its seat, the rival's others as held by
    // the house, and those of no rival as unclaimed.
    const bool rivals = IsRivalRow(state);
    // If rival 3 guards entry 6, entry 6 reads as the seat of its house, and another holding with
    // state 3 is shown under the rival's name as held by it.
    const bool seat = rivals && entry == representative;
    if (!rivals || seat) {
        SetText(kDetailName, MenuData::GetCategory16Text(entry) + separator +
                                 MessageTable::GetText(MessageCategory::System, seat ? kHouseSeat : kUnclaimed));
    } else {
        SetText(kDetailName,
                MenuData::GetEntryName(state) + separator + MessageTable::GetText(MessageCategory::System, kHeldBy));
    }
    const std::int64_t price = ManagementGame::GetMemberPrice(entry);
    SetAmount(kPrice, price);
    // The fee shown is a tenth of the price in whole numbers, so 12345 gives 1234. The amount
    // tested and charged comes from GetEntryFee, so a change here alters the display alone.
    SetAmount(kFee, price / 10);
    SetAmount(kWorth, ManagementGame::GetScaledValue(entry));
    SetAlign(kWorth, TextAlign::Left);
}

void ManagementGameScreen92::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other = [this](int code) { MoveCursor(code); },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_cursorRow, _touchNames, name)) {
                    Decide();
                } else {
                    // The touch changes only the row, so the index is worked out again from row
                    // and page before ShowDetails reads it.
                    _selectedIndex = _cursorRow + _page * kRows;
                    PlaySe17();
                    ShowDetails();
                }
            },
    });
}

void ManagementGameScreen92::MoveCursor(int code) {
    // The old page is kept because the move can change both row and page. The rows are redrawn
    // only when the page differs, while the details follow every move.
    const int page = _page;
    if (!MovePagedGridCursor(_cursorRow, _page, code, kRows, static_cast<int>(_destinations.size()), 1, 2)) {
        return;
    }
    PlaySe17();
    _selectedIndex = _cursorRow + _page * kRows;
    SetItemByName(RowName(_cursorRow), true, true);
    ShowDetails();
    if (page != _page) {
        ShowPage();
    }
}

void ManagementGameScreen92::Decide() {
    const int entry = GetSelectedEntry();
    // The empty case is tested first so that no fee is looked up for entry -1. Funds equal to the
    // fee are enough: with a fee of 500, 500 passes and 499 is refused.
    if (entry < 0 || GameMain::Progress()._funds < ManagementGame::GetEntryFee(entry)) {
        PlaySe2();
        return;
    }
    PlaySe17();
    // Nothing is charged yet, so the player can still turn back at the question without loss.
    RequestScreen(TradeScreenId::kConfirmMove, false);
}

// ---- The question.

ManagementGameScreen93::ManagementGameScreen93(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(kChoices.begin(), kChoices.end());
    // Index 1 is the screen below this one. The selection and its flags are copied once here, and
    // everything later on this screen works from the copies.
    if (const auto* list = FindStackedScreen<ManagementGameScreen92>(1)) {
        _entry = list->GetSelectedEntry();
        _inMarkedList1 = list->IsInMarkedList1();
        _inMarkedList0 = list->IsInMarkedList0();
    }
}

void ManagementGameScreen93::OnOpen() {
    for (const std::string_view name : {kWorth, kTotal, kPrice, kFee}) {
        SetAlign(name, TextAlign::Left);
    }
    MenuData::AttachMarkerC(*GetRoot());
    ShowTopFigures();
    ShowSetupPartner();
    SetMessage(kCaption, MessageCategory::System, kQuestion);
    ShowEntryDetails();
    SetItemByName(kChoices[static_cast<std::size_t>(_cursor)], true, true);
    if (IsEnglish()) {
        SetChildLocalX(kHolder, kEnglishHolderX);
        SwapRankAndUnit(kRank, kRankUnit);
    }
    SetCommandButtons(1, 0, 3, true);
}

void ManagementGameScreen93::ShowEntryDetails() {
    const auto icon = FindChild<UiIconWidget>(kDetailIcon);
    SetText(kDetailName, MenuData::GetCategory16Text(_entry));
    if (_entry == ManagementGame::kFreeEntry) {
        Show(kFreshMark, false);
        SetText(kHolder, MenuData::GetCategory16Text(_entry));
        SetText(kKindName, MenuData::GetKindName(kFreeKind));
        SetText(kCount, std::string(kNoFigure));
        SetText(kTotal, std::string(kNoFigure));
        SetText(kPrice, std::string(kNoFigure));
        SetText(kRank, std::string(kNoRank));
        SetMessage(kMessage, MessageCategory::System, kPayAndGo);
        SetMessage(kDescription, MessageCategory::TradeStatus, kFreeDescription);
        FitToBox(kDescription);
        ShowFigure(icon, kFreeGraphic);
        return;
    }
    const int state = MenuData::GetEntryState(_entry, false);
    ShowMark(FindChild<UiSprite>(kFreshMark), _inMarkedList1, _inMarkedList0);
    // Starts with the holding's own icon and swaps it for that of the rival's house when there is
    // one. The number still counts from 1 here and is lowered only when it is drawn at the end.
    int graphic = ManagementRows::Entry(_entry).iconNumber;
    if (IsRivalRow(state)) {
        const int representative = Representative(state);
        if (ManagementRows::HasEntry(representative)) {
            graphic = ManagementRows::Entry(representative).iconNumber;
        }
    }
    SetText(kHolder, IsRivalRow(state) ? MenuData::GetEntryName(state) : MenuData::GetCategory16Text(_entry));
    // Rivals are ranked by their group position, and states 21 to 23 by the holding's place in its
    // group list. Any other state leaves 0, which is shown as two dashes.
    int rank = 0;
    if (IsRivalRow(state)) {
        rank = MenuData::GetGroupPositionOfSlot(state);
    } else if (state > 20 && state <= 23) {
        rank = MenuData::IndexInGroupList(_entry);
    }
    SetText(kRank, rank > 0 ? std::to_string(rank) : std::string(kNoRank));
    // For a rival the total covers everything the house holds; otherwise it is the value of this
    // holding by itself.
    SetAmount(kTotal,
              IsRivalRow(state) ? MenuData::SumValuesForCategory(state) : ManagementGame::GetValueOrTotal(_entry));
    SetText(kKindName, MenuData::GetEntryKindName(IsRivalRow(state) ? Representative(state) : _entry));
    SetNumber(kCount, MenuData::CountEntriesOfCategory(state));
    const std::int64_t price = ManagementGame::GetMemberPrice(_entry);
    SetAmount(kPrice, price);
    SetAmount(kFee, price / 10);
    SetAmount(kWorth, ManagementGame::GetScaledValue(_entry));
    SetMessage(kMessage, MessageCategory::System, _inMarkedList1 ? kFreshOffer : kPayAndGo);
    // Descriptions are numbered from 1, so state 0 shows text 1. A negative state has no
    // description, and the label is left as it was.
    if (state >= 0) {
        SetMessage(kDescription, MessageCategory::TradeStatus, state + 1);
        FitToBox(kDescription);
    }
    ShowFigure(icon, graphic - 1);
}

void ManagementGameScreen93::OnUpdate() {
    // State 1 is the pause in which the player reads that the list has been struck out. Input is
    // ignored until the count drops below zero: starting from 30, the 31st update begins the
    // close.
    if (_state == 1) {
        if (--_waitFrames < 0) {
            CloseIntoMatch(Manager());
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back = [this] { Back(); },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 2, static_cast<int>(kChoices.size()))) {
                    SetItemByName(kChoices[static_cast<std::size_t>(_cursor)], true, true);
                    PlaySe17();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_cursor, _touchNames, name)) {
                    Decide();
                } else {
                    PlaySe17();
                }
            },
    });
}

void ManagementGameScreen93::CloseMenu() {
    PlaySe3();
    Manager().Call5(true);
}

void ManagementGameScreen93::Back() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void ManagementGameScreen93::Decide() {
    // Cursor 1 is the No choice and behaves like the back key. It must leave before the lines
    // below change the match settings or the funds.
    if (_cursor == 1) {
        Back();
        return;
    }
    PlaySe5();
    AudioManager::FadeOutBgm(kMoveMusicFade);
    // Results of an earlier match are cleared and the mode and entry set ahead of the branches,
    // because the free bidding and the paid one both rely on them.
    ManagementGame::SetWonEntries({});
    ManagementGame::SetMatchMode(0);
    ManagementGame::SetMatchEntry(_entry);
    // The free bidding returns before the fee is taken, and it has no rival.
    if (_entry == ManagementGame::kFreeEntry) {
        ManagementGame::SetRivalIndex(ManagementGame::kNoRival);
        CloseIntoMatch(Manager());
        return;
    }
    // Only the stored list is cleared. The copied flag stays set, so the test further down still
    // knows to show the message.
    if (_inMarkedList1) {
        MenuData::ClearIdList(true);
    }
    // The funds are not tested again here; this relies on the destination list having refused any
    // holding the player could not pay for.
    GameMain::Progress()._funds -= ManagementGame::GetEntryFee(_entry);
    const int state = MenuData::GetEntryState(_entry, false);
    // A holding that no house answers for is bid for as the free bidding is.
    ManagementGame::SetRivalIndex(state >= 0 ? state : ManagementGame::kNoRival);
    ManagementGame::SetUseSubstituteRow(_inMarkedList0);
    // With list 1 the match waits while OnUpdate counts down, so that the message can be read.
    // Otherwise the menu closes at once.
    if (_inMarkedList1) {
        _state = 1;
        SetMessage(kMessage, MessageCategory::System, kStruckFromList);
    } else {
        CloseIntoMatch(Manager());
    }
}

// ---- The challenge.

ManagementGameScreen98::ManagementGameScreen98(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
}

void ManagementGameScreen98::OnOpen() {
    ShowParchment();
    const int group = ManagementGame::GetChallengerRival();
    const int entry = ManagementGame::GetChallengedEntry();
    MenuData::AttachMarkerA(*GetRoot());
    // The holding is at stake from now on, whatever follows.
    if (entry >= 0 && entry < ManagementGame::kEntrySlots) {
        GameMain::Progress()._ownedEntries[entry] = false;
    }
    ShowTopFigures();
    // This is -1 when the challenger is no rival row. The mark, the kind name and the house's icon
    // each test for that and are left out or blank.
    const int representative = Representative(group);
    Show(kFreshMark, false);
    // Only the second list is consulted here, so the mark is either the listed one or hidden,
    // never the new one.
    if (representative >= 0 && MenuData::ByteListContains(representative, false)) {
        ShowMark(FindChild<UiSprite>(kFreshMark), false, true);
    }
    SetMessage(kTitle, MessageCategory::System, 1050);
    SetMessage(kCaption, MessageCategory::System, kQuestion);
    SetText("msg_system_none_GroupName", MenuData::GetEntryName(group));
    SetText(kDetailName, MenuData::GetCategory16Text(entry));
    SetAmount(kWorth, ManagementGame::GetScaledValue(entry));
    Show("pic_trade_mark_guild_1", MenuData::SharesTagWithOwned(entry));
    ShowKindRows(*this, entry);
    SetText(kKindName, representative >= 0 ? MenuData::GetEntryKindName(representative) : std::string());
    SetNumber(kCount, MenuData::CountEntriesOfCategory(group));
    SetNumber(kRank, MenuData::GetGroupPositionOfSlot(group));
    SetAmount(kTotal, MenuData::SumValuesForCategory(group));
    // The placeholder has to be filled in before the message is fetched on the next line, so that
    // the text can name the holding at stake.
    MessageTable::SetPlaceholder("entry", MenuData::GetCategory16Text(entry));
    SetText(kMessage, MessageTable::GetText(MessageCategory::System, 1051));
    if (group >= 0) {
        SetMessage(kDescription, MessageCategory::TradeStatus, group + 1);
    }
    // The house's words stand in the middle of their pane, at the size of the lines above them where they fit.
    SetAlign(kDescription, TextAlign::Centre);
    FitToBox(kDescription);
    ShowFigure(FindChild<UiIconWidget>("icon_none_Entry"), ManagementRows::Entry(entry).iconNumber - 1);
    // Two figures are shown, the holding's and the house's, and the second needs a valid row to
    // take its icon from.
    if (ManagementRows::HasEntry(representative)) {
        ShowFigure(FindChild<UiIconWidget>("icon_none_Group"), ManagementRows::Entry(representative).iconNumber - 1);
    }
    AudioManager::PlayBgmByNumber(72);
    SetCommandButtons(0, 4, 0, true);
}

void ManagementGameScreen98::OnUpdate() {
    // A touch on the confirm button and the confirm command are the only input acted on, so the
    // screen can be left only by going into the match.
    if (InputManager::GetTouchedButtonName(0) == MenuCommandPanel::kConfirmButton ||
        InputManager::BuildFallbackCodes(0, 0) == CommandCode::kConfirm) {
        OnDecide();
    }
}

void ManagementGameScreen98::OnDecide() {
    PlaySe5();
    // Mode 1 marks a defence against a challenger, where the question screen sets 0 for the
    // player's own bid. No fee is taken on this route.
    ManagementGame::SetMatchMode(1);
    ManagementGame::SetMatchEntry(ManagementGame::GetChallengedEntry());
    ManagementGame::SetRivalIndex(ManagementGame::GetChallengerRival());
    CloseIntoMatch(Manager());
}

}  // namespace ember
