#pragma once

#include "sound_driver/positional/listener.h"

namespace QARN::Sd::Lay {

/// How a source at a place in the listener's space is heard: its distance volume and the three values of a panning.
struct LocalPanning {
    float volume = 0.0f;
    float angle = 0.0f;   ///< 0 ahead, positive to the right, 1 or -1 behind.
    float spread = 0.0f;  ///< 0 a point, 1 all around.
    float height = 0.0f;  ///< Never set from the position.
};

/// Where a positional sound sits, and how far it carries.
struct SourceRange {
    float maximumDistance = 0.0f;  ///< At and beyond it the sound is silent; 0 or less silences it everywhere.
    float minimumDistance = 0.0f;  ///< Within it the sound is at full volume.
    float nearSpread = 0.0f;       ///< How far the sound spreads when it stands at the minimum distance.
    int curve = -1;                ///< The configuration's curve for the volume; none when the configuration lacks it.
};

}  // namespace QARN::Sd::Lay
