#pragma once

#include "storage/byte_writer.h"
#include "storage/chunk_reader.h"

namespace ember {

/// Builds a chunked file that ChunkReader reads.
class ChunkWriter : public ByteWriter {
public:
    /// Everything written up to EndChunk is the chunk's body. Chunks may nest.
    void BeginChunk(std::uint32_t tag);
    void EndChunk();
    void WriteChunk(std::uint32_t tag, ByteView body);

    void WriteFixed(float value);
    void WriteVector3(const glm::vec3& value);
    void WriteVector4(const glm::vec4& value);
    void WriteQuaternion(const glm::quat& value);
    /// Stores UTF-8 text as zero-terminated Latin-1. A character beyond that is a DataError.
    void WriteCString(std::string_view text);

private:
    std::vector<std::int64_t> _openBodies;
};

}  // namespace ember
