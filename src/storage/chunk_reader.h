#pragma once

#include <glm/fwd.hpp>
#include <string>

#include "storage/byte_reader.h"

namespace engine {
struct Color;
}

namespace ember {

class ByteStream;

/// A chunk's four-character tag as a number, the first character in the lowest byte. Fit for `case` labels.
constexpr std::uint32_t ChunkTag(std::string_view tag) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < tag.size() && i < sizeof(code); ++i) {
        code |= static_cast<std::uint32_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
    }
    return code;
}

/// Walks a chunked file: a tag, a 32-bit body size and the body, over and over until tag 0 or the end of the data.
/// Reads are checked against the end of the data, not of the chunk.
class ChunkReader : public ByteReader {
public:
    /// One unit of the fixed-point numbers.
    static constexpr float kFixedOne = 4096.0f;

    using ByteReader::ByteReader;
    /// Reads what the stream has left.
    explicit ChunkReader(ByteStream& stream);

    /// Moves to the start of the next chunk's body, however much of this one was read. False at the end.
    bool NextChunk();
    std::string GetTag() const;
    std::uint32_t GetTagCode() const { return _tag; }
    int GetChunkSize() const { return static_cast<int>(_size); }

    float ReadFixed() { return static_cast<float>(ReadInt()) / kFixedOne; }
    glm::vec3 ReadVector3();
    /// A position of the other handedness: y is negated.
    glm::vec3 ReadVector3FlipY();
    glm::vec4 ReadVector4();
    /// Stored as x, y, z, w.
    glm::quat ReadQuaternion();
    /// Four bytes: red, green, blue, alpha.
    engine::Color ReadColor32();

    /// A zero-terminated Latin-1 string, as UTF-8.
    std::string ReadCString();
    /// The string at an absolute position, or at the current one for -1. The reader does not move.
    std::string ReadStringAt(std::int64_t position);

private:
    std::uint32_t _tag = 0;
    std::uint32_t _size = 0;
    std::int64_t _bodyStart = 0;
};

}  // namespace ember
