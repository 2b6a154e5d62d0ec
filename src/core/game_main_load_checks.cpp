// GameMain: the rules that a loaded game must keep before it replaces the running one. The records' own readers
// check types and indices; these are the rules that play keeps between the fields, which a damaged or edited file
// can break. A load never mends what it finds: it refuses the slot.

#include <fmt/format.h>

#include <algorithm>
#include <bitset>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "minigame/management_game.h"

namespace ember {
namespace {

/// What the tactic, the birth sign and the favourite weapon may be.
constexpr int kTacticCount = 7;
constexpr int kBirthSignCount = 5;
constexpr int kFavouriteWeaponCount = 9;

[[noreturn]] void Refuse(const std::string& rule) {
    throw engine::DataError("the game breaks a rule of play: " + rule);
}

void RequireBetween(std::string_view field, int value, int low, int high) {
    if (value < low || value > high) {
        Refuse(fmt::format("{} is {}, not {} to {}", field, value, low, high));
    }
}

void CheckBag(const ProgressRecord& progress) {
    std::bitset<kItemIdCount> seen;
    bool freeSeen = false;
    for (int row = 0; row < ProgressRecord::kBagSize; ++row) {
        const int count = progress._bagCounts[row];
        if (count == 0) {
            freeSeen = true;
            continue;
        }
        const int item = progress._bagItems[row];
        if (freeSeen) {
            Refuse(fmt::format("bag row {} holds an item after a free row", row));
        }
        RequireBetween(fmt::format("the count of bag row {}", row), count, 1, ProgressRecord::ItemLimit(item));
        if (seen.test(static_cast<std::size_t>(item))) {
            Refuse(fmt::format("item {} fills two bag rows", item));
        }
        seen.set(static_cast<std::size_t>(item));
    }
    for (int item = 0; item < kItemIdCount; ++item) {
        RequireBetween(fmt::format("the stored count of item {}", item), progress._storage[item], 0,
                       ProgressRecord::ItemLimit(item));
    }
}

void CheckParty(const ProgressRecord& progress) {
    std::bitset<kCharacterCount> seen;
    for (int place = 0; place < progress._memberCount; ++place) {
        const int member = progress._members[place];
        if (!IsCharacter(member)) {
            Refuse(fmt::format("party place {} holds no character", place));
        }
        if (seen.test(static_cast<std::size_t>(member))) {
            Refuse(fmt::format("character {} stands twice in the party", member));
        }
        seen.set(static_cast<std::size_t>(member));
    }
    std::bitset<kCharacterCount> placed;
    for (const int member : progress._formationSlots) {
        if (member == kNoCharacter) {
            continue;
        }
        if (placed.test(static_cast<std::size_t>(member))) {
            Refuse(fmt::format("character {} takes two places of the formation", member));
        }
        placed.set(static_cast<std::size_t>(member));
    }
}

void CheckSettings(const ProgressRecord& progress) {
    // The saved map carries the music of its arrival above its number.
    if (!TileMap::IsKnownMap(MapId::Number(progress._mapId))) {
        Refuse(fmt::format("map {} does not exist", MapId::Number(progress._mapId)));
    }
    RequireBetween("the tactic", progress._tacticMode, 0, kTacticCount - 1);
    RequireBetween("the birth sign", progress._profileA, 0, kBirthSignCount - 1);
    RequireBetween("the favourite weapon", progress._profileB, 0, kFavouriteWeaponCount - 1);
    RequireBetween("the battle rank", progress._battleRank, 0, ProgressRecord::kMaxBattleRank);
    if (progress._points < 0 || progress._money < 0 || progress._playSeconds < 0) {
        Refuse("the purse, the money or the play time is below nothing");
    }
}

}  // namespace

void GameMain::CheckRestoredRecords(const ProgressRecord& progress, [[maybe_unused]] const CharacterArray& characters) {
    CheckBag(progress);
    CheckParty(progress);
    CheckSettings(progress);
    ManagementGame::CheckRecord(progress);
}

}  // namespace ember
