#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ember {

class ProgressRecord;

/// Which side of a match a rule works on. The values are those that the rules and the screens pass.
enum class MatchSide : int { Rival = 0, Player = 1 };

/// The management mini-game: a small board game of holdings and rivals. The player owns entries of the market, which
/// pay into the funds every turn, and wins more of them in matches against rivals.
///
/// One class is both the game's facade and its running state. What a save must keep lives in the progress record;
/// what lasts only while the game runs (the match being played, the lists that the turn screens show, four cursors)
/// lives in one state object, made on first use and dropped when the mode ends. Every operation is static: the
/// screens, the match controller and the turn rules reach the state only through them.
///
/// Entries, kinds, groups and rivals are row indices of `ManagementGameTables`. The pseudo-entry `kFreeEntry` has no
/// row: it costs nothing and its match never drifts. Money is 64-bit and never passes `kMoneyLimit`.
class ManagementGame {
public:
    using List = std::vector<int>;

    static constexpr int kEntrySlots = 256;
    static constexpr int kFreeEntry = 106;
    /// The player's place among the entries of the market ranking.
    static constexpr int kPlayerMarker = 255;
    /// The availability code of an owned entry, and the category of the owned entries.
    static constexpr int kOwnedCode = 30;
    /// The rival index of a match without a rival.
    static constexpr int kNoRival = 25;
    /// A holding whose status has reached this has changed hands.
    static constexpr int kTakenStatus = 128;
    static constexpr std::int64_t kMoneyLimit = 999'999'999'999'999;
    /// The most that a price or a value of an entry grows to, in hundreds.
    static constexpr int kStoredPriceLimit = 99'999'999;
    /// A boom or a slump that lasts so many turns in a row moves the kinds' levels, and its run starts again.
    static constexpr int kBoomRunLength = 3;
    /// The turn counter stops here rather than run past the largest int.
    static constexpr int kTurnLimit = std::numeric_limits<int>::max();
    /// The companion's figure that a new game starts with.
    static constexpr int kStartCompanion = 72;
    static constexpr int kCompetitors = 20;
    /// The competitor number of the player in the kind ranking.
    static constexpr int kPlayerCompetitor = 19;

    /// The developer switches of a match (changed by the developer panel) and the awards it grants at its end.
    struct DeveloperSwitches {
        static constexpr int kClosedPage = 10;
        int page = kClosedPage;
        bool win = false;  ///< The running match ends as a win.
        bool rivalDecisions = true;
        bool driftFreeze = false;
        bool levelFreeze = false;
        bool switchE = false;  ///< The panel's fifth switch, which nothing else reads.
        std::array<bool, 24> pendingAwards{};
        int forcedRivalMove = 0;  ///< -1 lets the rival choose.
        std::array<bool, 3> showTrace{};
        bool traceAfterPhase = false;
        bool rankingTraceOpen = false;
        bool rankingTraceShown = false;
        bool kindTraceOpen = false;
        bool kindTraceShown = false;
        int crashCount = 0;  ///< Market crashes so far.
    };

    /// The table row of the current set-up, which the event script that opens the game names.
    static inline int ScenarioIndex = 0;

    ManagementGame();

    // ---- The state object and the market's phase.

    static ManagementGame& GetState();
    /// The next `GetState` makes a fresh object.
    static void DropState();
    static DeveloperSwitches& Switches();
    /// The price percentage of a market phase, 0 to 6.
    static int GetPhasePriceRate(int phase);

    static int GetMarketPhase();
    /// Turns the market has stayed in good phases, modulo 16.
    static int GetPhaseTurns();
    static void SetMarketPhase(int phase);
    static void SetPhaseTurns(int turns);

    /// Whether the values that only the resets write still hold what they wrote.
    static bool KeepsStartValues(const ProgressRecord& progress);
    /// For a new game: four entries owned, funds of 100,000, the market at its opening.
    static void ResetNewGame(ProgressRecord& progress);
    /// For another play-through: the funds stay, and so do the moves that the story does not teach.
    static void ResetKeepingFunds(ProgressRecord& progress);
    /// The match's developer switches go back to their defaults (the level freeze stays).
    static void ResetMatchStatics();
    /// The start of a match: panel closed, no forced win, the rival deciding, drift free.
    static void ResetDeveloperSwitches();
    static void ResetTraces();
    /// Throws `DataError` when the mini-game's part of a loaded record lies outside its tables or ranges.
    static void CheckRecord(const ProgressRecord& progress);
    /// The name of a rival's move code.
    static std::string GetCodeText(int code);

    // ---- What the choosing screens set before a match.

