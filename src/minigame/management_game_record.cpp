// The rules that the mini-game's part of a loaded record must keep: its lists, bytes and counts stay within the
// tables and the ranges that the rules write, or the whole load is refused.

#include <fmt/format.h>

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
constexpr int kShareLimit = 100;
constexpr int kListingTurnLimit = 100;
constexpr int kLastStage = 5;
constexpr std::uint8_t kEmpty = 255;
/// The career's kind and the companion's figure, beside the stage and the reputation (which has no bounds).
constexpr int kCareerKind = 2;
constexpr int kCareerFigure = 3;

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

void CheckMarketEvent(std::uint8_t kind, std::string_view which) {
    if (kind != kEmpty && kind >= ManagementGameTables::GetKindPairs().size()) {
        Refuse(fmt::format("the market's {} event names kind {}, which does not exist", which, kind));
    }
}

}  // namespace

void ManagementGame::CheckRecord(const ProgressRecord& progress) {
    ManagementGameTables::Load();
    if ((progress._marketPhase & kPhaseMask) > kHighestPhase) {
        Refuse(fmt::format("the market's phase is {}", progress._marketPhase & kPhaseMask));
    }
    CheckMarketEvent(progress._marketEventA, "first");
    CheckMarketEvent(progress._marketEventB, "second");
    CheckIdList(progress._listedEntries, "listed");
    CheckIdList(progress._offeredEntries, "offered");
    for (int entry = 0; entry < kEntrySlots; ++entry) {
        if (progress._ownedEntries[entry] && !ManagementRows::HasEntry(entry)) {
            Refuse(fmt::format("the player owns entry {}, which does not exist", entry));
        }
        if (progress._entryPrices[entry] < 0 || progress._entryValues[entry] < 0) {
            Refuse(fmt::format("entry {} has a price or a value below nothing", entry));
        }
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
    // A turn adds one to the count, so the largest count has no next turn.
    if (progress._turnCount < 0 || progress._turnCount == std::numeric_limits<int>::max()) {
        Refuse(fmt::format("the mini-game has run {} turns", progress._turnCount));
    }
    const int kinds = static_cast<int>(ManagementGameTables::GetKinds().size());
    if (progress._careerStats[kCareerKind] < 0 || progress._careerStats[kCareerKind] >= kinds) {
        Refuse(fmt::format("the career's kind is {}, of {}", progress._careerStats[kCareerKind], kinds));
    }
    if (progress._careerStats[kCareerFigure] < 0) {
        Refuse(fmt::format("the companion's figure is {}", progress._careerStats[kCareerFigure]));
    }
    // Income and matches never take the funds below nothing: an entry pays at least nothing, and nothing costs
    // more than the funds hold.
    if (progress._funds < 0 || progress._funds > kMoneyLimit) {
        Refuse(fmt::format("the mini-game's funds are {}, not 0 to {}", progress._funds, kMoneyLimit));
    }
}

}  // namespace ember
