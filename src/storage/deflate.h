#pragma once

#include <functional>

#include "storage/bytes.h"

namespace ember {

/// Fills the front of a buffer and returns how much that was; 0 at the end.
using ByteSource = std::function<std::size_t(std::span<std::uint8_t> buffer)>;
using ByteSink = std::function<void(ByteView bytes)>;

/// Raw deflate, or wrapped with a gzip or a zlib head and check.
enum class DeflateWrapper { None, Gzip, Zlib };

/// Each of these moves all that the source has to the sink, through small buffers.
void CopyBytes(const ByteSource& source, const ByteSink& sink);
void Deflate(const ByteSource& source, const ByteSink& sink);
/// Throws `DataError` for data that is damaged, ends early or would give more than `limit` bytes.
void Inflate(const ByteSource& source, const ByteSink& sink, DeflateWrapper wrapper, std::uint64_t limit);

}  // namespace ember
