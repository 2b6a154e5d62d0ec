/*
 * Turns 16-bit or float source frames into stereo floats with gains applied, and scales, sums,
 * measures and converts float samples. Resample passes 16-bit sources to ResampleGroups, then
 * finishes the remainder, or the whole of a float source, frame by frame with Interpolate and
 * WriteFrame. Both paths move the volume in OutputGains forward, so a ramp runs on smoothly from
 * one to the other and into the next call. CopyFrames is built on Resample with a step of one
 * whole frame.
 */
#include "sound_driver/mixer/mix_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QARN::Sd::Driver::Core {
namespace {

constexpr int kLanes = 4;
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));

/// A float keeps 24 bits, so that is how much of a position's fraction is used.
constexpr int kDroppedFractionBits = 8;
// One part in 2^24, which brings the 24 bits kept into the range from 0 to just under 1.
constexpr float kFractionUnit = 1.0f / (1 << (kFractionBits - kDroppedFractionBits));

// Copying the bytes allows any address; reading through a cast vector pointer would demand
// alignment that source data does not promise.
template <class T>
T Load(const void* place) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

void Store(float* place, Floats values) {
    std::memcpy(place, &values, sizeof values);
}

// A lane of 32 bits holds two neighbouring 16-bit samples: two mono frames, or both sides of a stereo one.
Floats FirstSamples(Words pairs) {
    // The left shift brings the low half's sign to the top, and the signed right shift spreads it.
    // A lane of 0x0002FFFF gives -1 here and 2 from SecondSamples.
    return __builtin_convertvector(reinterpret_cast<Ints>(pairs << 16) >> 16, Floats);
}

Floats SecondSamples(Words pairs) {
    return __builtin_convertvector(reinterpret_cast<Ints>(pairs) >> 16, Floats);
}

template <int FrameBytes>
Words GatherPairs(const std::uint8_t* data, FramePosition position, FramePosition step) {
    const auto pair = [&](int lane) {
        // Reads four bytes at the whole part of each position. For mono that takes in the
        // following frame as well, so it must exist.
        return Load<std::uint32_t>(data + ((position + lane * step) >> kFractionBits) * FrameBytes);
    };
    return Words{pair(0), pair(1), pair(2), pair(3)};
}

Floats Lerp(Floats from, Floats to, Floats fraction) {
    return from + (to - from) * fraction;
}

void StoreInterleaved(float* output, Floats left, Floats right) {
    // Indices 0 to 3 pick from the left lanes and 4 to 7 from the right, giving L0 R0 L1 R1.
    Store(output, __builtin_shufflevector(left, right, 0, 4, 1, 5));
    Store(output + kLanes, __builtin_shufflevector(left, right, 2, 6, 3, 7));
}

/// Resamples 16-bit frames in groups of four, and returns how many it wrote.
template <int Channels>
int ResampleGroups(const std::uint8_t* data, FramePosition position, FramePosition step, int count, OutputGains& gains,
                   float* output) {
    constexpr int kFrameBytes = Channels * sizeof(std::int16_t);
    const auto [first, second] = gains.ofChannel;
    // Only the fraction is kept, as whole frames are counted in `position`. A step of 1.5 frames
    // leaves 0x80000000, and the unsigned lanes wrap: from 0 they run 0, 0.5, 0, 0.5.
    const auto fractionStep = static_cast<std::uint32_t>(step);
    const float groupVolumeStep = gains.volumeStep * kLanes;
    Words fractions = static_cast<std::uint32_t>(position) + Words{0, 1, 2, 3} * fractionStep;
    Floats volumes = gains.volume + Floats{0, 1, 2, 3} * gains.volumeStep;

    // A count of 10 gives 8 here and leaves 2 to the caller; below 4, nothing is written.
    const int written = count - count % kLanes;
    for (const float* end = output + written * ZOHT_CHANNELS; output != end; output += kLanes * ZOHT_CHANNELS) {
        // After the shift the values fit in 24 bits, so reading them as signed and turning them
        // into floats loses nothing.
        const Floats fraction =
            __builtin_convertvector(reinterpret_cast<Ints>(fractions >> kDroppedFractionBits), Floats) * kFractionUnit;
        const Words here = GatherPairs<kFrameBytes>(data, position, step);
        if constexpr (Channels == 1) {
            const Floats samples = Lerp(FirstSamples(here), SecondSamples(here), fraction) * volumes;
            StoreInterleaved(output, samples * first[0], samples * first[1]);
        } else {
            // A lane holds just one stereo frame, so the frames to blend towards need a second
            // read, one frame further on.
            const Words next = GatherPairs<kFrameBytes>(data + kFrameBytes, position, step);
            const Floats left = Lerp(FirstSamples(here), FirstSamples(next), fraction) * volumes;
            const Floats right = Lerp(SecondSamples(here), SecondSamples(next), fraction) * volumes;
            StoreInterleaved(output, left * first[0] + right * second[0], left * first[1] + right * second[1]);
        }
        position += step * kLanes;
        fractions += fractionStep * kLanes;
        volumes += groupVolumeStep;
    }
    // The first lane now holds the volume for the first frame not yet written, from which the
    // caller's loop carries on.
    gains.volume = volumes[0];
    return written;
}

}  // namespace

