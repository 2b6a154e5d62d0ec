#pragma once

#include "engine/object/live_count.h"

namespace ember::test {

/// What is alive beyond the figures' cache of frame meshes, which fills as each pose is first drawn and is bounded by
/// the poses that the sheets hold: the counts that must stay flat over fight after fight.
engine::LiveCounts LiveCountsBeyondCaches();

}  // namespace ember::test
