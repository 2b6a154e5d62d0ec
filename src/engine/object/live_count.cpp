/*
 * Keeps the shared live counts: an entry adds one when built and takes it back once.
 */
#include "engine/object/live_count.h"

namespace engine {
namespace {

constinit LiveCounts liveCounts;

}  // namespace

LiveCounts GetLiveCounts() {
    return liveCounts;
}

LiveCountEntry::LiveCountEntry(int LiveCounts::*count) : _count(count) {
    ++(liveCounts.*_count);
}

LiveCountEntry::~LiveCountEntry() {
    Leave();
}

void LiveCountEntry::Leave() {
    if (_count != nullptr) {
        --(liveCounts.*_count);
        // Null marks the entry as gone, so the destructor does not count down again.
        _count = nullptr;
    }
}

}  // namespace engine
