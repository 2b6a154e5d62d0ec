// The actor table's figures: creating them, their looks and poses, their render order, jumps, and choosing one.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "core/util/game_util.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "render/images/palette_image.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/file_util.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace EventOperands;

// Carries out the script commands that create, change, place and choose the figures of the field's
// object list, where place 0 is the leader. RunActorObjectCommand picks a handler by command
// number; the handler reads its operands from the engine's arguments or work values, looks the
// figure up through ObjectAt and changes the sprite or its runner. Scripts name a figure by list
// place, by graphic or character name, or by an object number that the engine must first turn into
// a place. Commands that span frames set `_lineDone` to 0 and return, keep their progress in the
// engine or the runner, and put it back to rest when they finish.
enum ActorObjectCommand {
    kCreateObjectFromRegisters = 4,
    kCreateObject = 5,
    kCreateMemberObject = 6,
    kZoomOutObject = 9,
    kSetObjectVariant = 13,
    kJumpObject = 14,
    kLandObject = 15,
    kSetObjectGraphic = 18,
    kSetObjectPose = 19,
    kSetObjectGraphicFromRegisters = 20,
    kShowLeaderGraphic = 21,
    kResumeObject = 31,
    kFreezeObject = 32,
    kPlacePlayer = 33,
    kSetObjectRenderQueue = 37,
    kFixObjectRenderQueue = 38,
    kReleaseObjectRenderQueue = 39,
    kSetMapPieceRenderQueue = 40,
    kResetMapPieceRenderQueue = 41,
    kRandomizeObjectDirection = 48,
    kFadeObject = 52,
    kFlashObjectPalette = 54,
    kFindObjectNumberOfCharacter = 55,
    kFindObjectIndexOfCharacter = 56,
    kFreezeSelectedObject = 58,
    kSelectObject = 59,
    kPlaceObject = 60,
    kWhitenObject = 64,
    kWhitenObjectAndFlag = 65,
};

// The words of the figure commands.
constexpr std::string_view kObjectKeywordAlt = "object";
constexpr std::string_view kNumberKeyword = "graphic";
constexpr std::string_view kPartyRegisterKeyword = "partywork";
constexpr std::string_view kRegisterKeyword = "work";
constexpr std::string_view kMarkerWord = "marker";
constexpr std::string_view kMarkerPassWord = "markerpass";
constexpr std::string_view kPlayerPositionWord = "player";
constexpr std::string_view kPlayerXWord = "playerx";
constexpr std::string_view kPlayerYWord = "playery";
constexpr std::string_view kFadeInWord = "in";
constexpr std::string_view kFadeOutWord = "out";
constexpr std::string_view kFirstModelWord = "model";
// Runs parallel to `kRenderQueues`: the place of a word here is the place of its queue there, so
// `middle` at place 1 means 2790. Both arrays must grow together and keep the same order.
constexpr std::array<std::string_view, 5> kRenderQueueWords{"low", "middle", "high", "top", "none"};
constexpr std::array<int, 5> kRenderQueues{2590, 2790, 2890, CharacterSprite::kTopMostQueue, 0};

// Both marker words give this graphic; they differ only in whether the new figure is passable.
constexpr int kMarkerGraphic = 254;

// The lambda takes an unsigned char because `std::tolower` is undefined for negative values, which
// a plain char above 127 may have.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Lets optional trailing operands be left out: a part beyond the end reads as empty. The view
// points into `parts`, so the vector must outlive it.
std::string_view PartOr(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? std::string_view(parts[index]) : std::string_view();
}

int ObjectCount() {
    return GameMain::Field().GetFieldObjectCount();
}

// Gives null for a place outside the list, so a failed lookup that yields -1 can be passed
// straight in. The count is asked for on each call because commands here add figures.
CharacterSprite* ObjectAt(int index) {
    return index >= 0 && index < ObjectCount() ? GameMain::GetFieldObject(index) : nullptr;
}

// False for a missing figure as well as for one that SetFrozen has suspended, so a true answer
// also means ObjectAt gives a figure for this place.
bool IsMovable(int index) {
    const CharacterSprite* object = ObjectAt(index);
    return object != nullptr && !object->_suspended;
}

// ---- Creating figures.