    /// 1 when a rival's challenge brings the match (the player's pile opens with the stake), 0 when the player chose.
    static void SetMatchMode(int mode);
    static void SetMatchEntry(int entry);
    static void SetRivalIndex(int rival);
    static void SetUseSubstituteRow(bool use);
    static int GetPlayerOpens();
    static int GetMatchEntry();
    static int GetRivalIndex();
    static bool GetUseSubstituteRow();

    // ---- The match's state.

    static std::int64_t GetMatchFunds();
    static void SetMatchFunds(std::int64_t funds);
    static std::int64_t GetRivalFunds();
    static void SetRivalFunds(std::int64_t funds);
    static int GetMatchCode();
    static void SetMatchCode(int code);
    static int GetMatchLevel();
    static void SetMatchLevel(int level);
    static bool GetLastMatchWon();
    static void SetLastMatchWon(bool won);
    /// The player's holdings in the match (all owned entries but the one at stake), their statuses, and each entry's
    /// place among them (-1 when absent). The same three for the rival.
    static List& GetPlayerEntries();
    static List& GetPlayerStatus();
    static List& GetPlayerSlot();
    static List& GetRivalEntries();
    static List& GetRivalStatus();
    static List& GetRivalSlot();
    /// The rival's groups of which it holds two or more entries.
    static List& GetRivalGroups();
    static List& GetItemList();
    static List& GetMoveList();
    /// Always empty.
    static List& GetSpareList();
    static List& GetRivalPlan();
    /// The entries that the last won match gained.
    static const List& GetWonEntries();
    static void SetWonEntries(List entries);

    // ---- Cursors that the match's list screens keep across openings.

    static int GetHoldingsCursor();
    static void SetHoldingsCursor(int row);
    static int GetGroupCursor();
    static void SetGroupCursor(int row);
    static int GetActionCursor();
    static void SetActionCursor(int row);
    static int GetFundsCursor();
    static void SetFundsCursor(int row);

    // ---- What entries are worth.

    static std::int64_t GetMemberValue(int entry);
    static std::int64_t GetMemberPrice(int entry);
    /// What choosing a match for the entry costs: a tenth of its price.
    static std::int64_t GetEntryFee(int entry);
    /// The part of its value that the entry's table gives it, rounded to thousands; 0 past the table.
    static std::int64_t GetScaledValue(int entry);
    /// One turn's income of an owned entry (random).
    static std::int64_t GetEntryIncome(int entry);
    /// What the entry pledges in a match; raised by the turn's market events.
    static std::int64_t GetPledgeValue(int entry);
    /// The pledge value with its random spread.
    static std::int64_t GetHoldingValue(int entry);
    static std::int64_t GetOwnedValueSum();
    /// The owned entries' values and a hundredth of the funds, within 32 bits: the total that a label counts.
    static int GetOwnedValueTotal();
    /// The player's total assets for `kPlayerMarker`; for an entry that an unbeaten rival guards, all that rival's
    /// prices; otherwise the entry's price.
    static std::int64_t GetValueOrTotal(int entry);
    static void UpdateTotalAssets();
    static std::int64_t GetTotalAssets();
    static int GetKindWeight(int entry, int position);

    // ---- Holdings and groups in a match.

    static int GetHoldingStatus(MatchSide side, int entry);
    static bool IsHoldingTaken(MatchSide side, int entry);
    /// True when the roll takes the holding; otherwise its status grows by its step.
    static bool RollHolding(MatchSide side, int entry);
    /// Every status below 128 of the side's holdings moves by `amount`, within 0 to 127.
    static void RaiseStatuses(MatchSide side, int amount, List& entries, List& before, List& after);
    static void HalveStatuses(MatchSide side, List& entries, List& before, List& after);
    /// The group's members that the side holds, in the group's order; with `skipTaken`, not those that changed hands.
    static List BuildGroupList(MatchSide side, int group, bool skipTaken);
    /// In tenths.
    static int GetGroupBonus(MatchSide side, int group, bool skipTaken);
    static int GetGroupWeight(int group);
    static std::int64_t GetGroupPledgeValue(MatchSide side, int group);
    /// Random: one draw per member.
    static std::int64_t GetGroupValue(MatchSide side, int group, bool skipTaken);
    /// Rolls each of the group's members on that side; returns how many stayed.
    static int RollGroup(MatchSide side, int group, List& before, List& after);
    /// The rival's groups with two or more members still held. The list lasts until the next call.
    static const List& GetIntactRivalGroups();
    /// The rival's holdings that have not changed hands. The list lasts until the next call.
    static const List& GetHeldRivalEntries();
    /// A side's share of its list's value: the player's offered list, the rival's listed one.
    static std::int64_t GetListShare(int list);

