#pragma once

#include <algorithm>

namespace ember {

/// The fade, the flash, the transitions and the wipe all count like this, up to their length.
inline constexpr int kCountsPerFrame = 2;

inline void AdvanceCounter(int& counter, int length) {
    counter = std::min(counter + kCountsPerFrame, length);
}

/// From 0 to 1. What has no length is finished.
inline float CounterProgress(int counter, int length) {
    return length == 0 ? 1.0f : static_cast<float>(counter) / static_cast<float>(length);
}

}  // namespace ember
