/*
 * Copies a map object field by field, so that the copy can be moved, hidden or switched without
 * changing the original.
 */
#include "field/tilemap/map_object.h"

namespace ember {

std::shared_ptr<MapObject> MapObject::Clone() const {
    // Fields not named here start at their defaults: mode 0, switch unlocked, no effect and no
    // delay.
    auto copy = std::make_shared<MapObject>(MapObject{.kind = kind,
                                                      .name = name,
                                                      .x = x,
                                                      .y = y,
                                                      .offsetX = offsetX,
                                                      .offsetY = offsetY,
                                                      .renderQueue = renderQueue,
                                                      .textureIndex = textureIndex,
                                                      .visible = visible,
                                                      .centred = centred,
                                                      .switchedOn = switchedOn});
    if (sprite) {
        // Only the texture is handed over, not the rest of the sprite's state.
        copy->sprite.emplace().SetTexture(sprite->GetTexture());
    }
    return copy;
}

}  // namespace ember
