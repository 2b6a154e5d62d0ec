/*
 * Keeps the mini-game's one shared state and gives the rest of the program static access to its
 * match values, lists and cursors. GetState creates the state on first use and DropState discards
 * it, so references from the list getters last only until then. The developer switches live in a
 * separate static that DropState leaves alone. The market's phase and its turns are not part of
 * the state: they share one byte of the progress record, and writing either half refreshes the
 * market trace. The trace functions do no more than set flags in the switches.
 */
#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "minigame/management_game.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

constexpr int kPlanStart = 224;
constexpr int kPhaseMask = 0x0F;
constexpr int kTurnsShift = 4;
constexpr const char* kMatchTitleA = "Match for";
constexpr const char* kMatchTitleB = "Challenge for";

/// Price percentages of the market's phases: a weak market below 3, a strong one above.
constexpr std::array<int, 7> kPhasePriceRates{-6, -3, -1, 0, 2, 4, 7};

// A static inside a function is built at the first call, so the holder is ready however early
// another static asks for it.
std::unique_ptr<ManagementGame>& State() {
    static std::unique_ptr<ManagementGame> state;
    return state;
}

}  // namespace

// The plan gets one element for each of the record's rival values, so the progress record must be
// available when the state is first created.
ManagementGame::ManagementGame()
    : _rivalPlan(static_cast<std::size_t>(GameMain::Progress()._rivalValues.size()), kPlanStart) {}

// After DropState the next call builds a new state, with none of the earlier match or rankings in
// it.
ManagementGame& ManagementGame::GetState() {
    std::unique_ptr<ManagementGame>& state = State();
    if (!state) {
        state = std::make_unique<ManagementGame>();
    }
    return *state;
}

void ManagementGame::DropState() {
    State().reset();
}

ManagementGame::DeveloperSwitches& ManagementGame::Switches() {
    static DeveloperSwitches switches;
    return switches;
}

// The checked access throws std::out_of_range for a phase outside 0 to 6; a negative one turns
// into a huge index and throws too.
int ManagementGame::GetPhasePriceRate(int phase) {
    return kPhasePriceRates.at(static_cast<std::size_t>(phase));
}

int ManagementGame::GetMarketPhase() {
    return GameMain::Progress()._marketPhase & kPhaseMask;
}

// The byte is unsigned, so the shift leaves just the upper four bits, 0 to 15, and needs no mask.
int ManagementGame::GetPhaseTurns() {
    return GameMain::Progress()._marketPhase >> kTurnsShift;
}

// Replaces the low four bits and keeps the turns: phase 4 turns a byte of 0x25 into 0x24.
void ManagementGame::SetMarketPhase(int phase) {
    std::uint8_t& stored = GameMain::Progress()._marketPhase;
    stored = static_cast<std::uint8_t>((stored & ~kPhaseMask) | (phase & kPhaseMask));
    RefreshMarketTrace();
}

// Keeps the phase and stores the turns modulo 16: 3 turns a byte of 0x25 into 0x35, and 17 is
// stored as 1.
void ManagementGame::SetPhaseTurns(int turns) {
    std::uint8_t& stored = GameMain::Progress()._marketPhase;
    stored = static_cast<std::uint8_t>((stored & kPhaseMask) | ((turns & kPhaseMask) << kTurnsShift));
    RefreshMarketTrace();
}

// PrepareMatch ends with this, so these switches do not carry over from one match to the next. The
// open page and the trace flags stay as they are.
void ManagementGame::ResetMatchStatics() {
    DeveloperSwitches& switches = Switches();
    switches.win = false;
    switches.driftFreeze = false;
    switches.switchE = false;
    switches.rivalDecisions = true;
    switches.forcedRivalMove = -1;
}

// Unlike ResetMatchStatics this also closes the page, but it leaves switchE and forcedRivalMove
// alone.
void ManagementGame::ResetDeveloperSwitches() {
    DeveloperSwitches& switches = Switches();
    switches.page = DeveloperSwitches::kClosedPage;
    switches.win = false;
    switches.rivalDecisions = true;
    switches.driftFreeze = false;
}

