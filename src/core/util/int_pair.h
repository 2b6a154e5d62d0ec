#pragma once

namespace ember {

/// Two integers that travel together.
struct IntPair {
    int first = 0;
    int second = 0;

    friend bool operator==(const IntPair&, const IntPair&) = default;
};

/// A number and the thing that it labels, such as a frame and the action to run on it.
template <typename Data>
struct IntObjectPair {
    int value = 0;
    Data data{};
};

}  // namespace ember
