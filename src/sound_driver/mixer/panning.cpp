/*
 * Works out how loudly one source channel sounds on the left and on the right. Sources of 6 or 8
 * channels take a fixed row from a table, whatever the angle; for others the direction is wrapped,
 * folded to the front and panned by sines, then blended with an equal share for both sides
 * according to the spread.
 */
#include "sound_driver/mixer/panning.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

using Core::StereoPair;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr float kHalfPower = 0.70710677f;
constexpr float kQuarterPower = 0.49999997f;

constexpr std::array<StereoPair, 6> kDownmixOf6 = {
    {{1, 0}, {0, 1}, {kHalfPower, kHalfPower}, {0, 0}, {kHalfPower, 0}, {0, kHalfPower}}};
constexpr std::array<StereoPair, 8> kDownmixOf8 = {{{1, 0},
                                                    {0, 1},
                                                    {kHalfPower, kHalfPower},
                                                    {0, 0},
                                                    {kQuarterPower, 0},
                                                    {0, kQuarterPower},
                                                    {kHalfPower, 0},
                                                    {0, kHalfPower}}};

/// Left, right, rear left and rear right.
constexpr std::array<float, 4> kChannelAngles = {1.5f, 0.5f, -0.75f, 0.75f};

float ChannelAngle(int channel, float narrowing) {
    const float base = kChannelAngles[channel];
    const float front = base > 1.0f ? 2.0f : 0.0f;
    // 2 is a full turn, so the left channel at 1.5 reaches the front by the short way: half
    // narrowed it stands at 1.75, the same as -0.25.
    return narrowing > 0.0f ? base + (front - base) * narrowing : base;
}

/// With one speaker on each side, what is behind sounds as its mirror image in front does.
StereoPair PanBetweenSpeakers(float angle) {
    // 0.75, behind on the right, becomes 0.25, and -0.75 becomes -0.25.
    const float inFront = std::abs(angle) <= 0.5f ? angle : std::copysign(1.0f, angle) - angle;
    // Straight ahead both sides get sin(45°), about 0.707; at 0.5 the left gets 0 and the right 1.
    return {std::sin((0.5f - inFront) * kQuarterTurn), std::sin((0.5f + inFront) * kQuarterTurn)};
}

}  // namespace

float WrapAngle(float angle) {
    // 1.5 becomes -0.5.
    return std::abs(angle) <= 1.0f ? angle : std::remainder(angle, 2.0f);
}

std::optional<StereoPair> Panning::ConvertToMultiVolume(int sourceChannels, int channel, float narrowing) const {
    if (sourceChannels == 6) {
        return kDownmixOf6[channel];
    }
    if (sourceChannels == 8) {
        return kDownmixOf8[channel];
    }
    const bool hasSides = sourceChannels == 2 || sourceChannels == 4;
    const float direction =
        angle + (hasSides ? ChannelAngle(channel, narrowing) : 0.0f) + (spread < 0.0f ? 1.0f : 0.0f);
    if (!std::isfinite(direction) || !std::isfinite(spread)) {
        return std::nullopt;
    }
    const float directivity = std::min(std::abs(spread), 1.0f);
    // A spread of 0 gives 0.5 on each side, and a full one adds nothing to the panned gains.
    const float everywhere = 0.5f * std::sin((1.0f - directivity) * kQuarterTurn);
    const StereoPair gains = PanBetweenSpeakers(WrapAngle(direction));
    return StereoPair{everywhere + directivity * gains[0], everywhere + directivity * gains[1]};
}

}  // namespace QARN::Sd::Driver