void ManagementGame::ResetTraces() {
    Switches().showTrace[0] = false;
    Switches().showTrace[1] = false;
}

std::string ManagementGame::GetCodeText(int code) {
    // The rival's own moves beyond the action table.
    switch (code) {
        case 36:
            return "share of holdings";
        case 37:
            return "great pull";
        case 38:
            return "small pull";
        case 39:
            return "reset or halve";
        case 40:
            return "pass";
        case 63:
            return "none";
        default:
            break;
    }
    // Codes 18 to 35 share the texts of codes 0 to 17, and message ids start at 1: codes 0 and 18
    // both read text 1, codes 17 and 35 both text 18.
    const int id = code >= 18 && code <= 35 ? code - 17 : code + 1;
    return MessageTable::GetText(MessageCategory::TradeMove, id);
}

void ManagementGame::SetMatchMode(int mode) {
    GetState()._match.mode = mode;
}

// Set this and the rival before PrepareMatch; a later change does not rebuild the holdings, the
// groups or the rival's funds.
void ManagementGame::SetMatchEntry(int entry) {
    GetState()._match.entry = entry;
}

void ManagementGame::SetRivalIndex(int rival) {
    GetState()._match.rival = rival;
}

void ManagementGame::SetUseSubstituteRow(bool use) {
    GetState()._match.useSubstituteRow = use;
}

// Returns the match mode itself, the same number that SettleMatch tests to choose how funds and
// reputation are settled.
int ManagementGame::GetPlayerOpens() {
    return GetState()._match.mode;
}

int ManagementGame::GetMatchEntry() {
    return GetState()._match.entry;
}

int ManagementGame::GetRivalIndex() {
    return GetState()._match.rival;
}

bool ManagementGame::GetUseSubstituteRow() {
    return GetState()._match.useSubstituteRow;
}

std::int64_t ManagementGame::GetMatchFunds() {
    return GetState()._match.funds;
}

// Changes the match's copy only; the record's funds follow when SettleMatch runs.
void ManagementGame::SetMatchFunds(std::int64_t funds) {
    GetState()._match.funds = funds;
}

std::int64_t ManagementGame::GetRivalFunds() {
    return GetState()._match.rivalFunds;
}

void ManagementGame::SetRivalFunds(std::int64_t funds) {
    GetState()._match.rivalFunds = funds;
}

int ManagementGame::GetMatchCode() {
    return GetState()._match.code;
}

void ManagementGame::SetMatchCode(int code) {
    GetState()._match.code = code;
}

int ManagementGame::GetMatchLevel() {
    return GetState()._match.level;
}

void ManagementGame::SetMatchLevel(int level) {
    GetState()._match.level = level;
}

bool ManagementGame::GetLastMatchWon() {
    return GetState()._match.won;
}

void ManagementGame::SetLastMatchWon(bool won) {
    GetState()._match.won = won;
}

// Entries and status run in parallel, and the slot list stores positions in them. A caller that
// removes or reorders elements through these references must keep all three in step.
ManagementGame::List& ManagementGame::GetPlayerEntries() {
    return GetState()._player.entries;
}

ManagementGame::List& ManagementGame::GetPlayerStatus() {
    return GetState()._player.status;
}

ManagementGame::List& ManagementGame::GetPlayerSlot() {
    return GetState()._player.slot;
}

ManagementGame::List& ManagementGame::GetRivalEntries() {
    return GetState()._rival.entries;
}

ManagementGame::List& ManagementGame::GetRivalStatus() {
    return GetState()._rival.status;
}

ManagementGame::List& ManagementGame::GetRivalSlot() {
    return GetState()._rival.slot;
}

ManagementGame::List& ManagementGame::GetRivalGroups() {
    return GetState()._rivalGroups;
}

ManagementGame::List& ManagementGame::GetItemList() {
    return GetState()._itemList;
}

ManagementGame::List& ManagementGame::GetMoveList() {
    return GetState()._moveList;
}

ManagementGame::List& ManagementGame::GetSpareList() {
    return GetState()._spareList;
}