    // ---- A match's set-up and settlement.

    /// `PrepareMatch` on the state object.
    static void PrepareMatchOnState();
    /// Copies the funds and builds both sides' holdings, the flag lists and the rival's funds and groups.
    void PrepareMatch();
    /// Gives up the holdings that changed hands, moves the reputation, and makes the match's money the funds.
    static void SettleMatch();

    // ---- Turns.

    /// `ApplyTurn` on the state object.
    static void AdvanceTurn();
    /// Income, prices, the market's phase and events, and the kinds' standing; then the turn counter.
    void ApplyTurn();
    static float GetGrowthRate(int entry);
    static void UpdateMarketPhase();
    static void DrawMarketEvents();
    static void UpdateKindStandings();
    static std::int64_t GetLastIncome();

    // ---- Rankings.

    /// The market's entries and the player (`kPlayerMarker`), larger value first. Run `UpdateTotalAssets` first.
    static void BuildRankingList();
    static const List& GetRankingList();
    /// For each kind, the 20 competitors (rivals 0 to 18, the player 19) by their weight in it.
    static void BuildKindRanking();
    static const std::vector<List>& GetKindRanking();
    /// Larger value first: 1 when `b` is worth more than `a`, 0 when equal, else -1.
    static int CompareByValue(int a, int b);

    // ---- Between turns: challenges, offers and listings.

    /// Draws the rival that challenges the player this turn, and the owned entry it wants.
    static void DrawChallenge();
    /// -1 for none.
    static int GetChallengerRival();
    static int GetChallengedEntry();
    static int StoreRank();
    static int GetPlayerRank();
    /// The entries offered from this turn on; each is offered once in a play-through, so call it once a turn.
    static List GetNewOffers();
    /// Entries that join the market's listing; `countTurn` 0 also counts a listing turn.
    static List GetListingCandidates(int countTurn);
    static void MergeNewOffers();
    static void MergeOffersAndListings();
    static void GrantItem(int item);

    // ---- Conditions and the score.

    static int GetScore();
    static bool CheckEntryCondition(int entry);
    static bool TestEntryCondition(int type, int entry);
    static bool TestCondition(int code, int entry);
    static bool IsStageOneGoalMet();

    // ---- Developer traces, which record nothing; they only keep their flags.

    static void CountCrash();
    /// Starts writing the market's phase, its turns and the crashes after every phase change.
    static void OpenMarketTrace();
    /// Writes the market trace again while it is open; every phase change runs it.
    static void RefreshMarketTrace();
    static void ShowMarketTrace();
    static void CloseMarketTrace();
    /// The title line of a match's trace: one of two titles, the entry's name and the group's.
    static std::string WriteMatchTitle(bool firstTitle, int group, int entry);
    static void OpenRankingTrace();
    static void CloseRankingTrace();
    static void OpenKindTrace();
    static void CloseKindTrace();

    /// The developer panel of a match, once a pass of the developer overlay.
    static void DrawDebugPanel();

private:
    struct Match {
        int mode = 0;
        int entry = 0;
        int rival = 0;
        bool useSubstituteRow = false;
        bool won = false;
        std::int64_t funds = 0;
        std::int64_t rivalFunds = 0;
        int code = 0;
        int level = 0;
    };
    struct Side {
        List entries;
        List status;
        List slot;
    };
    struct Cursors {
        int holdings = 0;
        int group = 0;
        int action = 0;
        int funds = 0;
    };

    Side& SideOf(MatchSide side);
    /// `BuildGroupList` into a list that keeps its room, so that a running match makes no new memory.
    void CollectGroup(MatchSide side, int group, bool skipTaken, List& members);
    int& StatusOf(MatchSide side, int entry);
    /// The set flags of the items, and of the moves.
    void BuildItemList();
    void BuildMoveList();
    void BuildPlayerHoldings();
    void RollRivalFunds();
    void BuildRivalHoldings();
    void BuildRivalGroups();
    static List FlaggedIndices(const bool* flags, int count);

    Match _match;
    Side _player;
    Side _rival;
    List _rivalGroups;
    List _itemList;
    List _moveList;
    List _spareList;
    List _rivalPlan;
    int _playerRank = 0;
    std::int64_t _totalAssets = 0;
    int _challengerRival = -1;
    int _challengedEntry = -1;
    std::int64_t _lastIncome = 0;
    List _wonEntries;
    List _rankingList;
    std::vector<List> _kindRanking;
    Cursors _cursors;
    // Lists that the match's own queries fill again and again.
    List _groupMembers;
    List _openGroups;
    List _openHoldings;
};

}  // namespace ember