/// A tile coordinate: the leader's column or row by word, or a number.
void ReadPosition(const std::vector<std::string>& parts, int& column, int& row) {
    // Place 0 must be filled before this is called: the leader is bound here even when both
    // coordinates turn out to be plain numbers.
    const CharacterSprite& leader = *GameMain::GetFieldObject(0);
    const std::string x = Lower(PartOr(parts, 1));
    // Only `player` sets the row from the first part; after `playerx` or a number it stays 0 until
    // the second part is read.
    row = 0;
    if (x == kPlayerPositionWord) {
        column = leader._tileX;
        row = leader._tileY;
    } else if (x == kPlayerXWord) {
        column = leader._tileX;
    } else {
        column = Decimal(x);
    }
    const std::string y = Lower(PartOr(parts, 2));
    // An empty second coordinate keeps the row found so far: the leader's row after `player`,
    // otherwise 0.
    if (y.empty()) {
        return;
    }
    // `player` in second place sets both coordinates, replacing a column read from the first part.
    if (y == kPlayerPositionWord) {
        column = leader._tileX;
        row = leader._tileY;
    } else if (y == kPlayerYWord) {
        row = leader._tileY;
    } else {
        row = Decimal(y);
    }
}

/// `AddObjectNamed woman,12,30,left,name`, `AddObjectNamed obj 2,player`, `AddObjectNamed party 1,12,30` and the
/// other graphic forms of the first word.
void CreateObject(EventScriptEngine& engine) {
    const std::string first = Lower(engine._arguments[0]);
    std::vector<std::string> parts;
    int graphic = 0;
    bool passable = false;
    // Besides returning the number, this fills `parts` from the second argument. Each keyword
    // branch has to call it once, as the position, direction and name are read from `parts`
    // further down.
    const auto keywordValue = [&] {
        parts = SplitParts(engine._arguments[1]);
        return Decimal(parts[0]);
    };
    if (first == EventSyntax::kObjectKeyword) {
        graphic = engine.GraphicOfCharacter(keywordValue());
    } else if (first == kNumberKeyword) {
        graphic = keywordValue();
    } else if (first == EventSyntax::kPartyKeyword || first == kPartyRegisterKeyword) {
        int slot = keywordValue();
        // With `partywork` the number is the index of a work value that holds the slot: `partywork
        // 3` with 1 in work value 3 means slot 1. The range check comes after this step so that it
        // covers both forms before the party is indexed.
        if (first == kPartyRegisterKeyword) {
            slot = Work(engine, slot);
        }
        if (slot < 0 || slot >= ProgressRecord::kPartySize) {
            throw DataError("a party slot is from 0 to 5");
        }
        const int member = GameMain::Progress()._members[slot];
        // An empty slot is no error: the command ends without a figure, and before the position is
        // looked at.
        if (member == kNoCharacter) {
            return;
        }
        graphic = engine.GraphicOfCharacter(member);
    } else if (first == kRegisterKeyword) {
        graphic = engine.GraphicOfCharacter(Work(engine, keywordValue()));
    } else {
        // No keyword matched, so the first argument itself holds the list and its first part is
        // the graphic's name. In either layout parts 1 and 2 are the position, 3 the direction and
        // 4 the name. The original spelling is used from here on, not the lowered copy.
        parts = SplitParts(engine._arguments[0]);
        if (parts[0] == kMarkerWord || parts[0] == kMarkerPassWord) {
            graphic = kMarkerGraphic;
            passable = parts[0] == kMarkerPassWord;
        } else {
            graphic = engine.ResolveResourceName(parts[0]);
        }
    }
    if (parts.size() < 3) {
        throw DataError("a new figure needs a graphic, a column and a row");
    }
    int column = 0;
    int row = 0;
    ReadPosition(parts, column, row);
    // Direction and name are optional: three parts give a figure that faces down and has an empty
    // name.
    const int direction = parts.size() > 3 ? engine.ParseDirection(parts[3]) : Facing::kDown;
    engine.CreateFieldObject(graphic, direction, column, row, PartOr(parts, 4), passable);
}

/// The figure of the member in the slot of work value 0 stands on the leader's tile, drawn as the member's record
/// says (a script may have given it another figure).
void CreateMemberObject(EventScriptEngine& engine) {
    // A slot that is out of range or holds no character still creates a figure, with this graphic
    // number, so the list grows by the same command either way.
    constexpr int kNoMemberGraphic = 10000;
    const int slot = Work(engine, 0);
    const ProgressRecord& progress = GameMain::Progress();
    int graphic = kNoMemberGraphic;
    // The tests run left to right: the slot must be proved inside the party before `_members` is
    // indexed with it.
    if (slot >= 0 && slot < progress._memberCount && IsCharacter(progress._members[slot])) {
        graphic = GameMain::Character(progress._members[slot]).ResourceIndex;
    }
    const CharacterSprite& leader = *GameMain::GetFieldObject(0);
    engine.CreateFieldObject(graphic, Facing::kUp, leader._tileX, leader._tileY, {}, false);
}