StereoPair SourceFrames::Frame(std::uint64_t index) const {
    StereoPair frame{};
    for (int channel = 0; channel < channels; ++channel) {
        const std::uint8_t* place = data + (index * channels + channel) * BytesPerSample(format);
        // A 16-bit 16384 comes back as 16384.0, not 0.5; bringing it to float scale is left to the
        // gains.
        frame[channel] = format == SAMPLE_FORMAT_TYPES::Float ? Load<float>(place) : Load<std::int16_t>(place);
    }
    return frame;
}

void OutputGains::WriteFrame(const StereoPair& source, float* output) {
    for (int side = 0; side < ZOHT_CHANNELS; ++side) {
        output[side] = source[0] * volume * ofChannel[0][side] + source[1] * volume * ofChannel[1][side];
    }
    // Stepping after the write gives the first frame the starting volume.
    volume += volumeStep;
}

StereoPair Interpolate(const StereoPair& from, const StereoPair& to, FramePosition position) {
    // Drops the same bits as the vector path, so that a frame is blended alike on either path.
    const float fraction =
        static_cast<float>(static_cast<std::uint32_t>(position) >> kDroppedFractionBits) * kFractionUnit;
    return {from[0] + (to[0] - from[0]) * fraction, from[1] + (to[1] - from[1]) * fraction};
}

void Resample(const SourceFrames& source, FramePosition position, FramePosition step, int count, OutputGains& gains,
              float* output) {
    int frame = 0;
    if (source.format == SAMPLE_FORMAT_TYPES::Int16) {
        // Any count other than 1 is read as stereo.
        frame = (source.channels == 1 ? ResampleGroups<1> : ResampleGroups<2>)(source.data, position, step, count,
                                                                               gains, output);
    }
    for (; frame < count; ++frame) {
        const FramePosition place = position + frame * step;
        const std::uint64_t index = place >> kFractionBits;
        gains.WriteFrame(Interpolate(source.Frame(index), source.Frame(index + 1), place),
                         output + frame * ZOHT_CHANNELS);
    }
}

// Whole steps have no fraction, so resampling copies; only the last frame, which has no next, must be kept out of it.
void CopyFrames(const SourceFrames& source, std::uint64_t first, int count, OutputGains& gains, float* output) {
    // Needs a count of at least 1. For 9 frames, Resample writes 8 and reads no further than the
    // ninth, which is then written without a next one.
    const int last = count - 1;
    Resample(source, first * kOneFrame, kOneFrame, last, gains, output);
    gains.WriteFrame(source.Frame(first + last), output + last * ZOHT_CHANNELS);
}

void ScaleSamples(const float* source, float volume, int count, float* output) {
    int index = 0;
    // Source and output may be the same array, since each group is loaded before it is stored.
    for (; index + kLanes <= count; index += kLanes) {
        Store(output + index, Load<Floats>(source + index) * volume);
    }
    for (; index < count; ++index) {
        output[index] = source[index] * volume;
    }
}

void AddScaledSamples(const float* source, float volume, int count, float* output) {
    int index = 0;
#pragma GCC unroll 4
    for (; index + kLanes <= count; index += kLanes) {
        // Adds to what the output already holds, so the caller must have filled or cleared it.
        Store(output + index, Load<Floats>(output + index) + Load<Floats>(source + index) * volume);
    }
    for (; index < count; ++index) {
        output[index] += source[index] * volume;
    }
}

StereoPair FindPeaks(const float* samples, int frames) {
    StereoPair peaks{};
    for (int frame = 0; frame < frames; ++frame) {
        // The running peak comes first, so a NaN sample compares false and leaves it as it was. No
        // frames give 0.
        peaks[0] = std::max(peaks[0], std::abs(samples[frame * ZOHT_CHANNELS]));
        peaks[1] = std::max(peaks[1], std::abs(samples[frame * ZOHT_CHANNELS + 1]));
    }
    return peaks;
}

void ConvertToInt16(const float* source, int count, std::int16_t* output) {
    constexpr float kFullScale = 32767.0f;
    for (int index = 0; index < count; ++index) {
        // NaN would pass through the clamp, and its conversion to an integer is undefined.
        // Otherwise 1.5 is held at 32767, and 0.5 gives 16383.5, cut to 16383.
        const float sample = std::isnan(source[index]) ? 0.0f : source[index] * kFullScale;
        output[index] = static_cast<std::int16_t>(std::clamp(sample, -kFullScale, kFullScale));
    }
}

}  // namespace QARN::Sd::Driver::Core
