/*
 * Serialises a display model into tagged chunks, in one pass over a single writer. Vertices,
 * colours, textures, parts and the animation directory make up the main list, which a zero tag
 * ends. Each animation's tracks and frames follow as a list of their own, reached through an
 * offset that is patched into the directory once the list's position is known. Names go into a
 * string chunk ahead of the records that use them, and those records hold offsets into it.
 */
#include "content/render/display_model_writer.h"

#include "storage/chunk_writer.h"

namespace content {
namespace {

using namespace ember::model_file;
using ember::ChunkWriter;

template <typename Items>
void WriteCount(ChunkWriter& writer, const Items& items) {
    writer.WriteInt(static_cast<int>(items.size()));
}

void WriteColor(ChunkWriter& writer, Pixel color) {
    writer.WriteByte(color.r).WriteByte(color.g).WriteByte(color.b).WriteByte(color.a);
}

/// Writes the items' names as a string chunk, and returns where each begins in it.
template <typename Item>
std::vector<int> WriteStrings(ChunkWriter& writer, const std::vector<Item>& items) {
    std::vector<int> offsets;
    writer.BeginChunk(kStringTag);
    // Taken after the chunk is opened, so that offsets count from the first name and not from the
    // chunk's header. The names "arm" and "leg" get 0 and 4, since a C string ends in a zero byte.
    const std::int64_t start = writer.GetPosition();
    for (const Item& item : items) {
        offsets.push_back(static_cast<int>(writer.GetPosition() - start));
        writer.WriteCString(item.name);
    }
    writer.EndChunk();
    return offsets;
}

void WriteVertices(ChunkWriter& writer, const DisplayModelFile& model) {
    writer.BeginChunk(kVertexTag);
    WriteCount(writer, model.vertices);
    for (const DisplayModelFile::Vertex& vertex : model.vertices) {
        writer.WriteVector4({vertex.position, vertex.uv});
    }
    writer.EndChunk();

    // The colour chunk has no count of its own, so `colors` must match the vertices one for one.
    // Without colours the chunk is left out altogether.
    if (!model.colors.empty()) {
        writer.BeginChunk(kColorTag);
        for (const Pixel color : model.colors) {
            WriteColor(writer, color);
        }
        writer.EndChunk();
    }
}

void WriteTextures(ChunkWriter& writer, const DisplayModelFile& model) {
    writer.BeginChunk(kTextureTag);
    WriteCount(writer, model.textures);
    for (const std::string& texture : model.textures) {
        writer.WriteCString(texture);
    }
    writer.EndChunk();
}

void WriteParts(ChunkWriter& writer, const DisplayModelFile& model) {
    // This opens and closes a chunk of its own, so it has to run before the part chunk begins.
    const std::vector<int> names = WriteStrings(writer, model.parts);
    writer.BeginChunk(kPartTag);
    WriteCount(writer, model.parts);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const DisplayModelFile::Part& part = model.parts[i];
        // The texture index is stored one higher than in the model: texture 0 is written as 1, and
        // -1 would be written as 0.
        writer.WriteInt(part.flags).WriteInt16(part.texture + 1);
        writer.WriteByte(static_cast<int>(part.blend)).WriteByte(part.templateGroup);
        writer.WriteInt16(part.group).WriteInt16(names[i]).WriteFloat(part.value);
        WriteColor(writer, part.color);
    }
    writer.EndChunk();
}

/// The game reads only the first key of a track, so each gets just that one.
void WriteTracks(ChunkWriter& writer, const std::vector<DisplayModelFile::Track>& tracks) {
    // Each animation gets its own string chunk, so the offsets start again from 0 for each list of
    // tracks.
    const std::vector<int> names = WriteStrings(writer, tracks);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        writer.BeginChunk(kTrackTag);
        writer.WriteInt(names[i]).WriteInt(1);
        writer.WriteVector3({tracks[i].position, 0});
        writer.WriteVector3({0, 0, 0});
        writer.WriteFloat(tracks[i].scale.x).WriteFloat(tracks[i].scale.y);
        writer.EndChunk();
    }
}

void WriteFrames(ChunkWriter& writer, const std::vector<DisplayModelFile::Frame>& frames) {
    writer.BeginChunk(kFrameTag);
    WriteCount(writer, frames);
    for (const DisplayModelFile::Frame& frame : frames) {
        WriteCount(writer, frame);
        for (const DisplayModelFile::SubMesh& subMesh : frame) {
            // The count is in quads, not vertices: eight vertex indices give 2. The list must hold
            // whole quads, because the division rounds down while the loop below writes every
            // index.
            writer.WriteInt(static_cast<int>(subMesh.vertices.size()) / kQuadCorners).WriteInt(subMesh.part);
            for (const int vertex : subMesh.vertices) {
                writer.WriteInt(vertex);
            }
        }
    }
    writer.EndChunk();
}

/// The animations' own chunk lists follow the end of the file's.
void WriteAnimations(ChunkWriter& writer, const DisplayModelFile& model) {
    constexpr std::uint32_t kEndOfList = 0;
    std::vector<std::int64_t> offsetFields;
    writer.BeginChunk(kAnimationTag);
    WriteCount(writer, model.animations);
    for (const DisplayModelFile::Animation& animation : model.animations) {
        writer.WriteCString(animation.name);
        // Remembers where the placeholder after the name lies, for the second loop to patch.
        offsetFields.push_back(writer.GetPosition());
        writer.WriteInt(0);
    }
    writer.EndChunk();
    // Closes the main list, so no chunk that belongs to it may be written after this point.
    writer.WriteUInt(kEndOfList);

    for (std::size_t i = 0; i < model.animations.size(); ++i) {
        // The offset is the writer's position, and so counts from the start of the whole output.
        writer.PatchUInt(offsetFields[i], writer.GetPosition());
        WriteTracks(writer, model.animations[i].tracks);
        WriteFrames(writer, model.animations[i].frames);
        writer.WriteUInt(kEndOfList);
    }
}

}  // namespace

engine::Bytes WriteDisplayModel(const DisplayModelFile& model) {
    ChunkWriter writer;
    WriteVertices(writer, model);
    WriteTextures(writer, model);
    WriteParts(writer, model);
    // Has to stay last, since it ends the main chunk list.
    WriteAnimations(writer, model);
    return writer.TakeBytes();
}

}  // namespace content
