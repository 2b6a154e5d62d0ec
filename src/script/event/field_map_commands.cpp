// The field table's other map changes: by the map's records, back to the previous map, into the current map from
// one side, to the story's fixed places; fades that start later; and the two battles that the table starts itself.

#include <array>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"
#include "storage/field_map_data.h"

namespace ember {
namespace {

using namespace EventOperands;

// These are the numbers that the switch in RunFieldMapCommand answers. The plain fixed places,
// such as 6 or 15, have no name here because kPresetMaps is searched first; a number listed in
// both would reach the table and not the switch.
enum FieldMapCommand {
    kGoToMapByRecord = 1,
    kGoToMapByEntry = 2,
    kBackToPreviousMap = 4,
    kFadeToPreviousMap = 5,
    kFadeInLater = 21,
    kFadeOutLater = 22,
    kFadeOutAndIn = 23,
    kGoToPresetMapAfterOverlay = 47,
    kGoToPresetMapHere = 63,
    kBattle123 = 64,
    kBattle124 = 65,
    kReenterMapLeftSide = 68,
    kReenterMapBottomSide = 69,
    kGoToPresetMap10 = 76,
};

// Used wherever the script gives no length of its own; only FadeLater and FadeOutAndIn read one
// from the argument.
constexpr int kFadeLength = 20;
/// A change that waits for the field to settle after a change of its own.
constexpr int kWaitForField = 10;

/// The story's fixed places: the map, and the tile and facing on arrival.
struct PresetMap {
    int command;
    std::string_view map;
    int x;
    int y;
    int direction;
};
// The count must match the rows: a spare element would be zero-filled and would then answer to
// command 0 with an empty map name. Number 12 has no row and no case, so command 12 is refused.
constexpr std::array<PresetMap, 9> kPresetMaps{{
    {6, "cave", 18, 58, 0},
    {7, "road", 13, 43, 0},
    {8, "road", 120, 33, 0},
    {9, "tower", 0, 0, 0},
    {10, "cave", 32, 32, 0},
    {11, "village", 20, 25, 0},
    {13, "cave", 31, 73, 0},
    {14, "hill", 31, 21, 1},
    {15, "inn", 16, 26, 0},
}};
// The numbers in these three names are not command numbers: command 76 goes to kPresetMap10, 47 to
// kPresetMap11 and 63 to kPresetMap12, while command 10 is a row of the table above.
constexpr std::string_view kPresetMap10 = "summit";
constexpr std::string_view kPresetMap11 = "summit_lit";
constexpr std::string_view kPresetMap12 = "summit_lit";

/// The argument before its first ';'.
std::string_view FirstFieldText(const std::string& argument) {
    // The result points into `argument` and must not outlive that string. Without a ';' find gives
    // npos, and the whole argument comes back.
    const std::string_view text(argument);
    return text.substr(0, text.find(';'));
}

// Cuts at the ';' first and then at the ',', so `up,2;left` gives `up`.
std::string_view FirstField(const std::string& argument) {
    const std::string_view text = FirstFieldText(argument);
    return text.substr(0, text.find(','));
}

/// Waits on the line until the running fade is over; then the command is done.
void FinishWithFade(EventScriptEngine& engine) {
    // While the fade runs the line is held. Once it is over, _lineDone stays as the caller left
    // it, which is why callers that cleared it set it to 1 first; state -1 lets the next command
    // start afresh.
    if (!ScreenManager::IsFadeDone()) {
        engine._lineDone = 0;
        return;
    }
    engine._commandState = -1;
}

void ChangeMap(EventScriptEngine& engine, int map, int x, int y, int direction) {
    engine.ResetObjectRunners();
    GameMain::Field().ChangeMap(map, x, y, direction, false);
}

/// A record's change that chose white fades in from white, once; an entry's change always from black.
void FadeInAfterChange(FieldManager& field, bool byEntry) {
    // `byEntry` is tested first, so an entry's change leaves _whiteTransition as it was.
    if (!byEntry && field._whiteTransition) {
        ScreenManager::FadeInFromWhite(kFadeLength);
        field._whiteTransition = false;
    } else {
        ScreenManager::FadeInFromBlack(kFadeLength);
    }
}

/// A change through a record of this map (`$nn`) or an entry of the shared table; `$nn,force` fades even when the
/// screen is dark already.
void GoToMapByRecord(EventScriptEngine& engine, bool byEntry) {
    std::string_view argument(engine._arguments[0]);
    argument = argument.substr(0, argument.find(';'));
    const Pieces pieces(argument);
    const std::vector<std::string> fields = SplitParts(pieces.Whole(1));
    if (fields[0].size() < 2) {
        throw DataError("a record's number has two hexadecimal digits");
    }
    // Two characters are read and the rest of the field is ignored, so `1A` gives 26 and so does
    // `1A2`.
    const int number = EventScriptEngine::ParseHexArgument(fields[0].substr(0, 2));
    const bool force = fields.size() > 1 && Lower(fields[1]) == "force";
    FieldManager& field = GameMain::Field();
    const auto change = [&] { byEntry ? field.ChangeMapByTableEntry(number) : field.ChangeMapByRecord(number); };
    // The line is held by default; the branches that end the command set this back to 1.
    engine._lineDone = 0;
    switch (engine._commandState) {
        case -1:
            // A dark screen needs no fade out, so the map changes at once and the command then
            // waits for the field, not for a fade. No fade in is started on this path.
            if (!byEntry && ScreenManager::IsFadedOut() && !force) {
                engine.ResetMessageWindows();
                engine._commandState = kWaitForField;
                change();
            } else if (!field._scrollFrozen && (!byEntry || force)) {
                // The record is looked up before the fade starts, so a missing one raises the
                // error while the picture still stands. An entry has no record here and fades to
                // black.
                const FieldMapData* data = field.GetMapData();
                const MapQuad* record = data != nullptr && !byEntry ? data->GetRecord(number) : nullptr;
                if (!byEntry && record == nullptr) {
                    throw DataError("this map has no such record");
                }
                // Both bits of 0x30 must be set: 0x35 & 0x30 is 0x30 and fades to white, while
                // 0x15 leaves 0x10 and fades to black.
                const bool white = record != nullptr && ((*record)[1] & 0x30) == 0x30;
                white ? ScreenManager::FadeOutToWhite(kFadeLength) : ScreenManager::FadeOutToBlack(kFadeLength);
                engine._commandState = 1;
            } else if (!byEntry || force) {
                // With scrolling frozen the fade out is skipped: the map changes, scrolling is
                // released, and state 2 waits for the fade in.
                engine.ResetMessageWindows();
                engine._commandState = 2;
                change();
                field._scrollFrozen = false;
                ScreenManager::FadeInFromBlack(kFadeLength);
            } else {
                engine.ResetMessageWindows();
                // An entry without `force` gets here. If no fade is wanted, the command ends in
                // this one pass and the state stays at -1; _returnPastLine must be set before
                // change(), so that an entry script comes back past this line.
                if (!field._fadeOnChange) {
                    engine._returnPastLine = 1;
                    change();
                    engine._lineDone = 1;
                } else {
                    engine._commandState = kWaitForField;
                    change();
                    ScreenManager::FadeInFromBlack(kFadeLength);
                }
            }
            break;
        case 1:
            if (ScreenManager::IsFadeDone()) {
                engine.ResetMessageWindows();
                engine._commandState = 2;
                change();
                FadeInAfterChange(field, byEntry);
            }
            break;
        case 2:
            // This is the outcome if the fade is over; FinishWithFade puts 0 back while it still
            // runs.
            engine._lineDone = 1;
            FinishWithFade(engine);
            break;
        case kWaitForField:
            if (field.GetState() == FieldState::Walking) {
                engine._commandState = -1;
                engine._lineDone = 1;
            }
            break;
        default:
            engine._lineDone = 1;
            break;
    }
}

/// `BackToPreviousMap up` steps back onto the previous map one tile up; without a word one tile down.
void BackToPreviousMap(EventScriptEngine& engine) {
    const std::string word = Lower(FirstField(engine._arguments[0]));
    // 4 stands for no word, and a word that is none of the four below keeps it too.
    int step = 4;
    if (word == "up") {
        step = 3;
    } else if (word == "down") {
        step = 0;
    } else if (word == "left") {
        step = 1;
    } else if (word == "right") {
        step = 2;
    }
    engine.ResetMessageWindows();
    if (engine._commandState == -1) {
        engine._commandState = 1;
        engine._lineDone = 0;
        // No fade is started here; later passes wait in FinishWithFade for whichever fade is
        // running and then reset the state.
        GameMain::Field().ReturnToPreviousMap(step);
        return;
    }
    FinishWithFade(engine);
}

// Works in three stages over several passes: fade out, change behind the black screen, wait for
// the fade in. The pass that changes the map holds the line as well, so the script goes on only
// from state 2.
void FadeToPreviousMap(EventScriptEngine& engine) {
    FieldManager& field = GameMain::Field();
    switch (engine._commandState) {
        case -1:
            ScreenManager::FadeOutToBlack(kFadeLength);
            engine._commandState = 1;
            engine._lineDone = 0;
            break;
        case 1:
            engine._lineDone = 0;
            if (ScreenManager::IsFadeDone()) {
                engine.ResetMessageWindows();
                engine._commandState = 2;
                // The previous place is read now, not when the fade out began. It is passed by
                // value, so the arguments stand even if the change rewrites those fields.
                ChangeMap(engine, field._previousMapId, field._previousX, field._previousY, field._previousDirection);
                ScreenManager::FadeInFromBlack(kFadeLength);
            }
            break;
        case 2:
            FinishWithFade(engine);
            break;
        default:
            break;
    }
}

/// The current map again from its left edge (column 3, through black) or its foot (row 60, through white). The
/// state is set before each change, so that an entry script called from inside it comes back to the fade and the
/// map is changed only once.
void ReenterMapFromSide(EventScriptEngine& engine, bool left) {
    constexpr int kLeftColumn = 3;
    constexpr int kBottomRow = 60;
    FieldManager& field = GameMain::Field();
    const CharacterSprite& leader = field.GetLeader();
    const int map = GameMain::Progress()._mapId;
    // The leader's other coordinate and facing are kept: from tile (12, 40) the left side gives
    // (3, 40) and the foot (12, 60). Both are worked out again on each pass, so the position at
    // the pass that changes the map counts.
    const int x = left ? kLeftColumn : leader._tileX;
    const int y = left ? leader._tileY : kBottomRow;
    const int direction = leader._facing;
    const auto fadeIn = [&] {
        left ? ScreenManager::FadeInFromBlack(kFadeLength) : ScreenManager::FadeInFromWhite(kFadeLength);
    };
    engine._lineDone = 0;
    switch (engine._commandState) {
        case -1:
            // Frozen scrolling skips the fade out, and the picture then comes in from black for
            // either side.
            if (field._scrollFrozen) {
                engine._commandState = 2;
                ChangeMap(engine, map, x, y, direction);
                field._scrollFrozen = false;
                ScreenManager::FadeInFromBlack(kFadeLength);
            } else {
                left ? ScreenManager::FadeOutToBlack(kFadeLength) : ScreenManager::FadeOutToWhite(kFadeLength);
                engine._commandState = 1;
            }
            break;
        case 1:
            if (ScreenManager::IsFadeDone()) {
                engine._commandState = 2;
                ChangeMap(engine, map, x, y, direction);
                field._scrollFrozen = false;
                fadeIn();
            }
            break;
        case 2:
            engine._lineDone = 1;
            FinishWithFade(engine);
            break;
        default:
            engine._lineDone = 1;
            break;
    }
}

/// A fixed place. The entry script of the new map comes back past this line, so the change is made once.
void GoToPresetMap(EventScriptEngine& engine, std::string_view map, int x, int y, int direction) {
    engine._returnPastLine = 1;
    engine.GoToNamedMap(map, x, y, direction);
}

void GoToPresetMapAfterOverlay(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        engine._lineDone = 0;
        // While the overlay is open the state stays at -1 and the line is held, so this test is
        // repeated on later passes.
        if (GameMain::IsOverlayClosed()) {
            engine.ResetMessageWindows();
            ScreenManager::FadeOutToBlack(1);
            // Set before the change, so that later passes only wait for the running fade and do
            // not change the map again.
            engine._commandState = 0;
            ChangeMap(engine, TileMap::FindMapIdByName(kPresetMap11), 16, 17, 0);
        }
        return;
    }
    if (engine._commandState == 0) {
        FinishWithFade(engine);
    }
}

/// `FadeInLater length,delay`: the fade starts after the delay, and the script goes on at once.
void FadeLater(EventScriptEngine& engine, bool in) {
    // Both parts must be present, though either may be empty: an empty length means 20 and an
    // empty delay 0.
    const std::vector<std::string> fields = SplitParts(FirstFieldText(engine._arguments[0]));
    if (fields.size() < 2) {
        throw DataError("a later fade needs a length and a delay");
    }
    if (engine._commandState >= 0) {
        return;
    }
    const int length = fields[0].empty() ? kFadeLength : Decimal(fields[0]);
    // Set ahead of the fade call, so that the delay is in place when the fade is asked for.
    ScreenManager::FadeDelay = fields[1].empty() ? 0 : Decimal(fields[1]);
    in ? ScreenManager::FadeInFromBlack(length) : ScreenManager::FadeOutToBlack(length);
    engine._commandState = -1;
}

void FadeOutAndIn(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        const std::string_view text = FirstFieldText(engine._arguments[0]);
        int out = kFadeLength;
        int in = kFadeLength;
        // No argument means 20 out and 20 in. With two parts, an empty first means 20 and an empty
        // second repeats the first, so 30 and nothing gives 30 and 30.
        if (!text.empty()) {
            const std::vector<std::string> fields = SplitParts(text);
            if (fields.size() < 2) {
                throw DataError("FadeOutAndIn needs two lengths");
            }
            out = fields[0].empty() ? kFadeLength : Decimal(fields[0]);
            in = fields[1].empty() ? out : Decimal(fields[1]);
        }
        // Kept in the engine because the locals are gone by the pass that starts the fade in.
        engine._fadeInLength = in;
        ScreenManager::FadeOutToBlack(out);
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    if (engine._commandState == 1) {
        if (!ScreenManager::IsFadeDone()) {
            engine._lineDone = 0;
            return;
        }
        ScreenManager::FadeInFromBlack(engine._fadeInLength);
        // The state is reset as the fade in begins and _lineDone is not cleared, so this command
        // does not hold the script until the picture is back.
        engine._commandState = -1;
    }
}

}  // namespace

