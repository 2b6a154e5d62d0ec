// EventScriptEngine: how scripts name the field objects of the current map.

#include "core/game_main.h"
#include "core/util/checked.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

constexpr int kLeaderNumber = 128;
constexpr int kHeldNumber = 255;
constexpr int kFirstCreatedNumber = 129;
/// The field's list is never longer than this.
constexpr int kMaxObjects = 256;

int ObjectListLength() {
    int length = 0;
    while (length < kMaxObjects && GameMain::GetFieldObject(length) != nullptr) {
        ++length;
    }
    return length;
}

}  // namespace

int EventScriptEngine::ResolveObjectNumber(int number) const {
    if (number == kLeaderNumber) {
        return 0;
    }
    const int length = ObjectListLength();
    int index = 0;
    if (number == kHeldNumber) {
        index = _heldObject;
    } else if (number < kLeaderNumber) {
        index = number + 1;
    } else {
        // WIRE(FieldManager): start from the object count that the map was built with.
        index = length + number - kFirstCreatedNumber;
        while (index < length && GameMain::GetFieldObject(index)->_suspended) {
            ++index;
        }
    }
    return index >= 0 && index < length ? index : -1;
}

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

}  // namespace ember
