#pragma once

#include "engine/math/vector.h"

namespace ember {

/// Reads a quick touch of finger 0 when it ends: a tap, or a swipe in one of four directions.
class TouchSwipeReader {
public:
    /// Once a frame. Returns a CommandCode.
    int Poll();

private:
    void BeginTracking();
    int Classify() const;

    bool _tracking = false;
    engine::Vec2 _start{};
    int _frames = 0;  ///< Since the finger came down.
};

}  // namespace ember
