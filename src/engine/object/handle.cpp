/*
 * Ends objects at once or through a queue that FlushDestroyedObjects empties; both ways meet in
 * DestroyNow.
 */
#include "engine/object/handle.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

std::vector<std::shared_ptr<Object>>& PendingDestroys() {
    static std::vector<std::shared_ptr<Object>> pending;
    return pending;
}

}  // namespace

void Object::DestroyNow() {
    if (_life != Life::Alive) {
        return;
    }
    // Disposing may drop the last handle.
    const std::shared_ptr<Object> keepAlive = shared_from_this();
    // Set before Dispose, so that a nested DestroyNow returns at once.
    _life = Life::Disposing;
    Dispose();
    _life = Life::Destroyed;
}

void Object::Destroy() {
    PendingDestroys().push_back(shared_from_this());
}

void ThrowDeadHandle() {
    throw std::logic_error("an engine object was used that is missing or destroyed");
}

void FlushDestroyedObjects() {
    while (!PendingDestroys().empty()) {
        // The list is taken out whole, so Dispose may queue more objects without upsetting this
        // loop; the outer one picks them up.
        for (const std::shared_ptr<Object>& object : std::exchange(PendingDestroys(), {})) {
            object->DestroyNow();
        }
    }
}

}  // namespace engine