// ---- Looks.

/// `SetObjectGraphic obj 3,wren` or `SetObjectGraphic Corin,wren`: the figure at that place, or at the place of the
/// named character's number, shows another graphic.
void SetObjectGraphic(EventScriptEngine& engine) {
    std::vector<std::string> parts;
    int index = 0;
    // The two forms split different arguments, but both leave the graphic's name in part 1. After
    // the keyword, part 0 is a list place; otherwise it is a character's name, whose number serves
    // as the place.
    if (Lower(engine._arguments[0]) == EventSyntax::kObjectKeyword) {
        parts = SplitParts(engine._arguments[1]);
        index = Decimal(parts[0]);
    } else {
        parts = SplitParts(engine._arguments[0]);
        index = engine.FindCharacterName(parts[0]);
    }
    if (parts.size() < 2) {
        throw DataError("SetObjectGraphic needs a figure and a graphic name");
    }
    // A place outside the list is passed over, and the graphic's name is then not resolved at all.
    if (CharacterSprite* object = ObjectAt(index)) {
        object->ChangeGraphic(engine.ResolveResourceName(parts[1]));
    }
}

// Takes the figure by list place only, not by name. Fewer than two parts raise an error, while a
// place outside the list is quietly ignored and its pose is not read.
void SetObjectPose(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 2) {
        throw DataError("SetObjectPose needs a figure and a pose");
    }
    if (CharacterSprite* object = ObjectAt(Decimal(parts[0]))) {
        object->SetPose(Decimal(parts[1]));
    }
}

/// `speed woman,3` or `speed obj 3,3`: the figure's runner walks at another speed.
void SetObjectVariant(EventScriptEngine& engine) {
    const ObjectWords words = NamedObject(engine);
    if (words.parts.size() < 2) {
        throw DataError("speed needs a figure and a number");
    }
    // The speed belongs to the runner, not the sprite, and runners exist only for places below
    // `kRunnerCount`. Both limits are checked before ObjectRunner is asked, and a figure beyond
    // them keeps its speed.
    if (words.index >= 0 && words.index < EventScriptEngine::kRunnerCount && ObjectAt(words.index) != nullptr) {
        engine.ObjectRunner(words.index).SetObjectSpeed(Decimal(words.parts[1]));
    }
}

/// `vanish woman`, `vanish obj 3` or `vanish $81`: the figure is gone, neither drawn nor in the way, until `appear`.
void SetFrozen(EventScriptEngine& engine, bool frozen) {
    const std::string& word = engine._arguments[0];
    // The dollar form is an object number, not a list place, so the engine does the lookup. The
    // leading sign is cut off first: `$81` hands on `81`.
    if (!word.empty() && word.front() == EventSyntax::kHex) {
        engine.SetObjectFrozen(EventScriptEngine::ParseHexArgument(Lower(std::string_view(word).substr(1))), frozen);
        return;
    }
    const std::string lower = Lower(word);
    // `obj` and `object` take a list place from the second argument; any other word is looked up
    // as a graphic name in its original spelling.
    const int index = lower == EventSyntax::kObjectKeyword || lower == kObjectKeywordAlt
                          ? Decimal(engine._arguments[1])
                          : engine.FindObjectByGraphicName(word);
    if (CharacterSprite* object = ObjectAt(index)) {
        // IsMovable reads this flag, so a vanished figure can neither start nor continue a jump,
        // nor be landed by name.
        object->_suspended = frozen;
    }
}

/// `SetLeaderTile 12,30,up`.
void PlacePlayer(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 3) {
        throw DataError("SetLeaderTile needs a column, a row and a direction");
    }
    CharacterSprite& leader = GameMain::Field().GetLeader();
    leader.SetTilePosition(Decimal(parts[0]), Decimal(parts[1]));
    leader.SetFacing(engine.ParseDirection(parts[2]));
}

