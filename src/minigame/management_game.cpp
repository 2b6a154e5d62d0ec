/*
 * Puts the mini-game's part of a progress record back to its starting state. ResetNewGame loads
 * the tables, runs ResetKeepingFunds and then sets what that leaves alone: the funds,
 * _managementValueB and the remaining move flags. ResetKeepingFunds draws the market from the
 * tables but does not load them, so a caller that uses it directly needs them loaded already.
 */
#include "minigame/management_game.h"

#include <fmt/format.h>

#include <limits>

#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "minigame/management_game_tables.h"

namespace ember {
namespace {

constexpr int kStartOwnedEntries[] = {0, 1, 3, 4};
constexpr int kStartItem = 42;
constexpr int kStoryMove = 9;
constexpr std::int64_t kStartFunds = 100'000;
constexpr int kStartValueA = 64;
constexpr int kStartValueB = 256;
constexpr std::uint8_t kStartMarketPhase = 3;
constexpr std::uint8_t kNone = 255;
/// Prices and values are kept in hundreds.
constexpr unsigned kMoneyUnit = 100;

constexpr CheckedArray<int, 4> kStartCareer{{0, 0, 10, ManagementGame::kStartCompanion}};
constexpr CheckedArray<int, 20> kRivalValues{
    {96, 160, 96, 126, 64, 64, 32, 192, 0, 64, 32, 192, 216, 136, 128, 64, 64, 64, 255, 0}};

void ResetHoldings(ProgressRecord& progress) {
    progress._turnCount = 1;
    // Cleared first, so that nothing owned earlier survives beside the starting entries.
    progress._ownedEntries = {};
    for (const int entry : kStartOwnedEntries) {
        progress._ownedEntries[entry] = true;
    }
    progress._itemFlags = {};
    progress._itemFlags[kStartItem] = true;
    progress._managementValueA = kStartValueA;
    progress._rivalValues = kRivalValues;
    progress._careerStats = kStartCareer;
}

void ResetMarket(ProgressRecord& progress) {
    for (int index = 0; index < ManagementData::kMinimumKinds; ++index) {
        const KindRecord& kind = At(ManagementGameTables::GetKinds(), index);
        // A shareSpread of 5 calls Range(-5, 6).
        const int spread = engine::Random::Shared().Range(-kind.shareSpread, kind.shareSpread + 1);
        const int share = kind.startShare + spread;
        // Tested before the cast to a byte: a startShare of 3 with a spread of -5 gives -2, which
        // would otherwise wrap to 254. The holdings and the kinds before this one are already
        // reset when it throws.
        if (share < 0 || share > std::numeric_limits<std::uint8_t>::max()) {
            throw engine::DataError(fmt::format("kind {} starts with a share of {}", index + 1, share));
        }
        progress._kindLevels[index] = kind.minLevel;
        progress._kindShares[index] = static_cast<std::uint8_t>(share);
    }
    progress._marketPhase = kStartMarketPhase;
    progress._boomRun = 0;
    progress._slumpRun = 0;
    progress._marketEventA = kNone;
    progress._marketEventB = kNone;

    const std::vector<EntryRecord>& entries = ManagementGameTables::GetEntries();
    for (int index = 0; index < std::ssize(entries); ++index) {
        // Divided at full width before narrowing; the remainder is dropped, so 250,050 is kept as
        // 2500.
        progress._entryPrices[index] = static_cast<int>(entries[index].basePrice / kMoneyUnit);
        progress._entryValues[index] = static_cast<int>(entries[index].baseValue / kMoneyUnit);
    }
    // An empty place is 255 because 0 is a real entry index.
    progress._listedEntries.fill(kNone);
    progress._offeredEntries.fill(kNone);
    progress._announcedEntries = {};
}

}  // namespace

bool ManagementGame::KeepsStartValues(const ProgressRecord& progress) {
    // ResetKeepingFunds restores two of these three values but not _managementValueB, so the
    // answer after it depends on what that field held.
    return progress._managementValueA == kStartValueA && progress._managementValueB == kStartValueB &&
           progress._rivalValues == kRivalValues;
}

void ManagementGame::ResetNewGame(ProgressRecord& progress) {
    ManagementGameTables::Load();
    ResetKeepingFunds(progress);
    progress._moveFlags = {};
    progress._funds = kStartFunds;
    progress._managementValueB = kStartValueB;
}

void ManagementGame::ResetKeepingFunds(ProgressRecord& progress) {
    ResetHoldings(progress);
    ResetMarket(progress);
    // Only this flag is cleared here; the other moves keep theirs.
    progress._moveFlags[kStoryMove] = false;
}

}  // namespace ember
