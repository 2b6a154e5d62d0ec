// The end of a match: its result, the entries won, the moves earned, and the settlement.

#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "minigame/match/match_controller.h"

namespace ember {
namespace {

// Number handed to PlayMusic when the gauge has reached its end; any other ending plays
// kLossMusic.
constexpr int kWinMusic = 81;
constexpr int kLossMusic = 74;
constexpr int kFadeFrames = 20;
constexpr int kMoves = 16;
// Move 5 has no test of its own, so CheckMovesWon gives it only through a pending award.
constexpr int kAwardOnlyMove = 5;
constexpr int kLastStage = 5;
constexpr bool kListed = false;

// The kinds and entries that some moves ask the player to hold.
const std::vector<int> kMoveTestKinds{12, 13, 14};
constexpr std::array<int, 10> kMoveTestEntriesA{40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
constexpr std::array<int, 3> kMoveTestEntriesB{60, 61, 62};

// The range check comes first because the entry indexes the flags directly; an entry below 0 or
// past the slots counts as not owned.
bool Owned(int entry) {
    return entry >= 0 && entry < ManagementGame::kEntrySlots && GameMain::Progress()._ownedEntries[entry];
}

}  // namespace

// Runs once per step while the delay lasts. A delay of 2 goes to 1, 0 and then -1, so the third
// call shows the result. The change of state then keeps the music, the gains and the lines from
// coming twice.
void MatchController::ShowResult() {
    _board.Step();
    --_timers.resultDelay;
    if (_timers.resultDelay >= 0) {
        return;
    }
    _state = MatchState::ResultScreen;
    const bool won = _gauge >= kGaugeEnd;
    const bool opened = ManagementGame::GetPlayerOpens() != 0;
    if (won) {
        _surroundings.PlayMusic(kWinMusic);
        // The gains must come before CheckMovesWon below, because its tests read _unlocked and the
        // owned flags that GainEntries sets.
        GainEntries();
    } else {
        _surroundings.PlayMusic(kLossMusic);
        _matchScreen->ShowResult(_retreated
                                     ? MatchScreenView::Result::Retreated
                                     : (opened ? MatchScreenView::Result::LostOpening : MatchScreenView::Result::Lost));
    }
    ManagementGame::SetLastMatchWon(won);
    // A move's flag is set only here, after the whole check, so the tests of one match don't see
    // each other's moves.
    for (const int move : CheckMovesWon()) {
        GameMain::Progress()._moveFlags[move] = true;
        _matchScreen->AddResultLine(MatchScreenView::ResultLine::MoveWon, move);
    }
    ShowWhatTheSettlementTakes(won);
}

// Must run before SettleMatch, while the progress record still holds the purse from before the
// settlement.
void MatchController::ShowWhatTheSettlementTakes(bool won) {
    // The holdings that changed hands are given up, and the purse becomes the match's, as the settlement has it; the
    // trader reads both before closing the result.
    const ManagementGame::List& entries = ManagementGame::GetPlayerEntries();
    const ManagementGame::List& statuses = ManagementGame::GetPlayerStatus();
    // The two lists run in parallel, a status for the entry at the same index; the shorter one
    // bounds the loop.
    for (std::size_t n = 0; n < entries.size() && n < statuses.size(); ++n) {
        if (statuses[n] == ManagementGame::kTakenStatus) {
            _matchScreen->AddResultLine(MatchScreenView::ResultLine::HoldingGivenUp, entries[n]);
        }
    }
    // When the player opened and lost, no purse line is shown.
    const bool purseSettled = ManagementGame::GetPlayerOpens() == 0 || won;
    // Negative for a loss: match funds of 700 against a purse of 1000 give -300.
    const std::int64_t change = ManagementGame::GetMatchFunds() - GameMain::Progress()._funds;
    if (purseSettled && change != 0) {
        _matchScreen->AddResultLine(MatchScreenView::ResultLine::PurseChanged, change);
    }
}

// Collects what a win brings, marks it as owned and leaves it in _unlocked for the move tests. A
// win in a match the player opened gains just the match's entry and adds no entry lines; otherwise
// the unowned entries of the matching category come along.
void MatchController::GainEntries() {
    ProgressRecord& progress = GameMain::Progress();
    const int entry = ManagementGame::GetMatchEntry();
    // The match's entry goes in first without an ownership check, so it is listed even if the
    // player already holds it.
    std::vector<int> gained{entry};
    if (ManagementGame::GetPlayerOpens() != 0) {
        _matchScreen->ShowResult(MatchScreenView::Result::WonOpening);
    } else {
        _matchScreen->ShowResult(MatchScreenView::Result::Won);
        const int slot = MenuData::FindFreeSlotFor(entry);
        // A negative slot means no category to add and no rival flag to set; the match's entry is
        // still gained.
        if (slot >= 0) {
            for (const int held : MenuData::GetEntriesOfCategory(slot)) {
                // Skips repeats within the list as well as what the player owns. The owned flags
                // are written only further down, so this still sees the holdings from before the
                // win.
                if (!Contains(gained, held) && !Owned(held)) {
                    gained.push_back(held);
                }
            }
            progress._rivalFlags[slot] = true;
        }
        for (const int won : gained) {
            _matchScreen->AddResultLine(MatchScreenView::ResultLine::EntryGained, won);
        }
        ManagementGame::SetWonEntries(gained);
    }
    _unlocked = gained;
    // Ownership is recorded from the full list, before the call below can take ids out of
    // _unlocked.
    for (const int won : _unlocked) {
        // The free match has no row: there is nothing to own.
        if (ManagementRows::HasEntry(won)) {
            progress._ownedEntries[won] = true;
        }
    }
    if (progress._careerStats[0] == kLastStage) {
        MenuData::RemoveIdsFromList(_unlocked, kListed);
    }
}

// The settlement waits until the player closes the result. Leaving this state in the same step
// keeps it from running a second time.
void MatchController::WaitForResultScreen() {
    _board.Step();
    if (_matchScreen->IsCommandChosen()) {
        _surroundings.FadeOut(kFadeFrames);
        ManagementGame::SettleMatch();
        _state = MatchState::FadeOut;
    }
}

// The upper bound is exclusive, so 25 of 128 rolls succeed, about one in five.
bool MatchController::MoveChance() {
    return engine::Random::Shared().Range(0, 128) <= 24;
}

// Tells whether this match earns the move. Where a chance applies it stands last, so a roll is
// made only once the condition holds. A move without a case, such as 5, is never earned here.
bool MatchController::TestMove(int move) {
    const std::vector<int> owned = MenuData::GetOwnedIndices();
    const bool won = _gauge >= kGaugeEnd;
    const auto ownsTestKind = [&] { return MenuData::EntriesListAnyOf(owned, kMoveTestKinds); };
    switch (move) {
        case 0:
            return won && MoveChance();
        case 1:
            return MenuData::ListContainsValue(_unlocked, 50);
        case 2:
        case 4:
        case 13:
            return ownsTestKind() && MoveChance();
        case 3:
            return Contains(_unlocked, 65);
        case 6:
            return MenuData::ListContainsValue(_unlocked, 29);
        case 7:
            return (Owned(2) || Owned(97) || Owned(202) || ownsTestKind()) && MoveChance();
        case 8:
            return MenuData::ListContainsValue(owned, 38) && MoveChance();
        case 9:
            return ManagementGame::GetScore() > 15 && MoveChance();
        case 10:
            return !won && MoveChance();
        case 11:
            // No roll here: winning entry 143 gives the move in the same result, since GainEntries
            // has already set its flag.
            return Owned(143) || Owned(144);
        case 12:
            return std::ranges::any_of(kMoveTestEntriesA, Owned) && MoveChance();
        case 14: {
            // Entries 105 and 199 don't count here, even if they list the value 8.
            const bool kindEight = std::ranges::any_of(
                owned, [](int entry) { return entry != 105 && entry != 199 && MenuData::EntryListsValue(entry, 8); });
            return (std::ranges::any_of(kMoveTestEntriesB, Owned) || kindEight) && MoveChance();
        }
        case 15:
            return Contains(_unlocked, 166);
        default:
            return false;
    }
}

std::vector<int> MatchController::CheckMovesWon() {
    std::vector<int> moves;
    // A free match earns nothing and leaves pending awards waiting for a later match.
    if (ManagementGame::GetMatchEntry() == ManagementGame::kFreeEntry) {
        return moves;
    }
    std::array<bool, 24>& pending = ManagementGame::Switches().pendingAwards;
    const ProgressRecord& progress = GameMain::Progress();
    for (int move = 0; move < kMoves; ++move) {
        // A pending award skips both the test and the check for a move already held, and ends the
        // search. With awards pending for 3 and 9, moves 0 to 2 are tested, 3 is given and
        // cleared, and 9 waits for the next call.
        if (pending[static_cast<std::size_t>(move)]) {
            moves.push_back(move);
            pending[static_cast<std::size_t>(move)] = false;
            break;
        }
        if (move == kAwardOnlyMove || progress._moveFlags[move]) {
            continue;
        }
        if (TestMove(move)) {
            moves.push_back(move);
        }
    }
    return moves;
}

}  // namespace ember