// Turns a queue word in any letter case into its number: `High` is found at place 2 and gives
// 2890. A word not in the table has to be a decimal number.
int QueueByWord(std::string_view word) {
    const auto found = std::ranges::find(kRenderQueueWords, Lower(word));
    return found != kRenderQueueWords.end() ? kRenderQueues[static_cast<std::size_t>(found - kRenderQueueWords.begin())]
                                            : Decimal(word);
}

// Sets the queue without touching `_fixedQueue`, unlike FixObjectRenderQueue, which also marks the
// figure as locked. A figure that is not in the list is ignored.
void SetObjectRenderQueue(EventScriptEngine& engine) {
    const ObjectWords words = NamedObject(engine);
    if (words.parts.size() < 2) {
        throw DataError("SetObjectQueue needs a figure and a queue");
    }
    if (CharacterSprite* object = ObjectAt(words.index)) {
        object->SetRenderQueue(QueueByWord(words.parts[1]));
    }
}

// On failure `value` is left as it was, because Decimal throws before the assignment. Callers rely
// on this and load their default beforehand.
bool ParseDecimal(std::string_view text, int& value) {
    try {
        value = Decimal(text);
        return true;
    } catch (const DataError&) {
        return false;
    }
}

/// `SetAllObjectsQueue 3,2`: figure 3 keeps queue 2651 until it is released; selectors 0-4 stand for fixed queues.
void FixObjectRenderQueue(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 2) {
        throw DataError("SetAllObjectsQueue needs a figure and a queue");
    }
    // Starts at -1 so that an unreadable figure leads ObjectAt to null and the command does
    // nothing.
    int index = -1;
    ParseDecimal(parts[0], index);
    // An unreadable queue stays 0 and skips SelectRenderQueue, which would otherwise translate 0
    // as a selector.
    int queue = 0;
    if (ParseDecimal(parts[1], queue)) {
        queue = EventScriptEngine::SelectRenderQueue(queue);
    }
    if (CharacterSprite* object = ObjectAt(index)) {
        object->_fixedQueue = true;
        object->SetRenderQueue(queue);
    }
}

// A readable number unlocks that one figure, and ends the command even if no such figure exists.
// An argument that is not a number unlocks the whole list. Only the lock is lifted; the queue
// number is not changed here.
void ReleaseObjectRenderQueue(EventScriptEngine& engine) {
    int index = 0;
    if (ParseDecimal(engine._arguments[0], index)) {
        if (CharacterSprite* object = ObjectAt(index)) {
            object->_fixedQueue = false;
        }
        return;
    }
    for (int i = 0; i < ObjectCount(); ++i) {
        GameMain::GetFieldObject(i)->_fixedQueue = false;
    }
}

/// The map's own pictures and models of that name, or its first model for `model`, are drawn in that queue.
/// The map never orders its pictures again by itself, so a picture keeps what a script gave it without a lock, and
/// putting it back leaves it where it stands.
void SetMapPiecesQueue(std::string_view name, int queue, bool setPieces) {
    TileMap& map = GameMain::GetTileMap();
    // The word `model` reaches only the first model and ends the search. On a map without models
    // it falls through and is treated as an ordinary name.
    if (Lower(name) == kFirstModelWord && !map.models.empty()) {
        map.models.front()->SetRenderQueueRecursive(queue);
        return;
    }
    if (setPieces && EventScriptEngine::HasMapPieceNamed(name)) {
        for (const auto& piece : map.mapObjects) {
            // Names must match exactly, letter case included, and every picture with the name is
            // changed. One without a sprite is skipped; for the others the stored queue and the
            // sprite's queue are set together so that they agree.
            if (piece->name == name && piece->sprite) {
                piece->renderQueue = queue;
                piece->sprite->SetRenderQueue(queue);
            }
        }
    }
    if (EventScriptEngine::HasMapModelNamed(name)) {
        for (const auto& model : map.models) {
            if (model->GetName() == name) {
                model->SetRenderQueueRecursive(queue);
            }
        }
    }
}

// The operands run the other way round from the figure commands: queue first, then name. The queue
// must be a decimal number, as QueueByWord is not used here.
void SetMapPieceRenderQueue(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 2) {
        throw DataError("SetModelQueue needs a queue and a name");
    }
    SetMapPiecesQueue(parts[1], Decimal(parts[0]), true);
}

