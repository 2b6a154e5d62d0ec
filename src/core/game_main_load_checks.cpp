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
#include "menu/menu_manager.h"
#include "menu/screens/army/army_screens.h"
#include "minigame/management_game.h"

namespace ember {
namespace {

/// What the tactic, the birth sign and the favourite weapon may be.
constexpr int kTacticCount = 7;
constexpr int kBirthSignCount = 5;
constexpr int kFavouriteWeaponCount = 9;
/// What a win of the army raises its title counters to at most.
constexpr int kTitleCounterLimit = 255;
/// An empty place of the army's orders.
constexpr int kNoOrder = 0;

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

void CheckCharacter(const CharacterRecord& record, int index) {
    const auto field = [index](std::string_view name) { return fmt::format("the {} of character {}", name, index); };
    RequireBetween(field("level"), record.Level, 0, CharacterRecord::kMaxLevel);
    for (int gauge = 0; gauge < CharacterRecord::kGaugeCount; ++gauge) {
        const int maximum = record.GaugeMax(gauge);
        RequireBetween(field(fmt::format("maximum of gauge {}", gauge + 1)), maximum, 0, CharacterRecord::kMaxValue);
        RequireBetween(field(fmt::format("gauge {}", gauge + 1)), record.GaugeCurrent(gauge), 0, maximum);
    }
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        RequireBetween(field(fmt::format("stat {}", stat + 1)), record.Stat(stat), 0, CharacterRecord::kMaxValue);
    }
    for (int family = 0; family < CharacterRecord::kLevelACount; ++family) {
        RequireBetween(field(fmt::format("weapon level {}", family + 1)), record.LevelA(family), 0,
                       CharacterRecord::kMaxLevel);
    }
    for (int school = 0; school < CharacterRecord::kLevelBCount; ++school) {
        RequireBetween(field(fmt::format("spell level {}", school + 1)), record.LevelB(school), 0,
                       CharacterRecord::kMaxLevel);
    }
}

void CheckCharacters(const CharacterArray& characters) {
    for (int index = 0; index < kCharacterCount; ++index) {
        CheckCharacter(characters[index], index);
    }
}

void CheckParty(const ProgressRecord& progress) {
    if (progress._memberCount < 1) {
        Refuse("the party has nobody");
    }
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
    const auto [columns, rows] = TileMap::ReadGridSize(MapId::Number(progress._mapId));
    RequireBetween("the leader's column", progress._positionX, 0, columns - 1);
    RequireBetween("the leader's row", progress._positionY, 0, rows - 1);
    RequireBetween("the tactic", progress._tacticMode, 0, kTacticCount - 1);
    RequireBetween("the birth sign", progress._profileA, 0, kBirthSignCount - 1);
    RequireBetween("the favourite weapon", progress._profileB, 0, kFavouriteWeaponCount - 1);
    RequireBetween("the battle rank", progress._battleRank, 0, ProgressRecord::kMaxBattleRank);
    if (progress._points < 0 || progress._money < 0 || progress._playSeconds < 0) {
        Refuse("the purse, the money or the play time is below nothing");
    }
}

void CheckArmy(const ProgressRecord& progress) {
    RequireBetween("the army's first formation", progress._commandCursor, 0, MenuScreenId47::kFormations - 1);
    RequireBetween("the army's second formation", progress._commandCount, 0, MenuScreenId47::kFormations - 1);
    for (int place = 0; place < progress._commandList.kLength; ++place) {
        RequireBetween(fmt::format("the army's order {}", place + 1), progress._commandList[place], kNoOrder,
                       MenuManager::kIdListSize - 1);
    }
    for (int title = 0; title < progress._battleValues8.kLength; ++title) {
        RequireBetween(fmt::format("the army's title counter {}", title + 1), progress._battleValues8[title], 0,
                       kTitleCounterLimit);
    }
    for (int counter = 0; counter < progress._battleCounters.kLength; ++counter) {
        RequireBetween(fmt::format("the army's mark {}", counter), progress._battleCounters[counter], 0, 1);
    }
}

}  // namespace

void GameMain::CheckRestoredRecords(const ProgressRecord& progress, const CharacterArray& characters) {
    CheckBag(progress);
    CheckParty(progress);
    CheckCharacters(characters);
    CheckSettings(progress);
    CheckArmy(progress);
    ManagementGame::CheckRecord(progress);
}

}  // namespace ember
