#pragma once

#include <string_view>

namespace ember {

/// The built-in, fixed order of event script names. The names that maps start events by are in `PaletteTable`.
class EventNameIndex {
public:
    /// The position of exactly that name, or -1.
    static int IndexOf(std::string_view name);
};

}  // namespace ember