// Gives the named models a queue that follows the leader's row: with the leader on row 12 it is
// 2600 + 12 = 2612. Passing false leaves the map's pictures out. The row is read once, so a later
// step of the leader does not change the result.
void ResetMapPieceRenderQueue(EventScriptEngine& engine) {
    constexpr int kRowQueueBase = 2600;
    const int base = GameMain::Field().GetLeader()._tileY + kRowQueueBase;
    SetMapPiecesQueue(SplitParts(engine._arguments[0])[0], base, false);
}

// ---- Timed effects on one figure.

/// `ObjectColour 3,out,20` fades figure 3 out over 20 frames; `in` (or any other word) fades it in.
void FadeObject(EventScriptEngine& engine) {
    constexpr int kDefaultFrames = 30;
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 2) {
        throw DataError("ObjectColour needs a figure and a direction");
    }
    CharacterSprite* object = ObjectAt(Decimal(parts[0]));
    if (object == nullptr) {
        throw DataError("ObjectColour needs a figure of the map");
    }
    // A negative state marks the first call, which only stores the number of frames and waits; the
    // alpha starts to move on the next call.
    if (engine._commandState < 0) {
        int frames = kDefaultFrames;
        // A missing or unreadable count falls back to 30.
        if (parts.size() < 3 || !ParseDecimal(parts[2], frames)) {
            frames = kDefaultFrames;
        }
        // A count below 0 would start the countdown again on every call: it counts as 0.
        engine._commandState = std::max(frames, 0);
        engine._lineDone = 0;
        return;
    }
    const float target = Lower(parts[1]) == kFadeOutWord ? 0.0f : 1.0f;
    float alpha = object->GetAlpha();
    const int left = engine._commandState;
    // Each step covers 1/left of what remains, which makes the fade even: from 1 to 0 in 20 frames
    // it goes 0.95, 0.90 and so on, and the step with 1 left lands on the target. A count of 0
    // must skip the division and leaves the alpha as it was.
    if (left != 0) {
        alpha += (target - alpha) / static_cast<float>(left);
    }
    object->SetColor({1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)});
    engine._commandState = left - 1;
    if (engine._commandState > 0) {
        engine._lineDone = 0;
        return;
    }
    // Back to the resting value, so that the next command spanning frames sees a first call.
    // Leaving `_lineDone` alone lets the line finish.
    engine._commandState = -1;
}

/// The figure's palette brightens for 16 frames, darkens for 16, and comes back from the palette table.
void FlashObjectPalette(EventScriptEngine& engine) {
    constexpr int kPhaseFrames = 16;
    constexpr int kStep = 5;
    CharacterSprite* object = ObjectAt(Decimal(SplitParts(engine._arguments[0])[0]));
    if (object == nullptr) {
        throw DataError("ObjectPalette needs a figure of the map");
    }
    // A reference into the engine, since the count has to survive between calls. The phase is kept
    // in `_flashState`: 0 loads the colours, 1 brightens, 2 darkens, and the next value restores.
    int& frames = engine._workCounters[1];
    engine._lineDone = 0;
    const auto shift = [&](int delta) {
        // Entry 0 is left out and at most entries 1 to 15 are shifted; a shorter palette ends the
        // loop earlier.
        for (std::size_t entry = 1; entry < engine._flashPalette.size() && entry < 16; ++entry) {
            engine::Color32& colour = engine._flashPalette[entry];
            // Clamping loses colour, so darkening does not undo brightening: a channel at 200
            // stops at 255, then loses 16 times 5 and ends at 175. That is why the last phase
            // loads the table's palette again.
            colour.r = static_cast<std::uint8_t>(std::clamp(colour.r + delta, 0, 255));
            colour.g = static_cast<std::uint8_t>(std::clamp(colour.g + delta, 0, 255));
            colour.b = static_cast<std::uint8_t>(std::clamp(colour.b + delta, 0, 255));
            colour.a = 255;
        }
        // A figure without an image still counts its frames down, so the command takes equally
        // long and ends.
        if (object->_image) {
            object->_image->UpdatePalette(engine._flashPalette);
        }
        --frames;
    };
    switch (engine._flashState) {
        case 0: {
            // The flash starts from the colours the figure shows now; the table puts them right at its end.
            const Palette base =
                object->_image ? object->_image->GetFigurePalette() : PaletteTable::GetForGraphic(object->_graphic);
            engine._flashPalette.assign(base.begin(), base.end());
            frames = kPhaseFrames;
            engine._flashState = 1;
            break;
        }
        case 1:
        case 2:
            // The call that finds the count at 0 only switches phase. Each phase therefore takes
            // 17 calls, and the whole flash 1 + 17 + 17 + 1 = 36.
            if (frames > 0) {
                shift(engine._flashState == 1 ? kStep : -kStep);
            } else {
                frames = kPhaseFrames;
                ++engine._flashState;
            }
            break;
        default: {
            const Palette& base = PaletteTable::GetForGraphic(object->_graphic);
            if (object->_image) {
                object->_image->UpdatePalette(base);
            }
            frames = 0;
            engine._flashState = 0;
            // Overrides the 0 set at the top of the function; this is the one call that lets the
            // script go on.
            engine._lineDone = 1;
            break;
        }
    }
}

