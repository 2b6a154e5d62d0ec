#pragma once

#include <array>
#include <cstddef>

namespace ember {

/// The attributes of an attack, or those that a guard covers: four physical ones, then four elemental ones.
struct AttributeFlags {
    static constexpr std::size_t kCount = 8;
    static constexpr std::size_t kPhysicalCount = 4;

    std::array<bool, kCount> _flags{};

    /// Flag 0 is the most significant bit of the low byte.
    void SetFromByte(int value);
    void CopyFrom(const AttributeFlags& other) { _flags = other._flags; }
    void ClearAll() { _flags = {}; }

    bool AnyOfFirstFour() const;
    bool Any() const;
    bool Intersects(const AttributeFlags& other) const;

    bool operator==(const AttributeFlags&) const = default;
};

}  // namespace ember
