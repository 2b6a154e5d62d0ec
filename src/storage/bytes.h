/*
 * Brings the engine's byte types into ember and copies text into owned bytes.
 */
#pragma once

#include "engine/platform/bytes.h"

namespace ember {

using engine::AsBytes;
using engine::AsText;
using engine::Bytes;
using engine::ByteView;

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace ember