/// The figure of work value 0 grows eightfold over ten frames, over a backdrop that flashes red and black.
void ZoomOutObject(EventScriptEngine& engine) {
    constexpr int kFrames = 10;
    // The three queues keep the figure between the backdrop and the veil, so their order matters
    // more than their exact values.
    constexpr int kBackdropQueue = 7996;
    constexpr int kObjectQueue = 7998;
    constexpr int kVeilQueue = 8000;
    const int index = engine.ResolveObjectNumber(Work(engine, 0));
    CharacterSprite* object = ObjectAt(index);
    if (object == nullptr) {
        // A zoom whose figure is gone ends, and leaves no progress behind for the next command that spans frames.
        engine._commandState = -1;
        engine._zoomFrame = 0;
        return;
    }
    // -1 means no zoom is under way. The state then stays 1 until the end, while `_zoomFrame` does
    // the counting.
    if (engine._commandState == -1) {
        engine._commandState = 1;
        engine._zoomFrame = 0;
    }
    object->_holdFrame = true;
    object->_airborne = true;
    object->_fixedQueue = true;
    object->SetRenderQueue(kObjectQueue);
    object->SetZTest(engine::DepthTest::Always);
    // Runs from 0 to 1 in tenths, and the scale follows: frame 0 gives 1, frame 5 gives 4.5 and
    // frame 10 gives 8.
    const float t = std::min(static_cast<float>(engine._zoomFrame) / kFrames, 1.0f);
    object->SetScale(1.0f + 7.0f * t);
    // Bit 1 of the frame number changes the colour every two frames: 0 and 1 are black, 2 and 3
    // red, 4 and 5 black again.
    const bool red = (engine._zoomFrame & 2) != 0;
    ScreenManager::FillScreenColor(kBackdropQueue, red ? engine::Color32(255, 0, 0) : engine::Color32(0, 0, 0));
    // The black veil thickens with the zoom, from clear at frame 0 through an alpha of 128 at
    // frame 5 to fully opaque at frame 10.
    ScreenManager::FillScreenColor(kVeilQueue, engine::Color32(0, 0, 0, static_cast<int>(std::lround(255 * t))));
    if (engine._zoomFrame < kFrames) {
        ++engine._zoomFrame;
        engine._lineDone = 0;
        return;
    }
    // Reached on the eleventh call, after frame 10 has been set up at full size. The flags are
    // cleared whatever they were before the zoom, so a lock from FixObjectRenderQueue ends here
    // too.
    object->_holdFrame = false;
    object->_airborne = false;
    object->_fixedQueue = false;
    object->SetScale(1.0f);
    engine._zoomFrame = 0;
    engine._commandState = -1;
}

// ---- Jumps.

