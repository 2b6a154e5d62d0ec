#pragma once

// What the reverbs share: positions in their circular delay lines, the ranges of their parameters, and the flush of
// values too small to matter.

namespace QARN::Sd::Driver::DelayLine {

/// The position `delay` frames before `position` in a line of `length` frames; the delay is below the length.
inline int Behind(int position, int delay, int length) {
    const int read = position - delay;
    return read < 0 ? read + length : read;
}

inline int Next(int position, int length) {
    return position + 1 == length ? 0 : position + 1;
}

/// Sets values too small to matter to zero, as the arithmetic of 32-bit floats does, so that a fading tail never
/// turns into slow denormals.
inline float Flush(float value) {
    return (value + 1.0f) - 1.0f;
}

/// A faded parameter: what SetParameter clamps to, and where it starts.
struct ParameterRange {
    float lowest;
    float highest;
    float initial;
};

}  // namespace QARN::Sd::Driver::DelayLine