ManagementGame::List& ManagementGame::GetRivalPlan() {
    return GetState()._rivalPlan;
}

const ManagementGame::List& ManagementGame::GetWonEntries() {
    return GetState()._wonEntries;
}

// Takes the list by value and moves it in, so a caller that is done with its own list can hand it
// over without a copy.
void ManagementGame::SetWonEntries(List entries) {
    GetState()._wonEntries = std::move(entries);
}

// PrepareMatch resets all the cursors, so a row remembered here lasts no longer than until the
// next match is set up.
int ManagementGame::GetHoldingsCursor() {
    return GetState()._cursors.holdings;
}

void ManagementGame::SetHoldingsCursor(int row) {
    GetState()._cursors.holdings = row;
}

int ManagementGame::GetGroupCursor() {
    return GetState()._cursors.group;
}

void ManagementGame::SetGroupCursor(int row) {
    GetState()._cursors.group = row;
}

int ManagementGame::GetActionCursor() {
    return GetState()._cursors.action;
}

void ManagementGame::SetActionCursor(int row) {
    GetState()._cursors.action = row;
}

int ManagementGame::GetFundsCursor() {
    return GetState()._cursors.funds;
}

void ManagementGame::SetFundsCursor(int row) {
    GetState()._cursors.funds = row;
}

std::int64_t ManagementGame::GetTotalAssets() {
    return GetState()._totalAssets;
}

std::int64_t ManagementGame::GetLastIncome() {
    return GetState()._lastIncome;
}

// Returns what BuildRankingList last stored and sorts nothing itself. One element is
// kPlayerMarker, not an entry, so check for it before looking up a row.
const ManagementGame::List& ManagementGame::GetRankingList() {
    return GetState()._rankingList;
}

// The outer index is the kind, counted from 0; each inner list holds the competitors from the
// heaviest to the lightest.
const std::vector<ManagementGame::List>& ManagementGame::GetKindRanking() {
    return GetState()._kindRanking;
}

int ManagementGame::GetChallengerRival() {
    return GetState()._challengerRival;
}

int ManagementGame::GetChallengedEntry() {
    return GetState()._challengedEntry;
}

int ManagementGame::GetPlayerRank() {
    return GetState()._playerRank;
}

// The reset functions here leave this count alone, so it adds up across matches.
void ManagementGame::CountCrash() {
    ++Switches().crashCount;
}

void ManagementGame::OpenMarketTrace() {
    // The result is dropped on purpose: the call makes sure that the state exists. The ranking and
    // kind traces open in the same way.
    GetState();
    Switches().traceAfterPhase = true;
}

// Runs after each change to the phase byte and does nothing while the trace is closed.
void ManagementGame::RefreshMarketTrace() {
    if (Switches().traceAfterPhase) {
        OpenMarketTrace();
    }
}

void ManagementGame::ShowMarketTrace() {
    // The trace keeps no text, so showing it shows nothing.
}

void ManagementGame::CloseMarketTrace() {
    Switches().traceAfterPhase = false;
}

std::string ManagementGame::WriteMatchTitle(bool firstTitle, int group, int entry) {
    const char* title = firstTitle ? kMatchTitleA : kMatchTitleB;
    // Entry and group are indices from 0, while their message ids start at 1.
    return fmt::format("{} {} / {}", title, MessageTable::GetText(MessageCategory::TradeEntry, entry + 1),
                       MessageTable::GetText(MessageCategory::TradeGroup, group + 1));
}

void ManagementGame::OpenRankingTrace() {
    GetState();
    Switches().rankingTraceOpen = true;
}

// Clears the shown flag along with the open one, so a trace that is opened again starts as not yet
// shown.
void ManagementGame::CloseRankingTrace() {
    Switches().rankingTraceOpen = false;
    Switches().rankingTraceShown = false;
}

void ManagementGame::OpenKindTrace() {
    GetState();
    Switches().kindTraceOpen = true;
}

void ManagementGame::CloseKindTrace() {
    Switches().kindTraceOpen = false;
    Switches().kindTraceShown = false;
}

}  // namespace ember