/// `MoveObjectPath woman,2,-12,1,23`: the figure flies along an arc of so many steps; empty parts take those values.
void JumpObject(EventScriptEngine& engine) {
    const ObjectWords words = NamedObject(engine);
    // Checked on every call, so a figure that vanishes in mid-flight ends the jump and the script
    // is not left waiting. It also guards the runner lookup and the dereference below.
    if (words.index < 0 || !IsMovable(words.index) || words.index >= EventScriptEngine::kRunnerCount) {
        engine._commandState = -1;
        return;
    }
    FieldObjectScriptRunner& runner = engine.ObjectRunner(words.index);
    FieldObjectScriptRunner::Arc& arc = runner._arc;
    if (engine._commandState < 0) {
        if (words.parts.size() < 5) {
            throw DataError("MoveObjectPath needs a figure, two speeds, a gravity and a number of steps");
        }
        // Only the values may be empty, not the parts: all five must be present. The numbers are
        // read as whole decimals and then widened to float.
        const auto number = [&](std::size_t part, float fallback) {
            const std::string& text = words.parts[part];
            return text.empty() ? fallback : static_cast<float>(Decimal(text));
        };
        const CharacterSprite& object = *ObjectAt(words.index);
        arc.vx = number(1, 2.0f);
        arc.vy = number(2, -12.0f);
        arc.gravity = number(3, 1.0f);
        arc.length = static_cast<int>(number(4, 23.0f));
        arc.frame = 0;
        // The arc starts from the figure's current pixel position, so this must be stored before
        // the first StepArc.
        arc.x = static_cast<float>(object._pixelX);
        arc.y = static_cast<float>(object._pixelY);
        runner.StepArc();
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    // Nothing here counts `arc.frame` up, so the wait ends only once the runner's stepping has
    // brought it to the length. The figure is not landed at the end either; LandArc is called from
    // LandObject.
    if (arc.frame < arc.length) {
        runner.StepArc();
        engine._lineDone = 0;
        return;
    }
    engine._commandState = -1;
}

/// `MoveObjectsTogether woman` lands the figure on the nearest tile; without a word (or with `both`) every figure
/// is let go of its arc where it is.
void LandObject(EventScriptEngine& engine) {
    // Cleared before the branches so that every way out leaves the state at rest.
    engine._commandState = -1;
    const std::string& first = engine._arguments[0];
    // This form only clears the flag, for suspended figures too and without going through a
    // runner. The named form below needs a movable figure that has a runner.
    if (first.empty() || Lower(first) == EventSyntax::kAllObjectsWord) {
        for (int i = 0; i < ObjectCount(); ++i) {
            GameMain::GetFieldObject(i)->_airborne = false;
        }
        return;
    }
    const ObjectWords words = NamedObject(engine);
    if (words.index >= 0 && words.index < EventScriptEngine::kRunnerCount && IsMovable(words.index)) {
        engine.ObjectRunner(words.index).LandArc();
    }
}

// ---- Finding and choosing figures.

/// Work value 0 = the object number (or list place) of the first figure that shows character $cc.
void FindObjectOfCharacter(EventScriptEngine& engine, bool asNumber) {
    // Cuts off whatever follows a semicolon. Without one, `find` gives npos and the whole argument
    // is kept.
    const std::string_view word = std::string_view(engine._arguments[0]).substr(0, engine._arguments[0].find(';'));
    const int character = Pieces(word).Hex(1);
    const int graphic = engine.GraphicOfCharacter(character);
    const int found = engine.FindObjectShowingCharacter(character, false);
    // The object number is one less than the list place: a figure found at place 5 gives 4 as a
    // number and 5 as a place. If none is found, the graphic's own number stands in with the same
    // offset, so graphic 7 gives 7 or 8.
    if (found >= 0) {
        Work(engine, 0) = asNumber ? found - 1 : found;
    } else {
        Work(engine, 0) = asNumber ? graphic : graphic + 1;
    }
}

// Stores a list place for the command that freezes the chosen figure. The leader at place 0 cannot
// be chosen, and a place outside the list leaves the earlier choice standing.
void SelectObject(EventScriptEngine& engine) {
    const std::string& word = engine._arguments[0];
    const int index = EventScriptEngine::ParseHexArgument(std::string_view(word).substr(0, word.find(';')));
    if (index > 0 && index < ObjectCount()) {
        engine._selectedObject = index;
    }
}

/// `PlaceObject $81,12,30,2`: by object number, a tile and a facing.
void PlaceObject(EventScriptEngine& engine) {
    const std::vector<std::string> parts = SplitParts(engine._arguments[0]);
    if (parts.size() < 4) {
        throw DataError("PlaceObject needs an object number, a column, a row and a facing");
    }
    // Each part is decimal or hexadecimal after a dollar; one that is neither makes the line malformed.
    const int index = engine.ResolveObjectNumber(FileUtil::ParseInt(parts[0]));
    // All parts are read before the figure is looked up, so a malformed line is noticed even when
    // the figure is absent. The facing is a number here, not a direction word as in PlacePlayer.
    const int column = FileUtil::ParseInt(parts[1]);
    const int row = FileUtil::ParseInt(parts[2]);
    const int facing = FileUtil::ParseInt(parts[3]);
    CharacterSprite* object = ObjectAt(index);
    if (object == nullptr) {
        return;
    }
    object->SetTilePosition(column, row);
    object->SetFacing(facing);
}

/// The figure of object number work value 0 shows as a white silhouette; the flagged form also moves during events
/// and keeps the silhouette for 50 frames.
void WhitenObject(EventScriptEngine& engine, bool flagged) {
    constexpr int kWhitenFrames = 50;
    // Work value 0 is an object number, so it has to pass through ResolveObjectNumber before
    // ObjectAt can use it as a place.
    CharacterSprite* object = ObjectAt(engine.ResolveObjectNumber(Work(engine, 0)));
    if (object == nullptr) {
        return;
    }
    if (flagged) {
        object->_movesDuringEvents = true;
    }
    object->Whiten(flagged ? kWhitenFrames : 0);
}

}  // namespace

