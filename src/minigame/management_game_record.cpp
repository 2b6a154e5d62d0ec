// The rules that the mini-game's part of a loaded record must keep: its lists, bytes and counts stay within the
// tables and the ranges that the rules write, or the whole load is refused.

#include <fmt/format.h>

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
    if (progress._turnCount < 0) {
        Refuse("the mini-game's turns are below nothing");
    }
    if (progress._funds > kMoneyLimit) {
        Refuse("the mini-game's funds pass their limit");
    }
}

}  // namespace ember
