/*
 * Writes chunks whose sizes are not known in advance. BeginChunk leaves a zero size and pushes the
 * body's start on a stack; EndChunk pops the innermost start and patches the size in. A nested
 * chunk's header and body therefore count towards its parent's size.
 */
#include "storage/chunk_writer.h"

#include <cmath>
#include <glm/ext/quaternion_float.hpp>

#include "core/util/data_error.h"
#include "core/util/utf8.h"

namespace ember {

void ChunkWriter::BeginChunk(std::uint32_t tag) {
    WriteUInt(tag).WriteUInt(0);
    _openBodies.push_back(GetPosition());
}

void ChunkWriter::EndChunk() {
    if (_openBodies.empty()) {
        throw std::logic_error("no chunk is open");
    }
    constexpr std::int64_t sizeField = 4;
    const std::int64_t bodyStart = _openBodies.back();
    _openBodies.pop_back();
    // For a chunk begun at 0 the body starts at 8; ending at 20 writes 12 into the four bytes at
    // 4.
    PatchUInt(bodyStart - sizeField, static_cast<std::uint32_t>(GetPosition() - bodyStart));
}

void ChunkWriter::WriteChunk(std::uint32_t tag, ByteView body) {
    BeginChunk(tag);
    WriteBytes(body);
    EndChunk();
}

void ChunkWriter::WriteFixed(float value) {
    // Rounds to the nearest unit, so 1.5 is stored as 6144.
    WriteInt(static_cast<std::int32_t>(std::lround(value * ChunkReader::kFixedOne)));
}

void ChunkWriter::WriteVector3(const glm::vec3& value) {
    WriteFloat(value.x).WriteFloat(value.y).WriteFloat(value.z);
}

void ChunkWriter::WriteVector4(const glm::vec4& value) {
    WriteFloat(value.x).WriteFloat(value.y).WriteFloat(value.z).WriteFloat(value.w);
}

void ChunkWriter::WriteQuaternion(const glm::quat& value) {
    // Named members fix the order x, y, z, w that ReadQuaternion expects.
    WriteVector4({value.x, value.y, value.z, value.w});
}

void ChunkWriter::WriteCString(std::string_view text) {
    constexpr char32_t lastLatin1 = 0xFF;
    for (const char32_t character : Utf8::Decode(text)) {
        // A zero character would end the string early when read back, so it is refused too.
        if (character == 0 || character > lastLatin1) {
            throw DataError("\"" + std::string(text) + "\" cannot be stored as a Latin-1 name");
        }
        WriteByte(static_cast<int>(character));
    }
    WriteByte(0);
}

}  // namespace ember