// Returns false only for a number that none of the cases handles. True says that the command
// belongs here, not that it had an effect or has finished: a handler may have skipped a missing
// figure or still be waiting. A DataError from a handler passes through to the caller.
bool RunActorObjectCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kCreateObjectFromRegisters:
            // The work values are not taken in order: 0 is the graphic, 1 the column, 2 the row
            // and 3 the direction, which CreateFieldObject expects second.
            engine.CreateFieldObject(Work(engine, 0), Work(engine, 3), Work(engine, 1), Work(engine, 2), {}, false);
            break;
        case kCreateObject:
            CreateObject(engine);
            break;
        case kCreateMemberObject:
            CreateMemberObject(engine);
            break;
        case kZoomOutObject:
            ZoomOutObject(engine);
            break;
        case kSetObjectVariant:
            SetObjectVariant(engine);
            break;
        case kJumpObject:
            JumpObject(engine);
            break;
        case kLandObject:
            LandObject(engine);
            break;
        case kSetObjectGraphic:
            SetObjectGraphic(engine);
            break;
        case kSetObjectPose:
            SetObjectPose(engine);
            break;
        case kSetObjectGraphicFromRegisters: {
            // Work value 0 is an object number and has to be turned into a list place first; work
            // value 1 is already a graphic number and needs no name lookup.
            const int number = Work(engine, 0);
            const int index = engine.ListIndexOfObjectNumber(number);
            if (CharacterSprite* object = ObjectAt(index)) {
                object->ChangeGraphic(Work(engine, 1));
            }
            break;
        }
        case kShowLeaderGraphic:
            // Takes the graphic from the character in party slot 0, which replaces whatever a
            // script had the leader show.
            GameMain::Field().GetLeader().ChangeGraphic(engine.GraphicOfCharacter(GameMain::Progress()._members[0]));
            break;
        case kResumeObject:
        case kFreezeObject:
            SetFrozen(engine, command == kFreezeObject);
            break;
        case kPlacePlayer:
            PlacePlayer(engine);
            break;
        case kSetObjectRenderQueue:
            SetObjectRenderQueue(engine);
            break;
        case kFixObjectRenderQueue:
            FixObjectRenderQueue(engine);
            break;
        case kReleaseObjectRenderQueue:
            ReleaseObjectRenderQueue(engine);
            break;
        case kSetMapPieceRenderQueue:
            SetMapPieceRenderQueue(engine);
            break;
        case kResetMapPieceRenderQueue:
            ResetMapPieceRenderQueue(engine);
            break;
        case kRandomizeObjectDirection:
            if (CharacterSprite* object = ObjectAt(Decimal(SplitParts(engine._arguments[0])[0]))) {
                // Never to the right: the draw leaves out the upper bound.
                object->_facing = GameUtil::RandomRange(0, 3);
            }
            break;
        case kFadeObject:
            FadeObject(engine);
            break;
        case kFlashObjectPalette:
            FlashObjectPalette(engine);
            break;
        case kFindObjectNumberOfCharacter:
        case kFindObjectIndexOfCharacter:
            FindObjectOfCharacter(engine, command == kFindObjectNumberOfCharacter);
            break;
        case kFreezeSelectedObject:
            // The choice is kept as a place, not a pointer, so it is looked up again here: the
            // list may have changed since SelectObject ran. Place 0 is refused, which keeps the
            // leader from being frozen this way.
            if (engine._selectedObject > 0) {
                if (CharacterSprite* object = ObjectAt(engine._selectedObject)) {
                    object->_suspended = true;
                }
            }
            break;
        case kSelectObject:
            SelectObject(engine);
            break;
        case kPlaceObject:
            PlaceObject(engine);
            break;
        case kWhitenObject:
        case kWhitenObjectAndFlag:
            WhitenObject(engine, command == kWhitenObjectAndFlag);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
