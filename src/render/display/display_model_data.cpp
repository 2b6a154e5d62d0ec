/*
 * Turns the bytes of a model file into DisplayModelData, or throws a DataError. Read walks the
 * chunks once in file order, and each chunk's function fills its own fields, some of them relying
 * on what earlier chunks left there. Each animation is a chunk list of its own elsewhere in the
 * same file, walked by a second reader. The indices are checked at the end, so that the drawing
 * code can use them unchecked.
 */
#include "render/display/display_model_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/util/checked.h"
#include "engine/platform/errors.h"
#include "storage/chunk_reader.h"

namespace ember {
namespace {

using namespace model_file;

// The least that each kind of record takes in a file.
constexpr int kVertexSize = 16;
// Flags 4, texture 2, blend kind 1, template group 1, group 2, name offset 2, value 4 and colour 4
// bytes. Keep the sum in step with ReadParts.
constexpr int kPartSize = 20;
// Position 12, rotation 12 and a flat scale of 8 bytes.
constexpr int kKeySize = 32;
constexpr int kIntSize = 4;
// An empty name still takes its terminating zero.
constexpr int kNameSize = 1;

[[noreturn]] void Refuse(std::string_view fault) {
    throw engine::DataError(fmt::format("a display model {}", fault));
}

engine::Vec2 ReadVector2(ByteReader& reader) {
    const float x = reader.ReadFloat();
    return {x, reader.ReadFloat()};
}

// The offset counts from the start of the table. A reader of its own leaves the caller's position
// alone.
std::string GetTableString(engine::ByteView table, int offset) {
    ChunkReader reader(table);
    reader.SeekTo(offset);
    return reader.ReadCString();
}

void ReadVertices(ChunkReader& reader, DisplayModelData& data) {
    const int count = reader.ReadCount(kVertexSize);
    data.positions.resize(count);
    data.uvs.resize(count);
    // Colours belong to the vertices read before them. Dropping them here keeps the rule of no
    // colours or one for each vertex, even if a second vertex chunk turns up.
    data.colors.clear();
    for (int i = 0; i < count; ++i) {
        // The file holds flat points, so z is always 0.
        data.positions[i] = {ReadVector2(reader), 0};
        data.uvs[i] = ReadVector2(reader);
    }
}

void ReadColors(ChunkReader& reader, DisplayModelData& data) {
    // The chunk carries no count of its own; the number of vertices decides how much is read, so
    // the vertex chunk must come first.
    data.colors.resize(data.positions.size());
    for (engine::Color32& color : data.colors) {
        color = engine::Color32::FromPacked(reader.ReadUInt());
    }
}

void ReadTextureNames(ChunkReader& reader, DisplayModelData& data) {
    data.textureNames.resize(reader.ReadCount(kNameSize));
    for (std::string& name : data.textureNames) {
        name = reader.ReadCString();
    }
}

void ReadParts(ChunkReader& reader, std::optional<engine::ByteView> strings, DisplayModelData& data) {
    data.parts.assign(reader.ReadCount(kPartSize), {});
    for (DisplayModelPart& part : data.parts) {
        part.flags = reader.ReadInt();
        // The file counts textures from 1. A stored 1 becomes index 0, and a stored 0 becomes -1,
        // which CheckIndices refuses.
        part.textureIndex = reader.ReadInt16() - 1;
        // Any byte gets through here, even one that names no BlendKind; ApplyBlend leaves the
        // material's blending alone for those.
        part.blendKind = static_cast<BlendKind>(reader.ReadByte());
        part.templateGroup = reader.ReadByte();
        part.groupId = reader.ReadInt16();
        // Read even when there is no string table, or the fields after it would be read from the
        // wrong place.
        const int nameOffset = reader.ReadInt16();
        if (strings) {
            part.name = GetTableString(*strings, nameOffset);
        }
        part.value = reader.ReadFloat();
        part.color = reader.ReadColor32();
    }
}

DisplayModelTrack ReadTrack(ChunkReader& reader, engine::ByteView strings) {
    DisplayModelTrack track;
    track.name = GetTableString(strings, reader.ReadInt());
    track.keys.resize(reader.ReadCount(kKeySize));
    for (DisplayModelKey& key : track.keys) {
        key.position = reader.ReadVector3();
        key.rotation = reader.ReadVector3();
        // Keys scale in the plane only; the depth keeps a factor of 1.
        key.scale = {ReadVector2(reader), 1};
    }
    return track;
}

DisplayModelFrame ReadFrame(ChunkReader& reader) {
    // A sub-mesh takes at least its quad count and its part index, 8 bytes, when it has no quads.
    DisplayModelFrame frame(reader.ReadCount(2 * kIntSize));
    for (DisplayModelSubMesh& subMesh : frame) {
        // The quad count stands before the part index in the file, while the corners follow both.
        // A count of 3 makes 12 vertex indices.
        const std::size_t quadCount = reader.ReadCount(kQuadCorners * kIntSize);
        subMesh.partIndex = reader.ReadInt();
        subMesh.vertexIndices.resize(quadCount * kQuadCorners);
        for (int& index : subMesh.vertexIndices) {
            index = reader.ReadInt();
        }
    }
    return frame;
}

void ReadAnimation(engine::ByteView chunks, DisplayModelData::Animation& animation) {
    ChunkReader reader(chunks);
    // These strings are the animation's own, apart from the model's table. Tracks look up their
    // names here as they are read, so the string chunk must precede them.
    engine::ByteView strings;
    bool hasFrames = false;
    while (reader.NextChunk()) {
        if (reader.GetTagCode() == kStringTag) {
            strings = reader.ReadBytes(reader.GetChunkSize());
        } else if (reader.GetTagCode() == kTrackTag) {
            animation.tracks.push_back(ReadTrack(reader, strings));
        } else if (reader.GetTagCode() == kFrameTag) {
            animation.frames.resize(reader.ReadCount(kIntSize));
            std::ranges::generate(animation.frames, [&] { return ReadFrame(reader); });
            // Records that the chunk was there, not that it held anything: a frame count of 0 is
            // accepted, and GetSubMeshes copes with the empty list.
            hasFrames = true;
        }
    }
    if (!hasFrames) {
        Refuse("has an animation without frames");
    }
}

void ReadAnimations(ChunkReader& reader, engine::ByteView file, int onlyAnimation, DisplayModelData& data) {
    data.animations.assign(reader.ReadCount(kNameSize + kIntSize), {});
    for (int index = 0; index < std::ssize(data.animations); ++index) {
        data.animations[index].name = reader.ReadCString();
        const int offset = reader.ReadInt();
        // The offset counts from the start of the file, not of this chunk. It is checked for
        // skipped animations as well.
        if (!HasIndex(file, offset)) {
            Refuse("has an animation outside its file");
        }
        // With onlyAnimation 2, animations 0 and 1 keep their names but get no tracks or frames.
        // The list stays at full length, so an animation's number means the same either way.
        if (onlyAnimation == DisplayModelData::kAllAnimations || onlyAnimation == index) {
            ReadAnimation(file.subspan(offset), data.animations[index]);
        }
    }
}

void CheckFrame(const DisplayModelFrame& frame, const DisplayModelData& data) {
    const auto isVertex = [&](int index) { return HasIndex(data.positions, index); };
    for (const DisplayModelSubMesh& subMesh : frame) {
        if (!HasIndex(data.parts, subMesh.partIndex) || !std::ranges::all_of(subMesh.vertexIndices, isVertex)) {
            Refuse("draws a part or a vertex that it does not have");
        }
    }
}

// Every part needs a valid texture, hidden or not, because MakeMaterial looks one up for each of
// them.
void CheckIndices(const DisplayModelData& data) {
    for (const DisplayModelPart& part : data.parts) {
        if (!HasIndex(data.textureNames, part.textureIndex)) {
            Refuse("has a part without a texture");
        }
    }
    for (const DisplayModelData::Animation& animation : data.animations) {
        for (const DisplayModelFrame& frame : animation.frames) {
            CheckFrame(frame, data);
        }
    }
}

}  // namespace

DisplayModelData DisplayModelData::Read(engine::ByteView file, int onlyAnimation) {
    DisplayModelData data;
    std::optional<engine::ByteView> strings;
    ChunkReader reader(file);
    while (reader.NextChunk()) {
        switch (reader.GetTagCode()) {
            case kVertexTag:
                ReadVertices(reader, data);
                break;
            case kColorTag:
                ReadColors(reader, data);
                break;
            case kTextureTag:
                ReadTextureNames(reader, data);
                break;
            case kStringTag:
                // This is a view into the file, not a copy; the part names are copied out of it
                // before Read returns.
                strings = reader.ReadBytes(reader.GetChunkSize());
                break;
            case kPartTag:
                ReadParts(reader, strings, data);
                break;
            case kAnimationTag:
                ReadAnimations(reader, file, onlyAnimation, data);
                break;
            default:
                break;
        }
    }
    // This waits for the last chunk, since frames refer to parts and vertices, and parts to
    // textures.
    CheckIndices(data);
    return data;
}

}  // namespace ember
