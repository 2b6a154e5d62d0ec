// EventScriptEngine: how scripts name the field objects of the current map.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

// Turns the object numbers, graphic names and character numbers that scripts use into positions in
// the field's object list, where position 0 is the leader. ResolveObjectNumber does the number
// mapping, and SetObjectFrozen builds on it. Searches by character go through GraphicOfCharacter
// and ResolveResourceName first, then compare graphics along the list. A failed search gives 0 in
// some methods and -1 in others, so check which one applies before using a result as an index.
constexpr int kHeldNumber = 255;
constexpr int kFirstCreatedNumber = 129;
/// The field's list is never longer than this.
constexpr int kMaxObjects = 256;

// Counts up to the first null entry, so every index below the result can be dereferenced without a
// further null check.
int ObjectListLength() {
    int length = 0;
    while (length < kMaxObjects && GameMain::GetFieldObject(length) != nullptr) {
        ++length;
    }
    return length;
}

}  // namespace

// Returns -1 when the number leads outside the list. The leader's number gives 0 at once, even if
// the list is empty.
int EventScriptEngine::ResolveObjectNumber(int number) const {
    if (number == kLeaderNumber) {
        return 0;
    }
    const int length = ObjectListLength();
    int index = 0;
    if (number == kHeldNumber) {
        index = _heldObject;
    } else if (number < kLeaderNumber) {
        // Placed objects are numbered from 0 but sit after the leader, so number 3 is index 4.
        index = number + 1;
    } else {
        // Created figures follow those that the map placed; vanished ones are passed over.
        index = GameMain::Field().GetPlacedObjectCount() + number - kFirstCreatedNumber;
        while (index < length && GameMain::GetFieldObject(index)->_suspended) {
            ++index;
        }
    }
    return index >= 0 && index < length ? index : -1;
}

// Numbers below the leader's come back unchanged and unchecked: 3 stays 3 here, while
// ResolveObjectNumber gives 4.
int EventScriptEngine::ListIndexOfObjectNumber(int number) const {
    return number < kLeaderNumber ? number : ResolveObjectNumber(number);
}

// Searches from the end, so the latest active match wins. A miss or an empty name gives 0, which
// is also the leader's index.
int EventScriptEngine::FindObjectByGraphicName(std::string_view name) const {
    if (name.empty()) {
        return 0;
    }
    for (int index = ObjectListLength() - 1; index >= 0; --index) {
        const CharacterSprite* object = GameMain::GetFieldObject(index);
        if (!object->_active) {
            continue;
        }
        const int graphic = object->_graphic;
        if (graphic >= 0 && graphic < _graphicNameCount && _graphicNames[static_cast<std::size_t>(graphic)] == name) {
            return index;
        }
    }
    return 0;
}

// The two directions differ in more than order: the backward search accepts inactive objects and
// gives 0 on a miss, the forward one requires an active object and gives -1.
int EventScriptEngine::FindObjectShowingCharacter(int character, bool last) const {
    const int graphic = GraphicOfCharacter(character);
    const int length = ObjectListLength();
    if (last) {
        for (int index = length - 1; index >= 0; --index) {
            if (GameMain::GetFieldObject(index)->_graphic == graphic) {
                return index;
            }
        }
        return 0;
    }
    for (int index = 0; index < length; ++index) {
        const CharacterSprite& object = *GameMain::GetFieldObject(index);
        if (object._graphic == graphic && object._active) {
            return index;
        }
    }
    return -1;
}

// If a name occurs twice, the higher graphic number wins. An unknown name gives 0, the same value
// as a match on the first entry.
int EventScriptEngine::ResolveResourceName(std::string_view name) const {
    for (int graphic = _graphicNameCount - 1; graphic >= 0; --graphic) {
        if (_graphicNames[static_cast<std::size_t>(graphic)] == name) {
            return graphic;
        }
    }
    return 0;
}

