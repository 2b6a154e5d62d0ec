// The field table's map appearance: floor switches, the map's own objects, tiles, the action button, the colours of
// the map and of its figures, and the exits at its edges.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "field/tilemap/tile_map_layer.h"
#include "input/input_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "text/panels/field_touch_buttons.h"

namespace ember {
namespace {

using namespace EventOperands;

// These are the command numbers that RunFieldAppearanceCommand receives. A number used here must
// not be taken by a family that RunFieldCommand asks earlier, or it would not get this far.
enum FieldAppearanceCommand {
    kSetFloorSwitch = 33,
    kMapObject = 34,
    kSetLayerTile = 35,
    kEnableTile = 36,
    kEnableActionButton = 39,
    kDimMap = 56,
    kUndimMap = 57,
    kTintMap = 58,
    kUntintMap = 59,
    kSetFieldColorMode = 61,
    kSetFieldColor = 62,
    kTintObjects = 72,
    kUntintObjects = 73,
    kFadeInFirstObject = 79,
    kSetEdgeExit = 81,
};

// Values of _effectState while a tint runs. They differ from each other and from 0, the idle
// state, so a line can tell its own wait from another's.
constexpr int kMapTintState = 2;
constexpr int kMapUntintState = 4;
// Both the number of steps and the divisor of the alpha in FadeInFirstObject, so the last step
// lands on exactly 1.
constexpr int kFirstObjectFadeFrames = 30;
constexpr int kDefaultObjectFade = 30;

// Text from the first semicolon on is dropped before the split, so `12,30;door` is split as
// `12,30`.
std::vector<std::string> Fields(const std::string& argument) {
    return SplitParts(std::string_view(argument).substr(0, argument.find(';')));
}

// Stops the command with a DataError if the field is missing. The result refers into the vector,
// which therefore has to outlive it; asking for the highest index first also proves that the lower
// ones exist.
const std::string& Required(const std::vector<std::string>& fields, std::size_t index, const char* what) {
    if (index >= fields.size()) {
        throw DataError(what);
    }
    return fields[index];
}

/// `SetFloorSwitch activate number 3` or `SetFloorSwitch deactivate 12,30`.
void SetFloorSwitch(EventScriptEngine& engine) {
    const std::string word = Lower(engine._arguments[0]);
    // Any other word leaves the switches as they are, without an error.
    if (word != "activate" && word != "deactivate") {
        return;
    }
    const int on = word == "activate" ? 1 : 0;
    // With `number` the switch is named by its number in the third argument; otherwise the second
    // argument holds the x and y of its tile.
    if (Lower(engine._arguments[1]) == "number") {
        GameMain::SetFloorSwitch(Decimal(engine._arguments[2]), on);
        return;
    }
    const std::vector<std::string> fields = Fields(engine._arguments[1]);
    GameMain::SwitchMapObjectAt(Decimal(Required(fields, 0, "a floor switch needs x and y")),
                                Decimal(Required(fields, 1, "a floor switch needs x and y")), on);
}

/// `mapobject fadein door,20`: the map's objects of that name appear, vanish, move, are placed or fade.
void RunMapObjectVerb(EventScriptEngine& engine) {
    const std::string verb = Lower(engine._arguments[0]);
    const std::vector<std::string> fields = Fields(engine._arguments[1]);
    const std::string& name = fields[0];
    if (verb == "appear" || verb == "vanish") {
        GameMain::SetTileMapObject(name, verb == "appear" ? 1 : 0);
    } else if (verb == "move") {
        // The move is made in the first call, which holds the line. The second call only puts the
        // state back to -1, so the move is not made twice.
        if (engine._commandState == -1) {
            GameMain::FindTileMapObject(name, Decimal(Required(fields, 1, "move needs dx and dy")),
                                        Decimal(Required(fields, 2, "move needs dx and dy")));
            engine._commandState = 1;
            engine._lineDone = 0;
        } else {
            engine._commandState = -1;
        }
    } else if (verb == "position") {
        GameMain::PlaceTileMapObject(name, Decimal(Required(fields, 1, "position needs x and y")),
                                     Decimal(Required(fields, 2, "position needs x and y")));
    } else if (verb == "fadein" || verb == "fadeout") {
        const std::string& length = Required(fields, 1, "a fade needs a length");
        // The first call stores the length and changes no alpha. Later calls count _commandState
        // down to 0, and the call that finds 0 gives the state back as -1 and no longer holds the
        // line.
        if (engine._commandState < 0) {
            int frames = kDefaultObjectFade;
            try {
                frames = Decimal(length);
            } catch (const DataError&) {
                // A length that is not a number does not stop the script: the fade takes 30
                // frames.
                frames = kDefaultObjectFade;
            }
            // A negative length would start the fade again on every call: it counts as 0.
            frames = std::max(frames, 0);
            engine._commandState = frames;
            engine._objectFadeLength = frames;
            engine._lineDone = 0;
        } else if (engine._commandState == 0) {
            engine._commandState = -1;
        } else {
            const float total = static_cast<float>(engine._objectFadeLength);
            // The state holds the frames left, so with length 20 and state 10 t is 0.5. The
            // divisor cannot be 0 here, because a length of 0 goes through the branch above
            // instead.
            const float t = std::clamp((total - static_cast<float>(engine._commandState)) / total, 0.0f, 1.0f);
            GameMain::SetTileMapObjectAlpha(name, verb == "fadein" ? t : 1.0f - t);
            --engine._commandState;
            engine._lineDone = 0;
        }
    }
}

void SetLayerTile(EventScriptEngine& engine) {
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    const std::string& value = Required(fields, 2, "SetLayerTile needs x, y and a value");
    // After the marker at most two characters are read as hexadecimal, so `1F` behind it gives
    // tile 31. A value without the marker is decimal and may be larger.
    const int tile = !value.empty() && value.front() == EventSyntax::kHex
                         ? EventScriptEngine::ParseHexArgument(std::string_view(value).substr(1, 2))
                         : Decimal(value);
    GameMain::GetTileMap().SetLayerTile(Decimal(fields[0]), Decimal(fields[1]), static_cast<std::int16_t>(tile));
}

void EnableTile(EventScriptEngine& engine) {
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    const std::string& word = Required(fields, 2, "EnableTile needs x, y and a word");
    // Only `stop` turns the tile off; any other word turns it on.
    GameMain::GetTileMap().SetTileEnabled(Decimal(fields[0]), Decimal(fields[1]), Lower(word) != "stop");
}

void EnableActionButton(EventScriptEngine& engine) {
    // Only `on` enables the button; any other word disables it.
    const bool enabled = Lower(Fields(engine._arguments[0])[0]) == "on";
    InputManager::SetButtonEnabled(FieldTouchButtons::kActionButton, enabled);
    // The field's own flag too, which decides whether the button is drawn.
    GameMain::Field().SetActionButtonEnabled(enabled);
}

/// `TintMap r,g,b,length,layer` tints the map (or one layer of it) over so many frames; `UntintMap length,layer`
/// takes the tint away again.
void TintMap(EventScriptEngine& engine, bool tint) {
    // The first call starts the tint and stores its waiting state, and later calls poll until the
    // field reports the end. Only then is the state 0 again and the line done.
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    if (tint && fields.size() < 2) {
        return;
    }
    FieldManager& field = GameMain::Field();
    const int waiting = tint ? kMapTintState : kMapUntintState;
    engine._lineDone = 0;
    if (engine._effectState == 0) {
        if (tint) {
            const int length = Decimal(Required(fields, 3, "TintMap needs a colour and a length"));
            // A layer name that is not found gives -1, the same as leaving the name out.
            const int layer = fields.size() > 4 ? EventScriptEngine::FindLayerIndex(fields[4]) : -1;
            field.StartMapTintFade(LenientDecimal(fields[0]), LenientDecimal(fields[1]), LenientDecimal(fields[2]),
                                   length, layer);
        } else {
            const int layer = fields.size() > 1 ? EventScriptEngine::FindLayerIndex(fields[1]) : -1;
            field.StartMapTintFadeBack(Decimal(fields[0]), layer);
        }
        engine._effectState = waiting;
    } else if (engine._effectState == waiting) {
        if (field.IsMapTintFadeDone()) {
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        // A state left by some other effect ends this line at once, with no tint started and that
        // state untouched.
        engine._lineDone = 1;
    }
}

/// `TintObjects r,g,b,length,name` and `UntintObjects length,name`: the same for the figures of a graphic name.
void TintObjects(EventScriptEngine& engine, bool tint) {
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    FieldManager& field = GameMain::Field();
    // The same two state values and the same _effectState serve TintMap, so a map tint and an
    // object tint cannot both be waited for at one time.
    const int waiting = tint ? kMapTintState : kMapUntintState;
    engine._lineDone = 0;
    if (engine._effectState == 0) {
        if (tint) {
            // The name is the last field, so asking for it first makes the reads of fields 0 to 3
            // below valid.
            const std::string& name = Required(fields, 4, "TintObjects needs a colour, a length and a name");
            field.StartObjectTintFade(LenientDecimal(fields[0]), LenientDecimal(fields[1]), LenientDecimal(fields[2]),
                                      Decimal(fields[3]), name);
        } else {
            const std::string& name = Required(fields, 1, "UntintObjects needs a length and a name");
            field.StartObjectTintFadeBack(Decimal(fields[0]), name);
        }
        engine._effectState = waiting;
    } else if (engine._effectState == waiting) {
        if (field.IsObjectTintFadeDone()) {
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        engine._lineDone = 1;
    }
}

/// The marker is passed over, and the rest is hexadecimal.
int MarkedHex(const EventScriptEngine& engine) {
    // The text is copied because Fields returns a temporary, and the view passed on below points
    // into this string.
    const std::string first = Fields(engine._arguments[0])[0];
    if (first.empty()) {
        throw DataError("a value needs its marker and hexadecimal digits");
    }
    return EventScriptEngine::ParseHexArgument(std::string_view(first).substr(1));
}

void FadeInFirstObject(EventScriptEngine& engine) {
    CharacterSprite* object = GameMain::GetFieldObject(1);
    // Without the object there is nothing to wait for: the state is cleared and the line is not
    // held.
    if (object == nullptr) {
        engine._commandState = -1;
        return;
    }
    engine._lineDone = 0;
    if (engine._commandState == -1) {
        engine._commandState = 0;
        // The object is shown with alpha 0 in the first call. The next 30 calls raise it by a
        // thirtieth at a time, so the line takes 31 calls.
        object->_suspended = false;
        object->SetAlpha(0.0f);
        return;
    }
    ++engine._commandState;
    // The cast matters: whole-number division would give 0 until the last step.
    object->SetAlpha(static_cast<float>(engine._commandState) / kFirstObjectFadeFrames);
    if (engine._commandState >= kFirstObjectFadeFrames) {
        engine._commandState = -1;
        engine._lineDone = 1;
    }
}

/// `SetEdgeExit left,stop` closes the exit at the left edge; any other second word opens it again.
void SetEdgeExit(EventScriptEngine& engine) {
    // The order fixes the bits of _edgeBlockBits: up 1, down 2, left 4, right 8. Closing the left
    // edge while up is closed turns 1 into 5, and opening it again gives 1. An unknown edge is
    // ignored.
    static constexpr std::array<std::string_view, 4> kEdges{"up", "down", "left", "right"};
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    const auto edge = std::ranges::find(kEdges, Lower(fields[0]));
    if (edge == kEdges.end()) {
        return;
    }
    const std::string& word = Required(fields, 1, "SetEdgeExit needs an edge and a word");
    const auto bit = static_cast<std::uint8_t>(1U << static_cast<unsigned>(edge - kEdges.begin()));
    std::uint8_t& bits = GameMain::Field()._edgeBlockBits;
    bits = Lower(word) == "stop" ? static_cast<std::uint8_t>(bits | bit) : static_cast<std::uint8_t>(bits & ~bit);
}

}  // namespace

// Gives the first layer of that name, or -1 if there is none; names are compared with upper and
// lower case kept apart.
int EventScriptEngine::FindLayerIndex(std::string_view name) {
    const auto& layers = GameMain::GetTileMap().layers;
    const auto found = std::ranges::find(layers, name, &TileMapLayer::name);
    return found != layers.end() ? static_cast<int>(found - layers.begin()) : -1;
}

// Returns false for a number that is not listed, so that RunFieldCommand can offer it to the next
// family. True means the number belongs here, even if the command is still holding its line.
bool RunFieldAppearanceCommand(EventScriptEngine& engine, int command) {
    FieldManager& field = GameMain::Field();
    switch (command) {
        case kSetFloorSwitch:
            SetFloorSwitch(engine);
            break;
        case kMapObject:
            RunMapObjectVerb(engine);
            break;
        case kSetLayerTile:
            SetLayerTile(engine);
            break;
        case kEnableTile:
            EnableTile(engine);
            break;
        case kEnableActionButton:
            EnableActionButton(engine);
            break;
        case kDimMap:
        case kUndimMap:
            // Undimming is the same call with three zeros. The pending flag is set after the
            // colour in both cases.
            command == kDimMap ? field.SetMapColour(118, 118, 106) : field.SetMapColour(0, 0, 0);
            field.SetMapColourPending(true);
            break;
        case kTintMap:
        case kUntintMap:
            TintMap(engine, command == kTintMap);
            break;
        case kSetFieldColorMode:
            field.SetFieldColourMode(MarkedHex(engine));
            break;
        case kSetFieldColor: {
            const int value = MarkedHex(engine);
            // Three parts of five bits each, the lowest first: hexadecimal 7C1F gives 31, 0 and
            // 31.
            field.SetFieldColour(value & 31, value >> 5 & 31, value >> 10 & 31);
            break;
        }
        case kTintObjects:
        case kUntintObjects:
            TintObjects(engine, command == kTintObjects);
            break;
        case kFadeInFirstObject:
            FadeInFirstObject(engine);
            break;
        case kSetEdgeExit:
            SetEdgeExit(engine);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
