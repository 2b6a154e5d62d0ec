#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

namespace ember {

/// Whether a list holds a value.
template <std::ranges::input_range Range, typename Value>
constexpr bool Contains(const Range& range, const Value& value) {
    return std::ranges::find(range, value) != std::ranges::end(range);
}

/// The place of the first element equal to a value, or -1.
template <std::ranges::random_access_range Range, typename Value>
constexpr int IndexOf(const Range& range, const Value& value) {
    const auto found = std::ranges::find(range, value);
    return found == std::ranges::end(range) ? -1 : static_cast<int>(found - std::ranges::begin(range));
}

/// The element at a place, or a value-initialised one (false, 0) where the list is too short or the place is -1.
/// A scene's per-target lists may be shorter than its targets; a missing entry means "not set".
template <std::ranges::random_access_range Range, std::integral Index>
constexpr std::ranges::range_value_t<Range> ValueAt(const Range& range, Index place) {
    if (std::cmp_less(place, 0) || std::cmp_greater_equal(place, std::ranges::size(range))) {
        return {};
    }
    return range[static_cast<std::size_t>(place)];
}

}  // namespace ember
