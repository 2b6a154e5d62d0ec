#pragma once

#include <string_view>

namespace QARN::Sd {

/// Keeps the names that travel with actions, so that a caller's text may go away at once. Safe on any thread.
class NameBuffer {
public:
    /// A terminated copy; null for a name of over 255 bytes, or without memory.
    static const char* PopBuffer(std::string_view name);
    /// Takes a copy back. Any other address is ignored.
    static void PushBuffer(const char* copy);
    static void Release();
};

}  // namespace QARN::Sd
