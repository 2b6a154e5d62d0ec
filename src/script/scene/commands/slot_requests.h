#pragma once

#include <glm/vec2.hpp>

#include "script/scene/scene_stage.h"

namespace ember {

// What the commands that aim at a slot's anchor share.

/// Whether the slot stands on the party's side: the stage lists the party's slots first.
inline bool IsMember(int slot) {
    return slot < SceneStage::kSideSlots;
}

/// As `IsMember`, but a slot that names nobody (a negative one) is on neither side.
inline bool IsMemberSlot(int slot) {
    return slot >= 0 && slot < SceneStage::kSideSlots;
}

/// Asks for the point of anchor `kind` on the figure in `slot`, moved by `offset` (a positive y lifts).
inline SceneValue AnchorRequest(int slot, int kind, glm::ivec2 offset) {
    SceneValue request;
    request.slot = slot;
    request.kind = kind;
    request.offsetX = offset.x;
    request.offsetY = offset.y;
    return request;
}

}  // namespace ember
