// GameMain: the rules that a loaded game must keep before it replaces the running one. The records' own readers
// check types and indices; these are the rules that play keeps between the fields, which a damaged or edited file
// can break. Each rule is the one that play itself keeps, taken from where play keeps it, so that nothing the game
// writes is refused by its own load. A load never mends what it finds: it refuses the slot.

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <limits>

#include "core/game_main.h"
#include "core/load_rules.h"
#include "core/util/utf8.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/battle_command_menu.h"
#include "menu/menu_manager.h"
#include "menu/screens/army/army_screens.h"
#include "menu/screens/new_game/hero_name_screen.h"
#include "minigame/management_game.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "storage/field_map_data.h"

namespace ember {

namespace load_rules {

void Refuse(const std::string& rule) {
    throw engine::DataError("the game breaks a rule of play: " + rule);
}

void RequireBetween(std::string_view field, std::int64_t value, std::int64_t low, std::int64_t high) {
    if (value < low || value > high) {
        Refuse(fmt::format("{} is {}, not {} to {}", field, value, low, high));
    }
}

void RequireNoFault(std::string_view field, const std::string& fault) {
    if (!fault.empty()) {
        Refuse(fmt::format("{}: {}", field, fault));
    }
}

void RequireShownText(std::string_view field, std::string_view text, int maxCharacters) {
    const bool control = std::ranges::any_of(text, [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code < 0x20 || code == 0x7F;
    });
    if (control) {
        Refuse(fmt::format("{} holds a control character", field));
    }
    if (Utf8::Length(text) > maxCharacters) {
        Refuse(fmt::format("{} is longer than {} characters", field, maxCharacters));
    }
}

}  // namespace load_rules

namespace {

using namespace load_rules;

/// What the tactic, the birth sign and the favourite weapon may be.
constexpr int kTacticCount = 7;
constexpr int kBirthSignCount = 5;
constexpr int kFavouriteWeaponCount = 9;
/// What a win of the army raises its title counters to at most.
constexpr int kTitleCounterLimit = 255;
/// An empty place of the army's orders.
constexpr int kNoOrder = 0;
/// Where in `_saveInfo` the save stamp lies; nothing writes the other places.
constexpr int kStampIndex = 0;
/// The longest name of a tune that the game plays, in characters.
constexpr int kMusicNameLimit = 64;
/// The last field that the facing of the leader may be.
constexpr int kLastFacing = Facing::kRight;
/// A guest that a script draws by lot; the draw leaves out the last guest.
constexpr int kFirstDrawnGuest = kFirstGuest;
constexpr int kLastDrawnGuest = kLastGuest - 1;

void CheckParty(const ProgressRecord& progress) {
    RequireNoFault("the party", progress.FindPartyFault());
    RequireNoFault("the member queue", progress.FindMemberQueueFault());
    if (!progress.KnowsWhatEveryPartyKnows()) {
        Refuse("the party has forgotten a skill, party action or formation that every party knows");
    }
    RequireBetween("the mode", progress._mode, 0, 1);
    if (progress._drawnCharacter != 0) {
        RequireBetween("the drawn guest", progress._drawnCharacter, kFirstDrawnGuest, kLastDrawnGuest);
    }
}

void CheckPlace(const ProgressRecord& progress) {
    // The saved map carries the music of its arrival above its number.
    const int map = MapId::Number(progress._mapId);
    if (!TileMap::IsKnownMap(map)) {
        Refuse(fmt::format("map {} does not exist", map));
    }
    const auto [columns, rows] = TileMap::ReadGridSize(map);
    RequireBetween("the leader's column", progress._positionX, 0, columns - 1);
    RequireBetween("the leader's row", progress._positionY, 0, rows - 1);
    if (!TileMap::CanStandAt(map, progress._positionX, progress._positionY)) {
        Refuse(fmt::format("the party stands in a wall of map {} at ({}, {})", map, progress._positionX,
                           progress._positionY));
    }
    RequireBetween("the leader's facing", progress._direction, 0, kLastFacing);
    if (progress._resumeMode != ProgressRecord::kResumeOnField) {
        Refuse(fmt::format("the game resumes in mode {}", progress._resumeMode));
    }
    // Where the party came from: a map it stood on before, or nothing before the first change of map.
    const int previous = MapId::Number(progress._fieldState1);
    if (progress._fieldState1 != 0 || progress._fieldState2 != 0 || progress._fieldState3 != 0) {
        if (!TileMap::IsKnownMap(previous)) {
            Refuse(fmt::format("the party came from map {}, which does not exist", previous));
        }
        const auto [previousColumns, previousRows] = TileMap::ReadGridSize(previous);
        RequireBetween("the column that the party came from", progress._fieldState2, 0, previousColumns - 1);
        RequireBetween("the row that the party came from", progress._fieldState3, 0, previousRows - 1);
    }
    if (!TileMap::IsKnownMap(progress._locationIndex)) {
        Refuse(fmt::format("the place is that of map {}, which does not exist", progress._locationIndex));
    }
    const EventScriptEngine& events = GameMain::Events();
    if (progress._locationName != events.LocationNameOf(progress._locationIndex, 0) &&
        progress._locationName != events.LocationNameOf(progress._locationIndex, 1)) {
        Refuse(fmt::format("the place's name is not that of map {}", progress._locationIndex));
    }
    RequireBetween("the area that the travel map opened last", progress._overlayValue, 0,
                   DestinationMap::kAreaCount - 1);
    RequireBetween("the snapshot's field objects", progress._fieldObjectCount, 0, ProgressRecord::kMaxFieldObjects);
}

/// The chest that the party opened last, which a script may close again: none yet, or one of a map's chests.
void CheckOpenedChest(const ProgressRecord& progress) {
    const MapSextet kept = progress.StoredMarker();
    if (kept == MapSextet{}) {
        return;
    }
    for (int record = 0; record < FieldMapData::GetRecordCount(); ++record) {
        const std::vector<MapSextet> chests = FieldMapData::Parse(record).sextets;
        if (std::ranges::find(chests, kept) != chests.end()) {
            return;
        }
    }
    Refuse("the chest opened last is none of the maps' chests");
}

void CheckNamesAndCounters(const ProgressRecord& progress) {
    // The name screen confirms no empty name.
    if (progress._heroName.empty()) {
        Refuse("the hero has no name");
    }
    RequireShownText("the hero's name", progress._heroName, HeroNameScreen::kMaxLength);
    RequireShownText("the music to resume", progress._savedMusic, kMusicNameLimit);
    RequireShownText("the music playing", progress._currentMusic, kMusicNameLimit);
    RequireBetween("the birth sign", progress._profileA, 0, kBirthSignCount - 1);
    RequireBetween("the favourite weapon", progress._profileB, 0, kFavouriteWeaponCount - 1);
    RequireBetween("the tactic", progress._tacticMode, 0, kTacticCount - 1);
    RequireBetween("the purse", progress._points, 0, ProgressRecord::kPurseLimit);
    RequireBetween("the money", progress._money, 0, std::numeric_limits<int>::max());
    RequireBetween("the play time", progress._playSeconds, 0, ProgressRecord::kPlaySecondsLimit);
    RequireBetween("the save stamp", progress._saveInfo[kStampIndex], 0, std::numeric_limits<int>::max());
    for (int place = kStampIndex + 1; place < progress._saveInfo.kLength; ++place) {
        RequireBetween(fmt::format("save value {}", place), progress._saveInfo[place], 0, 0);
    }
}

/// The ranks stay where their clamps keep them.
void CheckRanks(const ProgressRecord& progress) {
    ProgressRecord clamped = progress;
    clamped.ClampBattleRank();
    for (int area = 0; area < ProgressRecord::kAreaCount; ++area) {
        clamped.ClampAreaRank(area);
    }
    if (clamped._battleRank != progress._battleRank) {
        Refuse(fmt::format("the battle rank is {}", progress._battleRank));
    }
    for (int area = 0; area < ProgressRecord::kAreaCount; ++area) {
        if (clamped._areaRanks[area] != progress._areaRanks[area]) {
            Refuse(fmt::format("the rank of area {} is {}", area, progress._areaRanks[area]));
        }
    }
}

/// The journal lists found entries once each, packed at the front; only an unlocked entry is new.
void CheckLibrary(const ProgressRecord& progress) {
    for (int entry = 0; entry < ProgressRecord::kLibrarySize; ++entry) {
        const bool valid = ProgressRecord::IsLibraryIndexValid(entry);
        if (progress._libraryNew[entry] && !progress._libraryUnlocked[entry]) {
            Refuse(fmt::format("library entry {} is new but not found", entry));
        }
        if (!valid && progress._libraryUnlocked[entry]) {
            Refuse(fmt::format("library entry {} is found, but there is none", entry));
        }
    }
    std::bitset<ProgressRecord::kLibrarySize> listed;
    bool freeSeen = false;
    for (const std::int16_t entry : progress._libraryList) {
        if (entry == 0) {
            freeSeen = true;
            continue;
        }
        if (freeSeen || !ProgressRecord::IsLibraryIndexValid(entry) || !progress._libraryUnlocked[entry]) {
            Refuse(fmt::format("the journal lists entry {} out of place or unfound", entry));
        }
        if (listed.test(static_cast<std::size_t>(entry))) {
            Refuse(fmt::format("the journal lists entry {} twice", entry));
        }
        listed.set(static_cast<std::size_t>(entry));
    }
}

/// The places that the battle menus remember: -1 for none, or a place in the list that they belong to. The menus fit
/// them to the list that they open, so a list's longest length bounds them.
void CheckMenuCursors(const ProgressRecord& progress) {
    constexpr int kNone = ProgressRecord::kNoCursor;
    const int longestList = MenuManager::kIdListSize - 1;
    RequireBetween("the remembered party command", progress._menuCursor1, kNone, longestList);
    RequireBetween("the remembered party page", progress._menuCursor2, kNone, longestList);
    RequireBetween("the remembered first party row", progress._menuCursor3, kNone, longestList);
    RequireBetween("the remembered order", progress._menuCursor4, kNone, BattleCommandMenu::kOrderCount - 1);
    RequireBetween("the remembered first order row", progress._menuCursor5, kNone, BattleCommandMenu::kOrderCount - 1);
    RequireBetween("the remembered plan", progress._menuCursor6, kNone, longestList);
    RequireBetween("the remembered first plan row", progress._menuCursor7, kNone, longestList);
}

/// The fields that nothing in play writes keep the value that a record starts with.
void CheckUnwritten(const ProgressRecord& progress) {
    const ProgressRecord fresh;
    const bool same = progress._auxTriple == fresh._auxTriple && progress._auxValue1 == fresh._auxValue1 &&
                      progress._auxValue2 == fresh._auxValue2 && progress._auxValue3 == fresh._auxValue3 &&
                      progress._auxPair == fresh._auxPair && progress._auxValue4 == fresh._auxValue4 &&
                      progress._auxValue6 == fresh._auxValue6 && progress._auxValue8 == fresh._auxValue8 &&
                      progress._auxValues12 == fresh._auxValues12 && progress._auxValue9 == fresh._auxValue9 &&
                      progress._auxFlag == fresh._auxFlag && progress._auxValues16 == fresh._auxValues16;
    if (!same) {
        Refuse("a value that play never writes has changed");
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
    RequireNoFault("the bag", progress.FindBagFault());
    CheckParty(progress);
    CheckCharacters(characters);
    CheckPlace(progress);
    CheckOpenedChest(progress);
    CheckNamesAndCounters(progress);
    CheckRanks(progress);
    CheckLibrary(progress);
    CheckMenuCursors(progress);
    CheckUnwritten(progress);
    CheckArmy(progress);
    ManagementGame::CheckRecord(progress);
}

}  // namespace ember