int EventScriptEngine::GraphicOfCharacter(int character) const {
    // Both forms share one figure, so the second is looked up under the first form's name.
    if (character == kSecondForm) {
        character = kFirstForm;
    }
    if (character >= 0 && character < kCharacterCount) {
        return ResolveResourceName(GameMain::Character(character).Name);
    }
    if (character < 0 || character >= TextLineTables::kPairCount) {
        return 0;
    }
    // Beyond the records, the figure is named by the lower-cased English name.
    std::string name = _textTables->CharacterNames()[static_cast<std::size_t>(character)][1];
    // The cast to unsigned char matters: std::tolower is undefined for negative char values. Only
    // the local copy of the name changes.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ResolveResourceName(name);
}

// Accepts a direction word in any letter case, or a decimal number. The word's position in kWords
// is the result, so "LEFT" gives 2 and reordering the array would change what scripts get.
int EventScriptEngine::ParseDirection(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kWords{"up", "down", "left", "right"};
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::ranges::find(kWords, lower);
    if (found != kWords.end()) {
        return static_cast<int>(found - kWords.begin());
    }
    if (lower.empty()) {
        return Facing::kDown;
    }
    return EventOperands::Decimal(lower);
}

void EventScriptEngine::CreateFieldObject(int graphic, int direction, int tileX, int tileY, std::string_view name,
                                          bool passable) {
    constexpr int kMarkerGraphic = 254;
    constexpr int kHighFigureGraphic = 152;
    constexpr int kHighFigureQueue = 2700;
    constexpr int kPoseBits = 0x7F;
    FieldManager& field = GameMain::Field();
    // A map's objects are numbered from 0 after the leader; one an event adds takes the number after them, so that
    // an event that its touch starts is given the figure itself.
    const int number = field.GetFieldObjectCount() - 1;
    CharacterSprite& object = field.AddFieldObject(graphic, tileX, tileY);
    object._objectId = number;
    object._active = true;
    object._suspended = false;
    object._label = std::string(name);
    object.SetPassThrough(passable || graphic == kMarkerGraphic);
    if (graphic == kHighFigureGraphic) {
        object._fixedQueue = true;
        object.SetRenderQueue(kHighFigureQueue);
    }
    // Values up to 3 are facings; larger ones select a pose by their low seven bits. Adding 128
    // therefore reaches the low poses too: 130 is pose 2, while 2 is a facing.
    if (direction > 3) {
        object.SetPose(direction & kPoseBits);
    } else {
        object.SetFacing(direction);
    }
}

void EventScriptEngine::SetObjectFrozen(int number, bool frozen) {
    // A number that resolves to nothing falls back to index 0, so the call then acts on the
    // leader.
    const int index = std::max(ResolveObjectNumber(number), 0);
    if (CharacterSprite* object = GameMain::GetFieldObject(index)) {
        // ResolveObjectNumber tests this same flag when it passes over created figures.
        object->_suspended = frozen;
    }
}

// Takes a list index, not a script's object number. A negative index or an empty slot counts as
// not frozen.
int EventScriptEngine::GetObjectFrozen(int index) {
    const CharacterSprite* object = index >= 0 ? GameMain::GetFieldObject(index) : nullptr;
    return object != nullptr && object->_suspended ? 1 : 0;
}

bool EventScriptEngine::HasMapPieceNamed(std::string_view name) {
    return std::ranges::any_of(GameMain::GetTileMap().mapObjects,
                               [&](const auto& piece) { return piece->name == name; });
}

bool EventScriptEngine::HasMapModelNamed(std::string_view name) {
    return std::ranges::any_of(GameMain::GetTileMap().models,
                               [&](const auto& model) { return model->GetName() == name; });
}

// Selectors 0 to 4 pick a preset, so 1 gives 2901. Any other value is returned as the queue
// itself, so 3000 stays 3000.
int EventScriptEngine::SelectRenderQueue(int selector) {
    static constexpr std::array<int, 5> kQueues{2599, 2901, 2651, 8001, 2585};
    return selector >= 0 && selector < static_cast<int>(kQueues.size()) ? kQueues[static_cast<std::size_t>(selector)]
                                                                        : selector;
}

}  // namespace ember
