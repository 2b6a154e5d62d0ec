/*
 * Unpacks attack attributes from a byte and tests them singly or against another set.
 */
#include "data/master/attribute_flags.h"

#include <algorithm>
#include <functional>

namespace ember {

// 0x81 sets flags 0 and 7; bits above the low byte are ignored.
void AttributeFlags::SetFromByte(int value) {
    for (std::size_t i = 0; i < kCount; ++i) {
        _flags[i] = ((value >> (kCount - 1 - i)) & 1) != 0;
    }
}

bool AttributeFlags::AnyOfFirstFour() const {
    return std::any_of(_flags.begin(), _flags.begin() + kPhysicalCount, std::identity{});
}

bool AttributeFlags::Any() const {
    return std::ranges::any_of(_flags, std::identity{});
}

// True when at least one attribute is set on both sides.
bool AttributeFlags::Intersects(const AttributeFlags& other) const {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (_flags[i] && other._flags[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace ember
