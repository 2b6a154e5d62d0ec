#pragma once

#include <cstdint>
#include <iterator>

namespace ember {

/// Throws the std::out_of_range that names a refused index.
[[noreturn]] void ThrowIndexError(std::int64_t index, std::int64_t size);

/// Whether a signed index addresses an element of the container.
template <typename Container>
constexpr bool HasIndex(const Container& container, std::int64_t index) {
    return index >= 0 && index < std::ssize(container);
}

/// The element at an index that comes from a file or a script. Throws std::out_of_range.
template <typename Container>
constexpr decltype(auto) At(Container&& container, std::int64_t index) {
    if (!HasIndex(container, index)) {
        ThrowIndexError(index, std::ssize(container));
    }
    return container[static_cast<std::size_t>(index)];
}

}  // namespace ember
