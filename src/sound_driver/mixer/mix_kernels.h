#pragma once

#include <cstdint>

#include "sound_driver/mixer/core_voice.h"

// The mixer's inner loops, four samples at a time.

namespace QARN::Sd::Driver::Core {

/// A place among source frames, or a distance, with 32 bits of fraction.
using FramePosition = std::uint64_t;
inline constexpr int kFractionBits = 32;
inline constexpr FramePosition kOneFrame = FramePosition{1} << kFractionBits;

/// Interleaved samples, with no promise about their alignment.
struct SourceFrames {
    const std::uint8_t* data = nullptr;
    SAMPLE_FORMAT_TYPES format = SAMPLE_FORMAT_TYPES::None;
    int channels = 0;

    /// A frame's samples as they are stored; a mono frame has 0 for its second.
    StereoPair Frame(std::uint64_t index) const;
};

/// How source frames become stereo ones.
struct OutputGains {
    std::array<StereoPair, 2> ofChannel{};  ///< Each source channel's gain on the left and on the right.
    float volume = 1.0f;                    ///< Moves on by `volumeStep` with every frame written.
    float volumeStep = 0.0f;

    void WriteFrame(const StereoPair& source, float* output);
};

StereoPair Interpolate(const StereoPair& from, const StereoPair& to, FramePosition position);

/// Writes `count` stereo frames, taken at `position`, `position + step` and so on, each between the source frame at
/// its whole part and the next. That next frame must exist.
void Resample(const SourceFrames& source, FramePosition position, FramePosition step, int count, OutputGains& gains,
              float* output);

/// The same for a source that needs no resampling, starting at frame `first`.
void CopyFrames(const SourceFrames& source, std::uint64_t first, int count, OutputGains& gains, float* output);

void ScaleSamples(const float* source, float volume, int count, float* output);
void AddScaledSamples(const float* source, float volume, int count, float* output);
/// The largest magnitude on each side of `frames` stereo frames.
StereoPair FindPeaks(const float* samples, int frames);
/// Clamps to plus or minus 32767. What is not a number becomes silence.
void ConvertToInt16(const float* source, int count, std::int16_t* output);

}  // namespace QARN::Sd::Driver::Core
