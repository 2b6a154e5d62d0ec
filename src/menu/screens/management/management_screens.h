#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menu/screen_factory.h"
#include "menu/screens/management/trade_screen.h"

namespace ember {

/// The hub of the trading game (82 when a script starts it, 83 on the way back from a turn): the trader's standing on
/// the right, and on the left a menu of three levels. The ledger's six pages, the bidding, and a third level with the
/// lists of offers, the companion and leaving the trade, which asks first.
class ManagementGameScreen82 final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_hub";
    /// The variables that the scripts of the trade read and write.
    static constexpr std::string_view kStageVariable = "trade_stage";
    static constexpr std::string_view kGoalVariable = "trade_goal";
    static constexpr int kQuitGoal = 15;

    enum class Mode { Opening = 0, Top = 1, Ledger = 2, Other = 3, Quit = 4, Message = 5 };

    explicit ManagementGameScreen82(ScreenId id);

    Mode GetMode() const { return _mode; }
    int GetCursor(Mode mode) const { return _cursors.at(static_cast<std::size_t>(mode)); }

private:
    void OnOpen() override;
    void OnUpdate() override;

    void OnDecide();
    void OnCancel();
    void OnCloseMenu();
    void Refresh();
    void UpdateHelp();
    void ShowMessage(std::string text);
    void SetHelp(int message) const;
    void ShowOptions(std::span<const int> captions) const;
    int& Cursor() { return _cursors.at(static_cast<std::size_t>(_mode)); }
    void RequestPage(ScreenId id);

    Mode _mode = Mode::Opening;
    Mode _savedMode = Mode::Opening;
    std::array<int, 5> _cursors{};
    int _timer = 0;
    int _cursorHideFrames = 0;
};

/// One turn of the trade on the menu side (96): after a pause the season turns, the numbers are brought up to date
/// and a rival may come with a challenge; otherwise the turn's notices are read one by one. Entered again after a
/// challenge's match (97), it only reads the notices. Then the roll (99) when the trader stands among the first
/// twenty, else the hub again.
class ManagementGameTurnScreen final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_turn";
    static constexpr int kWaitFrames = 61;

    enum class TurnScreenState { Waiting = 0, Challenged = 1, Uncollected = 2, Collected = 3 };
    /// A notice: its kind and the value that picks its text.
    struct TurnNotice {
        int kind = 0;
        int value = 0;
    };

    explicit ManagementGameTurnScreen(ScreenId id);

    TurnScreenState GetState() const { return _state; }
    const std::deque<TurnNotice>& GetNotices() const { return _notices; }
    /// The text of the message line.
    std::string GetMessageText() const;
    /// The milestones of the turn; public for the tests, which set the scene before it.
    void ProcessTurnNotices();

private:
    void OnOpen() override;
    void OnUpdate() override;

    void Refresh();
    /// Lays the rows of figures under the accounts in the accounts' column.
    void LayFigureRows() const;
    void OnDecide();
    void AddNotice(int kind, int value) { _notices.push_back({kind, value}); }
    void ShowNextNotice();
    void SetGoal(int goal) const;

    TurnScreenState _state = TurnScreenState::Waiting;
    int _waitFrames = 0;
    std::deque<TurnNotice> _notices;
};

/// The merchants' roll (89 from the ledger, 99 after a turn): the first twenty places three to a page, opening on the
/// trader's own place, with the trade and the house of the one under the cursor.
class ManagementGameScreen89 final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_ranking";
    static constexpr int kRows = 3;
    static constexpr int kShownPlaces = 20;

    explicit ManagementGameScreen89(ScreenId id);

    int GetPage() const { return _page; }
    int GetRow() const { return _cursorRow; }
    int GetSelectedIndex() const { return _selectedIndex; }
    int GetShownCount() const { return _shownCount; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    void ShowPage();
    void ShowDetails();
    void MoveCursor(int code);
    void CloseMenu();
    void Back();

    std::vector<int> _ranking;
    int _shownCount = 0;
    int _lastPage = 0;
    int _page = 0;
    int _cursorRow = 0;
    int _selectedIndex = 0;
};

/// The holdings that the current set-up offers to bid for (92), four to a page, with the one under the cursor:
/// its figure, who holds it, its price and the fee of going to its bidding, its worth, its marks and its kinds.
class ManagementGameScreen92 final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_destinations";
    static constexpr int kRows = 4;

    explicit ManagementGameScreen92(ScreenId id);

    int GetSelectedEntry() const;
    bool IsInMarkedList1() const { return _inMarkedList1; }
    bool IsInMarkedList0() const { return _inMarkedList0; }
    const std::vector<int>& GetDestinations() const { return _destinations; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;

    void ShowPage();
    void ShowDetails();
    void MoveCursor(int code);
    void Decide();

    int _cursorRow = 0;
    int _selectedIndex = 0;
    bool _inMarkedList1 = false;
    bool _inMarkedList0 = false;
    int _page = 0;
    int _lastPage = 0;
    std::vector<int> _destinations;
    std::vector<int> _ownedGroups;
};

/// The question before a bidding (93): the chosen holding's details, and yes pays the fee and hands the bidding to
/// the match.
class ManagementGameScreen93 final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_confirm";
    /// How long a fresh offer's words stay before the menu closes.
    static constexpr int kClosingFrames = 48;

    explicit ManagementGameScreen93(ScreenId id);

    int GetEntry() const { return _entry; }
    int GetCursor() const { return _cursor; }
    bool IsClosingLater() const { return _state == 1; }

private:
    void OnOpen() override;
    void OnUpdate() override;

    void ShowEntryDetails();
    void Decide();
    void CloseMenu();
    void Back();

    int _entry = 0;
    int _cursor = 1;
    bool _inMarkedList1 = false;
    bool _inMarkedList0 = false;
    int _state = 0;
    int _waitFrames = kClosingFrames;
};

/// A rival's challenge (98): the rival and the holding it wants, which is no longer the trader's from this moment;
/// decide goes to the match that may win it back.
class ManagementGameScreen98 final : public TradeScreen {
public:
    static constexpr std::string_view kPrefab = "trade_challenge";

    explicit ManagementGameScreen98(ScreenId id);

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnDecide();
};

void RegisterManagementScreens(ScreenFactory& factory);

}  // namespace ember
