/*
 * Loads a stream's remaining bytes and walks them chunk by chunk. NextChunk finds the next header
 * from the current body's start and size, not from the read position, so a caller may leave a body
 * half read.
 */
#include "storage/chunk_reader.h"

#include <glm/ext/quaternion_float.hpp>

#include "core/util/utf8.h"
#include "engine/math/color.h"
#include "storage/byte_stream.h"

namespace ember {

ChunkReader::ChunkReader(ByteStream& stream) : ByteReader(stream.ReadToEnd()) {}

bool ChunkReader::NextChunk() {
    // Both are 0 before the first call, which therefore starts at position 0. A body at 8 with
    // size 12 puts the next tag at 20.
    SeekTo(_bodyStart + _size);
    if (Remaining() == 0) {
        return false;
    }
    _tag = ReadUInt();
    // The size and body start stay as they were, so calling again finds the same zero tag.
    if (_tag == 0) {
        return false;
    }
    _size = ReadUInt();
    _bodyStart = GetPosition();
    return true;
}

std::string ChunkReader::GetTag() const {
    std::string tag;
    for (std::size_t i = 0; i < sizeof(_tag); ++i) {
        tag.push_back(static_cast<char>(_tag >> (8 * i)));
    }
    return tag;
}

glm::vec3 ChunkReader::ReadVector3() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    return {x, y, z};
}

glm::vec3 ChunkReader::ReadVector3FlipY() {
    const glm::vec3 value = ReadVector3();
    return {value.x, -value.y, value.z};
}

glm::vec4 ChunkReader::ReadVector4() {
    const glm::vec3 first = ReadVector3();
    return {first, ReadFloat()};
}

glm::quat ChunkReader::ReadQuaternion() {
    // The axis is read into a local first because w comes last in the data but first in the
    // constructor.
    const glm::vec3 axis = ReadVector3();
    return {ReadFloat(), axis};
}

engine::Color ChunkReader::ReadColor32() {
    return engine::ToColor(engine::Color32::FromPacked(ReadUInt()));
}

std::string ChunkReader::ReadCString() {
    std::string text;
    for (std::uint8_t byte = ReadByte(); byte != 0; byte = ReadByte()) {
        // Latin-1 bytes equal the first 256 Unicode code points, so no table is needed. Without a
        // terminator, ReadByte throws at the end of the data.
        Utf8::Append(text, byte);
    }
    return text;
}

std::string ChunkReader::ReadStringAt(std::int64_t position) {
    const std::int64_t before = GetPosition();
    if (position != -1) {
        SeekTo(position);
    }
    std::string text = ReadCString();
    SeekTo(before);
    return text;
}

}  // namespace ember
