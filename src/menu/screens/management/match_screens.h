#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menu/screen_factory.h"
#include "menu/screens/management/menu_widget_holder.h"
#include "menu/screens/management/trade_screen.h"
#include "minigame/match/match_surroundings.h"

namespace ember {

/// Where a label's middle stands when its cloth would put it at `x`: no nearer the screen's sides than keeps its drawn
/// words within `edge` of the screen's middle.
float KeepWordsWithin(const UiLabel& label, float x, float edge);

/// The bidding itself (76): the rival's words along the top, the trader's along the foot, both piles' totals, and a
/// board of up to five commands that opens when the trader may act. The match runs the bidding and tells the screen
/// what to show; the screen tells the match what the trader chose.
class ManagementGameScreen76 final : public TradeScreen, public MatchScreenView {
public:
    static constexpr std::string_view kPrefab = "trade_match";
    static constexpr int kRowHeight = 46;
    static constexpr int kMaxRows = 5;

    enum class Mode { Idle = 0, Commands = 1, Results = 2, Withdraw = 3, Inactive = 4, Menu = 5 };

    explicit ManagementGameScreen76(ScreenId id);
    ~ManagementGameScreen76() override;

    Mode GetMode() const { return _mode; }
    int GetRowCount() const { return _rowCount; }
    const MenuWidgetHolder& GetCommandFrame() const { return _commandFrame; }

    // What the match asks.
    bool IsReady() const override { return _ready; }
    bool IsHolding() const override { return _mode == Mode::Menu; }
    bool IsCommandMenuOpen() const override { return _mode != Mode::Idle; }
    void SetValue(int phase) override;
    bool IsCommandChosen() const override { return _confirmed; }
    int GetChosenCommand() const override;
    bool IsRetreatChosen() const override { return _retreatConfirmed; }
    void BeginRetreat() override;
    void ShowPlayerMessage(Message message, std::int64_t value) override;
    void ShowRivalMessage(Message message, std::int64_t value) override;
    void ShowLevelUpMessage() override;
    void ShowLevelMessage(int level) override;
    void SetPlayerTotal(std::int64_t amount) override;
    void SetRivalTotal(std::int64_t amount) override;
    void ShowResult(Result result) override;
    void AddResultLine(ResultLine line, std::int64_t value) override;

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void BuildCommandList();
    void BuildWithdrawList();
    void ShowRows();
    void SetListActive(bool active);
    void Confirm();
    void ToggleWithdraw();
    void ToggleMenu();
    void ShowNextResultLine();
    void ShowMessage(int area, int kind, std::int64_t value);
    /// Counts down the frames that the level-up's words stand, then shows the level that waited behind them.
    void StepLevelUpHold();
    /// Moves each side's words with that side's cloth as the board slides, so that the seam between the cloths
    /// never crosses them; they stop at the screen's edge.
    void KeepWordsOnTheirCloths();

    /// A label that rides with one side's cloth, the line of words that it belongs to, and where the prefab and the
    /// layout put it.
    struct RidingLabel {
        std::string_view name;
        bool rivals = true;
        int line = 0;
        float x = 0;
    };
    /// The board's words, the rival's pile, and the trader's name and pile.
    static constexpr int kRidingLines = 3;

    Mode _mode = Mode::Commands;
    Mode _savedMode = Mode::Idle;
    int _cursor = 0;
    int _savedCursor = 0;
    int _rowCount = 0;
    std::array<int, kMaxRows> _rowKinds{};
    std::deque<std::pair<int, std::int64_t>> _resultLines;
    int _resultIndex = 0;
    /// Frames left in which the result stands without taking a key, so that a press meant for the bidding's last
    /// command does not pass it unread.
    int _resultHold = 0;
    /// Frames left in which the level-up's words keep the board's place, and the level that shows after them.
    int _levelUpHold = 0;
    std::optional<int> _heldLevel;
    bool _firstOpen = true;
    bool _confirmed = false;
    bool _retreatConfirmed = false;
    bool _ready = false;
    MenuWidgetHolder _commandFrame;
    MenuWidgetHolder _popup;
    std::vector<RidingLabel> _ridingLabels;
};

/// What the choosing screens of a match (77 to 81) share: they answer the match's questions, wait a little after a
/// choice, and keep their place in the mini-game's state between openings.
class MatchChoiceScreen : public TradeScreen, public MatchChoiceView {
public:
    bool IsDecided() const override { return _done; }
    bool IsCancelled() const override { return _cancelled; }
    std::int64_t GetChosenAmount() const override { return _amount; }
    bool IsHoldingChosen() const override { return false; }
    int GetChosenValue() const override { return 0; }
    int GetSelectedEntry() const override { return 0; }
    int GetChosenGroup() const override { return 0; }
    int GetSelectedAction() const override { return 0; }
    /// The same as the back command.
    void Cancel();

