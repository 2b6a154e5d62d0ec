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

/// The trading game's screens by number.
namespace TradeScreenId {
constexpr auto kMatch = static_cast<ScreenId>(76);
constexpr auto kHoldings = static_cast<ScreenId>(77);
constexpr auto kGuilds = static_cast<ScreenId>(78);
constexpr auto kGuildMembers = static_cast<ScreenId>(79);
constexpr auto kPloys = static_cast<ScreenId>(80);
constexpr auto kPledge = static_cast<ScreenId>(81);
constexpr auto kHub = static_cast<ScreenId>(82);
constexpr auto kHubAgain = static_cast<ScreenId>(83);
constexpr auto kOwned = static_cast<ScreenId>(84);
constexpr auto kOwnedDetail = static_cast<ScreenId>(85);
constexpr auto kGroups = static_cast<ScreenId>(86);
constexpr auto kGroupDetail = static_cast<ScreenId>(87);
constexpr auto kMoves = static_cast<ScreenId>(88);
constexpr auto kRanking = static_cast<ScreenId>(89);
constexpr auto kKinds = static_cast<ScreenId>(90);
constexpr auto kPartners = static_cast<ScreenId>(91);
constexpr auto kDestinations = static_cast<ScreenId>(92);
constexpr auto kConfirmMove = static_cast<ScreenId>(93);
constexpr auto kOfferLists = static_cast<ScreenId>(94);
constexpr auto kCompanion = static_cast<ScreenId>(95);
constexpr auto kTurn = static_cast<ScreenId>(96);
constexpr auto kTurnAfterMatch = static_cast<ScreenId>(97);
constexpr auto kChallenge = static_cast<ScreenId>(98);
constexpr auto kRankingAfterTurn = static_cast<ScreenId>(99);
}  // namespace TradeScreenId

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

void RegisterManagementScreens(ScreenFactory& factory);

}  // namespace ember
