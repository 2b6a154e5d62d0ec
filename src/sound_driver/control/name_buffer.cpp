/*
 * Hands out copies of names from fixed-size slots that move between two lists. One mutex guards
 * both lists.
 */
#include "sound_driver/control/name_buffer.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "sound_driver/foundation/containers.h"

namespace QARN::Sd {
namespace {

using Name = std::array<char, ZOHT_NAME_SIZE>;

std::mutex mutex;
List<Name> inUse;
/// Kept for reuse, so that in time no name allocates.
List<Name> spare;

}  // namespace

const char* NameBuffer::PopBuffer(std::string_view name) {
    if (name.size() >= ZOHT_NAME_SIZE) {
        return nullptr;
    }
    const std::scoped_lock lock(mutex);
    try {
        if (spare.empty()) {
            spare.emplace_back();
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Splicing moves the node itself, so it allocates nothing and the address handed out stays
    // valid until the slot is reused or Release runs.
    inUse.splice(inUse.end(), spare, spare.begin());
    *std::ranges::copy(name, inUse.back().begin()).out = '\0';
    return inUse.back().data();
}

void NameBuffer::PushBuffer(const char* copy) {
    const std::scoped_lock lock(mutex);
    // Matched by address, not by text, since equal names may occupy several slots.
    const auto found = std::ranges::find_if(inUse, [copy](const Name& name) { return name.data() == copy; });
    if (found != inUse.end()) {
        spare.splice(spare.begin(), inUse, found);
    }
}

void NameBuffer::Release() {
    const std::scoped_lock lock(mutex);
    // Every pointer handed out before this becomes invalid.
    inUse.clear();
    spare.clear();
}

}  // namespace QARN::Sd