    int GetPage() const { return _page; }
    int GetRow() const { return _row; }
    bool IsWaiting() const { return _waiting; }
    const std::vector<int>& GetItems() const { return _items; }

protected:
    using TradeScreen::TradeScreen;

    /// The frames after a choice before `IsDecided`.
    void StartWaiting(int frames);
    /// True while waiting, which also counts the frame.
    bool StepWaiting();
    /// Writes the purse and lays its line afresh for the figure, from where the page first put it.
    void ShowMoney();
    /// A holding's or guild's row in the colour of its status: the nearer to changing hands, the warmer.
    void ShowStatusColour(std::string_view name, int status) const;

    int _row = 0;
    int _page = 0;
    int _lastPage = 0;
    int _selected = 0;
    std::vector<int> _items;
    std::vector<int> _statuses;
    bool _waiting = false;
    int _frameCount = 0;
    int _waitFrames = 10;
    bool _done = false;
    bool _cancelled = false;
    std::int64_t _amount = 0;

private:
    /// Where the page put the purse's caption and figure, before the line was first laid for its figure.
    struct MoneyHome {
        float caption = 0;
        float money = 0;
    };
    std::optional<MoneyHome> _moneyHome;
};

/// A match's paged list of holdings (77), guilds (78) or ploys (80).
class MatchListScreen final : public MatchChoiceScreen {
public:
    static constexpr std::string_view kListPrefab = "trade_match_list";
    static constexpr std::string_view kPloyPrefab = "trade_match_ploys";

    explicit MatchListScreen(ScreenId id);

    bool IsDecided() const override { return GetScreenId() == TradeScreenId::kGuilds ? _decided : _done; }
    bool IsHoldingChosen() const override { return _holdingChosen; }
    int GetChosenValue() const override { return _found; }
    int GetSelectedEntry() const override { return ItemAt(_selected); }
    int GetChosenGroup() const override { return ItemAt(_selected); }
    int GetSelectedAction() const override { return ItemAt(_selected); }
    /// 0-128 for a holding or guild; 128 has changed hands and cannot be chosen.
    int StatusAt(int index) const;

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    int RowsPerPage() const;
    int ItemAt(int index) const;
    void ShowRows();
    void ShowDetail();
    void Decide();
    void DecideHolding();
    void Move(int code);

    bool _decided = false;
    bool _holdingChosen = false;
    int _found = -1;
};

/// The members of the guild chosen on 78, called on together (79).
class ManagementGameScreen79 final : public MatchChoiceScreen {
public:
    static constexpr std::string_view kPrefab = "trade_match_guild";

    explicit ManagementGameScreen79(ScreenId id);

    int GetChosenGroup() const override { return _group; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowRows();
    void Decide();

    int _group = 0;
    std::vector<int> _members;
};

/// How much of the purse to pledge (81): up to ten steps of a fifth of the price, or all of it.
class ManagementGameScreen81 final : public MatchChoiceScreen {
public:
    static constexpr std::string_view kPrefab = "trade_match_pledge";
    static constexpr int kMaxSteps = 10;

    explicit ManagementGameScreen81(ScreenId id);

    /// 0 stands for all of the purse.
    static std::vector<std::int64_t> BuildAmounts(std::int64_t step, std::int64_t money);
    const std::vector<std::int64_t>& GetAmounts() const { return _amounts; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void Decide();

    std::vector<std::int64_t> _amounts;
};

void RegisterMatchScreens(ScreenFactory& factory);

}  // namespace ember
