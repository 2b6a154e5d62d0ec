#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "minigame/match/coin_pile.h"
#include "minigame/match/match_board.h"
#include "minigame/match/match_event.h"
#include "minigame/match/match_surroundings.h"

namespace ember {

/// Where a match stands. `MatchController::GetStateValue` gives these; the values are fixed.
enum class MatchState : int {
    Start = 0,
    WaitForMatchScreen = 1,
    Intro = 2,  ///< The opening stake falls.
    Play = 3,
    HoldingsMenu = 4,
    GroupMenu = 5,
    GroupMemberMenu = 6,
    ActionMenu = 7,
    FundsMenu = 8,
    Retreat = 10,
    Result = 11,
    ResultScreen = 12,
    FadeOut = 13,
    Leave = 14,
};

/// Runs one match of the management mini-game at a time: the player and a rival pledge money into coin piles, and a
/// gauge from -256 to 256 slides towards the side whose settled pile is larger. The player wins at 256 and loses at
/// -256 or by retreating. One controller lasts the whole run; the main loop steps it while the mini-game has the frame.
class MatchController {
public:
    static constexpr float kGaugeEnd = 256;
    static constexpr int kPlayerStartInterval = 70;
    static constexpr int kRivalStartInterval = 80;
    static constexpr int kActionSlots = 64;
    /// Action numbers with a meaning of their own.
    static constexpr int kPassAction = 40;
    static constexpr int kNoAction = 63;

    /// `surroundings` must outlive the controller.
    explicit MatchController(MatchSurroundings& surroundings);
    ~MatchController();
    MatchController(const MatchController&) = delete;
    MatchController& operator=(const MatchController&) = delete;

    void Update();
    /// Drops the match without a result: a fade, then the leave.
    void RequestEnd();

    MatchState GetState() const { return _state; }
    float GetGauge() const { return _gauge; }
    float GetVelocity() const { return _velocity; }
    float GetDrift() const { return _drift; }
    std::int64_t GetBasePrice() const { return _basePrice; }
    std::int64_t GetPlayerTotal() const { return _playerTotal; }
    std::int64_t GetRivalTotal() const { return _rivalTotal; }
    int GetPlayerInterval() const { return _timers.playerInterval; }
    int GetRivalInterval() const { return _timers.rivalInterval; }
    int GetActionCount(bool player, int action) const;
    const std::vector<MatchEvent>& GetEvents() const { return _events; }
    const std::vector<MatchEvent>& GetActiveActions() const { return _activeActions; }
    const CoinPile& GetPlayerPile() const { return _playerPile; }
    const CoinPile& GetRivalPile() const { return _rivalPile; }
    const MatchBoard& GetBoard() const { return _board; }
    /// The entries that the last won match gained.
    const std::vector<int>& GetUnlocked() const { return _unlocked; }

    // ---- Parts of a frame, open to the tests that step a match by hand.

    void AddEvent(bool player, MatchEventKind kind, std::int64_t amount, int param);
    void ProcessEvents();
    void RecomputeVelocity();
    void StepLevelCycle();
    void StepDrift();
    void RivalStep();
    bool CanRivalUseAction(int action);
    void ApplyAction(int action, bool player);
    std::vector<int> CheckMovesWon();

private:
    struct Timers {
        int levelFrames = 0;
        bool secondHalf = false;
        int playerTimer = 0;
        int playerInterval = kPlayerStartInterval;
        int rivalTimer = 0;
        int rivalInterval = kRivalStartInterval;
        int driftTimer = 0;
        int resultDelay = 10;
    };

    // The states.
    void Start();
    void WaitForMatchScreen();
    void Intro();
    void Play();
    void SubMenu(int screen);
    void Retreat();
    void ShowResult();
    void WaitForResultScreen();
    void WaitForFade();
    void Leave();

    void StepPiles();
    void LayoutPiles();
    void HandleCommands();
    void CheckEnd();
    void EndPlay();

    // Events.
    bool StepFundsEvent(MatchEvent& event);
    bool StepPledgeEvent(MatchEvent& event, bool sound);
    bool StepLevelUpEvent(MatchEvent& event);
    bool OnActionEvent(MatchEvent& event);
    bool Settle(MatchEvent& event);
    void Finish(const MatchEvent& event);
    void ShowMessage(bool player, MatchScreenView::Message message, std::int64_t value);
    /// The pile's words for the event's amount, or what came into the purse where the pile gets nothing.
    void ShowPledgeMessage(const MatchEvent& event, MatchScreenView::Message message);
    CoinPile& PileOf(bool player) { return player ? _playerPile : _rivalPile; }
    std::int64_t& TotalOf(bool player) { return player ? _playerTotal : _rivalTotal; }
    std::array<int, kActionSlots>& CountsOf(bool player) { return player ? _playerActionCounts : _rivalActionCounts; }

    // Actions.
    void MoveGauge(float amount);
    void Swing(bool player);
    bool IsBlocked(int action);
    int Sign(bool player) const { return player ? 1 : -1; }
    void DoubleBasePrice();
    void LowerCount(bool player, int action);

    // The result.
    void GainEntries();
    void ShowWhatTheSettlementTakes(bool won);
    bool MoveChance();
    bool TestMove(int move);

    MatchSurroundings& _surroundings;
    MatchState _state = MatchState::Start;
    MatchBoard _board;
    CoinPile _playerPile;
    CoinPile _rivalPile;
    bool _madeParts = false;  ///< This match's start built the board and the piles.
    MatchScreenView* _matchScreen = nullptr;
    MatchChoiceView* _choiceScreen = nullptr;
    std::int64_t _purseAtChoice = 0;  ///< The trade purse when the open choice screen came up.
    std::int64_t _playerTotal = 0;
    std::int64_t _rivalTotal = 0;
    std::int64_t _openingStake = 0;
    Timers _timers;
    bool _playerBusy = false;
    bool _rivalBusy = false;
    bool _levelUpPending = false;
    std::vector<MatchEvent> _events;
    std::vector<MatchEvent> _activeActions;
    std::array<int, kActionSlots> _playerActionCounts{};
    std::array<int, kActionSlots> _rivalActionCounts{};
    std::int64_t _basePrice = 1;
    float _gauge = 0;
    float _velocity = 0;
    float _drift = 0;
    bool _retreated = false;
    std::vector<int> _unlocked;
    /// Lists that the rival's decisions and the actions fill again and again, keeping their room.
    struct Scratch {
        std::vector<int> entries;
        std::vector<int> before;
        std::vector<int> after;
    };
    Scratch _scratch;
};

}  // namespace ember
