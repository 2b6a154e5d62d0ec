#pragma once

#include <array>

#include "core/util/checked.h"

namespace ember {

/// A fixed array for state that scripts and saves index: `[]` throws on a bad index before anything is touched.
template <typename T, int Length>
struct CheckedArray : std::array<T, Length> {
    using Base = std::array<T, Length>;
    static constexpr int kLength = Length;

    constexpr T& operator[](int index) { return At(static_cast<Base&>(*this), index); }
    constexpr const T& operator[](int index) const { return At(static_cast<const Base&>(*this), index); }
};

}  // namespace ember
