/*
 * Steps a 64-bit counter and scrambles it into 32-bit draws, which both Range methods scale to
 * their bounds at one draw a call.
 */
#include "engine/platform/random.h"

#include <random>

namespace engine {

Random& Random::Shared() {
    static Random shared(std::random_device{}());
    return shared;
}

std::uint32_t Random::Next() {
    // SplitMix64: any seed is a good one, 0 included.
    _state += 0x9E3779B97F4A7C15;
    std::uint64_t mixed = _state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
    return static_cast<std::uint32_t>((mixed ^ (mixed >> 31)) >> 32);
}

int Random::Range(int first, int end) {
    // Drawn before the check, so that an empty range moves the sequence on like any other.
    const std::uint64_t draw = Next();
    if (end <= first) {
        return first;
    }
    const auto span = static_cast<std::uint64_t>(std::int64_t{end} - first);
    // The top half of the product is always below the span: a draw of 0x80000000 with a span of 6
    // gives 3.
    return static_cast<int>(first + static_cast<std::int64_t>((draw * span) >> 32));
}

float Random::Range(float first, float last) {
    // A float holds 24-bit integers exactly, so the largest draw gives a fraction of exactly 1.
    constexpr std::uint32_t kLargestDraw = (1U << 24) - 1;
    const float fraction = static_cast<float>(Next() & kLargestDraw) / static_cast<float>(kLargestDraw);
    return first + (last - first) * fraction;
}

}  // namespace engine
