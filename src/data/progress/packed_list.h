#pragma once

#include <algorithm>

#include "core/util/checked_array.h"

namespace ember {

/// Removes an entry from a list whose used places are packed at the front. The last place becomes `empty`.
template <typename T, int Length>
void CloseGap(CheckedArray<T, Length>& list, int index, T empty) {
    T* gap = &list[index];
    std::copy(gap + 1, list.data() + Length, gap);
    list.back() = empty;
}

/// Removes every entry equal to `value` in the same way. True when there was one.
template <typename T, int Length>
bool RemoveAll(CheckedArray<T, Length>& list, T value, T empty) {
    const auto kept = std::remove(list.begin(), list.end(), value);
    const bool removedAny = kept != list.end();
    std::fill(kept, list.end(), empty);
    return removedAny;
}

/// The first place that holds `value`, or -1.
template <typename T, int Length>
int IndexOf(const CheckedArray<T, Length>& list, T value) {
    const auto found = std::ranges::find(list, value);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace ember
