// The rules that the mini-game's part of a loaded record must keep: its lists, bytes and counts stay within the
// tables and the ranges that the rules write, or the whole load is refused.

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

constexpr int kHighestPhase = 6;
constexpr int kPhaseMask = 0x0F;
constexpr int kTurnsShift = 4;
constexpr int kShareLimit = 100;
constexpr int kListingTurnLimit = 100;
constexpr int kLastStage = 5;
constexpr std::uint8_t kEmpty = 255;
/// The career's kind and the companion's figure, beside the stage and the reputation (which has no bounds).
constexpr int kCareerKind = 2;
constexpr int kCareerFigure = 3;
/// Prices and values are kept in hundreds.
constexpr std::int64_t kMoneyUnit = 100;

[[noreturn]] void Refuse(const std::string& rule) {
    throw engine::DataError("the game breaks a rule of play: " + rule);
}

void CheckIdList(const CheckedArray<std::uint8_t, 64>& list, std::string_view name) {
    std::set<int> seen;
    for (const std::uint8_t id : list) {
        if (id == kEmpty) {
            continue;
        }
        if (!ManagementRows::HasEntry(id)) {
            Refuse(fmt::format("the {} entries name entry {}, which does not exist", name, id));
        }
        if (!seen.insert(id).second) {
            Refuse(fmt::format("the {} entries name entry {} twice", name, id));
        }
    }
}

/// An event names any trade that an owned holding counts in, so any row of the kind table.
void CheckMarketEvent(std::uint8_t kind, std::string_view which) {
    if (kind != kEmpty && kind >= ManagementGameTables::GetKinds().size()) {
        Refuse(fmt::format("the market's {} event names kind {}, which does not exist", which, kind));
    }
}

}  // namespace

void ManagementGame::CheckRecord(const ProgressRecord& progress) {
    ManagementGameTables::Load();
    // The phase lies in the low four bits. Above them are the turns spent in good phases, which play counts modulo
    // 16, so any value of those four bits is one that play writes (99 is the calm phase after six such turns).
    const int phase = progress._marketPhase & kPhaseMask;
    const int phaseTurns = progress._marketPhase >> kTurnsShift;
    if (phase > kHighestPhase) {
        Refuse(fmt::format("the market's phase is {} after {} turns", phase, phaseTurns));
    }
    CheckMarketEvent(progress._marketEventA, "first");
    CheckMarketEvent(progress._marketEventB, "second");
    CheckIdList(progress._listedEntries, "listed");
    CheckIdList(progress._offeredEntries, "offered");
    for (int entry = 0; entry < kEntrySlots; ++entry) {
        if (progress._ownedEntries[entry] && !ManagementRows::HasEntry(entry)) {
            Refuse(fmt::format("the player owns entry {}, which does not exist", entry));
        }
        // A turn's repricing keeps a price and a value between the row's own and the limit. An entry that the table
        // does not have is never priced, and a game saved before its market first opened has priced none yet.
        const bool listed = entry < ManagementRows::CountEntries();
        const auto require = [&](std::string_view what, int stored, std::int64_t lowest) {
            const std::int64_t highest = listed ? kStoredPriceLimit : 0;
            if (stored != 0 && (stored < lowest || stored > highest)) {
                Refuse(
                    fmt::format("the {} of entry {} is {}, not 0 or {} to {}", what, entry, stored, lowest, highest));
            }
        };
        require("price", progress._entryPrices[entry],
                listed ? ManagementRows::Entry(entry).basePrice / kMoneyUnit : 0);
        require("value", progress._entryValues[entry],
                listed ? ManagementRows::Entry(entry).baseValue / kMoneyUnit : 0);
    }
    for (int kind = 0; kind < progress._kindShares.kLength; ++kind) {
        if (progress._kindShares[kind] > kShareLimit) {
            Refuse(fmt::format("the share of kind {} is {} %", kind + 1, progress._kindShares[kind]));
        }
        const int kinds = static_cast<int>(ManagementGameTables::GetKinds().size());
        if (kind < kinds) {
            const KindRecord& row = ManagementRows::Kind(kind);
            const int level = progress._kindLevels[kind];
            if (level < row.minLevel || level > row.maxLevel) {
                Refuse(fmt::format("the level of kind {} is {}, not {} to {}", kind + 1, level, row.minLevel,
                                   row.maxLevel));
            }
        }
    }
    if (progress._listingTurns < 0 || progress._listingTurns > kListingTurnLimit) {
        Refuse(fmt::format("the listing has run {} turns", progress._listingTurns));
    }
    if (progress._careerStats[0] < 0 || progress._careerStats[0] > kLastStage) {
        Refuse(fmt::format("the career stage is {}", progress._careerStats[0]));
    }
    // The count starts at the first turn and stops at its limit.
    if (progress._turnCount < 1 || progress._turnCount > kTurnLimit) {
        Refuse(fmt::format("the mini-game is at turn {}", progress._turnCount));
    }
    // A run that reaches its length moves the kinds and starts again in the same turn; a turn is a boom or a slump.
    if (progress._boomRun >= kBoomRunLength || progress._slumpRun >= kBoomRunLength ||
        (progress._boomRun > 0 && progress._slumpRun > 0)) {
        Refuse(
            fmt::format("the market has a boom of {} and a slump of {} turns", progress._boomRun, progress._slumpRun));
    }
    if (!KeepsStartValues(progress)) {
        Refuse("a value of the mini-game that only its start writes has changed");
    }
    const int kinds = static_cast<int>(ManagementGameTables::GetKinds().size());
    if (progress._careerStats[kCareerKind] < 0 || progress._careerStats[kCareerKind] >= kinds) {
        Refuse(fmt::format("the career's kind is {}, of {}", progress._careerStats[kCareerKind], kinds));
    }
    // The companion is the one that a new game starts with, or one that the companion list offered: the list shows
    // a kind's codes, and choosing one keeps the code less one.
    const int companion = progress._careerStats[kCareerFigure];
    const auto offers = [companion](const KindRecord& kind) {
        return companion >= 0 && std::ranges::find(kind.kindCodes, companion + 1) != kind.kindCodes.end();
    };
    if (companion != kStartCompanion && std::ranges::none_of(ManagementGameTables::GetKinds(), offers)) {
        Refuse(fmt::format("the companion's figure is {}, which the companion list never offers", companion));
    }
    // Income and matches never take the funds below nothing: an entry pays at least nothing, and nothing costs
    // more than the funds hold.
    if (progress._funds < 0 || progress._funds > kMoneyLimit) {
        Refuse(fmt::format("the mini-game's funds are {}, not 0 to {}", progress._funds, kMoneyLimit));
    }
}

}  // namespace ember