// Runs one pass of a command and answers whether its number belongs here. True does not mean that
// the command is finished: _lineDone tells that.
bool RunFieldMapCommand(EventScriptEngine& engine, int command) {
    for (const PresetMap& preset : kPresetMaps) {
        if (preset.command == command) {
            GoToPresetMap(engine, preset.map, preset.x, preset.y, preset.direction);
            return true;
        }
    }
    switch (command) {
        case kGoToMapByRecord:
        case kGoToMapByEntry:
            GoToMapByRecord(engine, command == kGoToMapByEntry);
            break;
        case kBackToPreviousMap:
            BackToPreviousMap(engine);
            break;
        case kFadeToPreviousMap:
            FadeToPreviousMap(engine);
            break;
        case kFadeInLater:
        case kFadeOutLater:
            FadeLater(engine, command == kFadeInLater);
            break;
        case kFadeOutAndIn:
            FadeOutAndIn(engine);
            break;
        case kGoToPresetMapAfterOverlay:
            GoToPresetMapAfterOverlay(engine);
            break;
        case kGoToPresetMapHere: {
            const CharacterSprite& leader = GameMain::Field().GetLeader();
            // The leader keeps the same column and row on the new map, facing 0. The flag precedes
            // the change for the same reason as in GoToPresetMap.
            engine._returnPastLine = 1;
            ChangeMap(engine, TileMap::FindMapIdByName(kPresetMap12), leader._tileX, leader._tileY, 0);
            break;
        }
        case kBattle123:
        case kBattle124:
            StartBattleAndWait(engine, command == kBattle123 ? 123 : 124);
            break;
        case kReenterMapLeftSide:
        case kReenterMapBottomSide:
            ReenterMapFromSide(engine, command == kReenterMapLeftSide);
            break;
        case kGoToPresetMap10:
            engine._returnPastLine = 1;
            ChangeMap(engine, TileMap::FindMapIdByName(kPresetMap10), 16, 16, 0);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
