/*
 * Shows the ranking page by page, the trader's own place among the others, with details of the
 * selected entry. The constructor copies the list and picks the page that holds the trader;
 * `OnOpen` fills the screen, and `OnUpdate` turns commands and touches into a new selection.
 * `_selectedIndex` has to stay equal to `_cursorRow + _page * kRows`, so code that moves the
 * cursor must also renew it before calling `ShowDetails`. The screen runs under more than one id,
 * and the id decides which buttons it offers and where it goes when left.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "sound/audio_manager.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kKind = "msg_system_none_Kind";
constexpr std::string_view kState = "msg_tradeStatus_none_State";
constexpr std::string_view kCount = "msg_system_none_Count_right";
constexpr int kTitleMessage = 968;
// The trader has no entry whose state could be looked up, so `ShowDetails` uses this one, which
// shows as message 31.
constexpr int kPlayerState = 30;

// Rows count from 0 in the code and from 1 in the prefab's names: row 0 is
// `msg_system_none_Name1`.
std::string RowName(int row) {
    return fmt::format("msg_system_none_Name{}", row + 1);
}
std::string PlaceName(int row) {
    return fmt::format("msg_system_none_Place{}_right", row + 1);
}
std::string ValueName(int row) {
    return fmt::format("msg_system_none_Worth{}_right", row + 1);
}
std::string ValueCaptionName(int row) {
    return fmt::format("msg_system_1371_WorthCaption{}", row + 1);
}
std::string MarkName(int row) {
    return fmt::format("pic_trade_mark_new_{}", row + 1);
}

/// A fresh offer, or the trader: the first mark; an offer for sale: the second; else none.
void ShowMark(const std::shared_ptr<UiSprite>& mark, bool fresh, bool listed) {
    if (!mark) {
        return;
    }
    mark->SetVisible(fresh || listed);
    if (fresh || listed) {
        // The fresh mark wins when both conditions hold.
        mark->SetTextureFromCache(MenuPicturePath(fresh ? "trade_mark_new" : "trade_mark_listed"), false);
    }
}

}  // namespace

ManagementGameScreen89::ManagementGameScreen89(ScreenId id) : TradeScreen(id) {
    _prefabName = kPrefab;
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(row));
    }
    // Copied once, so a change in the standings does not show until the screen is constructed
    // again.
    _ranking = ManagementGame::GetRankingList();
    _shownCount = std::min(kShownPlaces, static_cast<int>(_ranking.size()));
    // Takes the last place's index, so a full last page adds no blank one: if a page had ten rows,
    // 20 places would give 19 / 10 = 1, the second page. An empty ranking stays at page 0.
    _lastPage = std::max(_shownCount - 1, 0) / kRows;
    const int rank = ManagementGame::GetPlayerRank();
    // A rank outside the shown places leaves the page, cursor and selection at their initial
    // values.
    if (rank >= 1 && rank <= kShownPlaces && rank <= _shownCount) {
        _page = (rank - 1) / kRows;
        _cursorRow = (rank - 1) % kRows;
        _selectedIndex = rank - 1;
    }
}

void ManagementGameScreen89::OnOpen() {
    ShowParchment();
    SetAlign(kTitle, TextAlign::Centre);
    MenuData::AttachMarkerB(*GetRoot());
    ShowPages(_page, _lastPage);
    ShowTopFigures();
    SetMessage(kTitle, MessageCategory::System, kTitleMessage);
    ShowPage();
    ShowDetails();
    SlotPanel().SetSlotValue(0, 72);
    SetItemByName(RowName(_cursorRow), true, true);
    // Under the ranking's own id the first button argument is 1, and `CloseMenu` answers; under
    // another id it is 0, and closing does nothing.
    if (GetScreenId() == TradeScreenId::kRanking) {
        SetCommandButtons(1, 0, 3, true);
    } else {
        SetCommandButtons(0, 0, 3, true);
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, 5));
    }
    // Paired with `CloseRankingTrace` in `OnClose`.
    ManagementGame::OpenRankingTrace();
}

void ManagementGameScreen89::OnClose() {
    ManagementGame::CloseRankingTrace();
}

// Rewrites each row of the current page. Rows past the last shown place are hidden with their
// mark, which clears what a fuller page left there.
void ManagementGameScreen89::ShowPage() {
    SetNumber(kPageNumber, _page + 1);
    for (int row = 0; row < kRows; ++row) {
        const int place = row + _page * kRows + 1;
        const bool shown = place - 1 < _shownCount;
        ShowRow(RowName(row), shown);
        Show(PlaceName(row), shown);
        Show(ValueName(row), shown);
        Show(ValueCaptionName(row), shown);
        const auto mark = FindChild<UiSprite>(MarkName(row));
        if (!shown) {
            if (mark) {
                mark->SetVisible(false);
            }
            continue;
        }
        // Within the list, because `_shownCount` is never greater than its size.
        const int entry = _ranking[static_cast<std::size_t>(place - 1)];
        const bool player = entry == ManagementGame::kPlayerMarker;
        SetText(RowName(row), player ? OwnerHouseName() : MenuData::GetCategory16Text(entry));
        ShowMark(mark, player || MenuData::ByteListContains(entry, true), MenuData::ByteListContains(entry, false));
        SetNumber(PlaceName(row), place);
        SetAmount(ValueName(row), ManagementGame::GetValueOrTotal(entry));
    }
}

// An index past the shown places, as with an empty ranking, leaves the labels untouched.
void ManagementGameScreen89::ShowDetails() {
    if (_selectedIndex >= _shownCount) {
        return;
    }
    const int entry = _ranking[static_cast<std::size_t>(_selectedIndex)];
    int state = kPlayerState;
    std::string kind;
    if (entry == ManagementGame::kPlayerMarker) {
        kind = MenuData::GetKindName(GameMain::Progress()._careerStats[2] + 1);
    } else {
        state = MenuData::GetEntryState(entry, false);
        kind = MenuData::GetEntryKindName(entry);
    }
    SetText(kKind, kind);
    if (const auto label = Label(kState)) {
        // Message ids for states start at 1, the states themselves at 0.
        label->SetMessageId(state + 1);
    }
    SetNumber(kCount, MenuData::CountEntriesOfCategory(state));
    // Comes after the new message, since it scales the label by the words it then holds.
    FitLine(kState);
}

void ManagementGameScreen89::OnUpdate() {
    HandleListCommands({
        .back = [this] { Back(); },
        .close = [this] { CloseMenu(); },
        .other = [this](int code) { MoveCursor(code); },
        .touch =
            [this](std::string_view name) {
                // The index is worked out from `_cursorRow` as it stands after the call, and the
                // details follow only on a false result.
                if (!SelectByName(_cursorRow, _touchNames, name)) {
                    _selectedIndex = _cursorRow + _page * kRows;
                    ShowDetails();
                    PlaySe17();
                }
            },
    });
}

void ManagementGameScreen89::MoveCursor(int code) {
    // `MovePagedGridCursor` may change `_page`, so the old value is kept to tell whether the rows
    // must be written again. A move within the page renews only the details.
    const int page = _page;
    if (!MovePagedGridCursor(_cursorRow, _page, code, kRows, _shownCount, 1, 0)) {
        return;
    }
    PlaySe17();
    SetItemByName(RowName(_cursorRow), true, true);
    _selectedIndex = _cursorRow + _page * kRows;
    ShowDetails();
    if (page != _page) {
        ShowPage();
    }
}

void ManagementGameScreen89::CloseMenu() {
    if (GetScreenId() == TradeScreenId::kRanking) {
        PlaySe3();
        Manager().Call5(true);
    }
}

// The ranking's own id leaves with no screen to follow; another id returns to the hub, with the
// manager's flags set before the request.
void ManagementGameScreen89::Back() {
    PlaySe3();
    if (GetScreenId() == TradeScreenId::kRanking) {
        RequestScreenObject(ScreenId::None);
    } else {
        Manager().SetFlags(true, true);
        RequestScreen(TradeScreenId::kHubAgain, false);
    }
}

}  // namespace ember
