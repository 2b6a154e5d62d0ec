#pragma once

#include <cstdint>

namespace engine {

/// A small generator that gives the same numbers for the same seed on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    /// The game's generator, for the main thread. It starts from the system's entropy until somebody seeds it.
    static Random& Shared();

    void Seed(std::uint64_t seed) { _state = seed; }

    std::uint32_t Next();

    /// A number from `first` up to but not including `end`; `first` when the range is empty.
    int Range(int first, int end);

    /// A number from `first` to `last`, both included.
    float Range(float first, float last);

private:
    std::uint64_t _state;
};

}  // namespace engine
