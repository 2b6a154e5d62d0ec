#pragma once

#include <optional>
#include <span>
#include <vector>

#include "storage/bytes.h"

namespace ember {

/// The player's save files as one document: a signature, a version and the total length; each file behind its size,
/// which is 0 for a missing one, and its CRC-32; and the CRC-32 of all those bytes. Numbers are 32-bit and
/// little-endian. Documents of the first version, without the files' checks and with a plain byte sum, still read.
struct CloudPackage {
    static constexpr int kFileCount = 16;

    static Bytes Build(std::span<const Bytes> files);
    /// The files in the package, which may be fewer than `kFileCount`; nothing when any of it is damaged.
    static std::optional<std::vector<ByteView>> Parse(ByteView package);
};

}  // namespace ember
