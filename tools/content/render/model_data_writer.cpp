/*
 * Writes a 3D model as a run of chunks: strings, header, materials, nodes, meshes and textures.
 * All names are first gathered into one string table, since that chunk goes out before the others,
 * which refer to names by byte offset. On the way the parent of each node is turned into child and
 * sibling links, x is mirrored and the winding of the triangles is reversed. Indices between the
 * lists are written without a range check.
 */
#include "content/render/model_data_writer.h"

#include <map>

#include "field/models/model_data_file.h"
#include "storage/chunk_writer.h"

namespace content {

using namespace ember::model_data_file;
using ember::ChunkWriter;

engine::Bytes WriteModelData(const ModelDataFile& model) {
    ChunkWriter writer;

    std::map<std::string, int> offsets;
    std::string table;
    // Adds a text with its closing zero the first time and afterwards returns the same offset:
    // "body" at 0 puts the next name at 5. Once the table has been written this may only look up,
    // because a text added later would get an offset that the file does not hold. Any new kind of
    // name must therefore join the loops below.
    const auto nameOffset = [&](const std::string& text) {
        const auto [at, added] = offsets.try_emplace(text, static_cast<int>(table.size()));
        if (added) {
            table += text;
            table.push_back('\0');
        }
        return at->second;
    };
    // Being the first text added, the model's name always lies at offset 0.
    const int modelName = nameOffset(model.name);
    for (const auto& node : model.nodes) {
        nameOffset(node.name);
    }
    for (const auto& material : model.materials) {
        nameOffset(material.name);
    }
    for (const auto& texture : model.textures) {
        nameOffset(texture);
    }
    // Submeshes are padded to a multiple of four counted from the start of the file; a padded string table keeps
    // the rest of the file the same wherever the table is moved.
    table.resize((table.size() + 3) / 4 * 4, '\0');
    writer.BeginChunk(kStringsTag);
    for (const char c : table) {
        writer.WriteByte(static_cast<unsigned char>(c));
    }
    writer.EndChunk();

    writer.BeginChunk(kHeaderTag);
    writer.WriteInt(0).WriteInt16(0).WriteInt16(modelName);
    writer.WriteInt16(static_cast<int>(model.nodes.size())).WriteInt16(static_cast<int>(model.materials.size()));
    writer.WriteInt16(static_cast<int>(model.meshes.size())).WriteInt16(static_cast<int>(model.textures.size()));
    writer.EndChunk();

    writer.BeginChunk(kMaterialsTag);
    writer.WriteUInt(static_cast<std::uint32_t>(model.materials.size()));
    for (const auto& material : model.materials) {
        // The one colour of the material fills all four colour fields.
        for (int colour = 0; colour < 4; ++colour) {
            writer.WriteVector4(material.color);
        }
        writer.WriteInt(0).WriteInt(0).WriteUInt(static_cast<std::uint32_t>(nameOffset(material.name))).WriteUInt(0);
        // Tells texture 0 apart from no texture, as both leave 0 in the first slot below.
        writer.WriteUInt(material.texture >= 0 ? 1 : 0);
        for (int slot = 0; slot < kTextureSlots; ++slot) {
            writer.WriteInt16(slot == 0 && material.texture >= 0 ? material.texture : 0).WriteInt16(0);
        }
    }
    writer.EndChunk();

    // Tree links count nodes from 1.
    const int count = static_cast<int>(model.nodes.size());
    // Zero means no link, which is why the numbers stored here are one higher than the index.
    std::vector<int> firstChild(static_cast<std::size_t>(count), 0);
    std::vector<int> nextSibling(static_cast<std::size_t>(count), 0);
    // The latest child seen under each parent, with the top-level nodes under -1. It lets one pass
    // build the chains, in the order of the list and without needing parents to come before
    // children. Parents -1, 0, 0, -1 make node 2 the first child of node 1, node 3 the sibling of
    // node 2, and node 4 the sibling of node 1.
    std::map<int, int> lastChild;
    for (int i = 0; i < count; ++i) {
        const int parent = model.nodes[static_cast<std::size_t>(i)].parent;
        if (parent >= count) {
            continue;  // Written as it stands, for the reader to refuse; it links to nothing.
        }
        if (parent < 0) {
            if (i > 0 && lastChild.contains(-1)) {
                nextSibling[static_cast<std::size_t>(lastChild[-1])] = i + 1;
            }
        } else if (!lastChild.contains(parent)) {
            firstChild[static_cast<std::size_t>(parent)] = i + 1;
        } else {
            nextSibling[static_cast<std::size_t>(lastChild[parent])] = i + 1;
        }
        lastChild[parent] = i;
    }
    writer.BeginChunk(kNodesTag);
    writer.WriteUInt(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto& node = model.nodes[static_cast<std::size_t>(i)];
        writer.WriteVector3(node.position);
        writer.WriteInt(0);
        writer.WriteQuaternion(node.rotation);
        writer.WriteVector3(node.scale);
        writer.WriteInt(0).WriteInt(0);
        // Adding one turns the -1 of a top-level node into 0, the same "none" as in the other
        // links.
        writer.WriteInt(node.parent + 1).WriteInt(firstChild[static_cast<std::size_t>(i)]);
        writer.WriteInt(nextSibling[static_cast<std::size_t>(i)]);
        writer.WriteFloat(1.0f).WriteInt16(i).WriteInt16(0).WriteInt16(node.mesh).WriteInt16(0);
        writer.WriteUInt(static_cast<std::uint32_t>(nameOffset(node.name)));
    }
    writer.EndChunk();

    writer.BeginChunk(kMeshesTag);
    writer.WriteUInt(static_cast<std::uint32_t>(model.meshes.size()));
    for (const auto& mesh : model.meshes) {
        writer.WriteInt(0).WriteUInt(static_cast<std::uint32_t>(mesh.vertices.size()));
        writer.WriteUInt(static_cast<std::uint32_t>(mesh.submeshes.size()));
        for (const auto& vertex : mesh.vertices) {
            // Only x of the position is mirrored, and that reverses the facing of a triangle; the
            // swap of corners below belongs with it.
            writer.WriteFloat(-vertex.position.x).WriteFloat(vertex.position.y).WriteFloat(vertex.position.z);
            writer.WriteFloat(vertex.uv.x).WriteFloat(vertex.uv.y);
            writer.WriteByte(vertex.color.r).WriteByte(vertex.color.g).WriteByte(vertex.color.b);
            writer.WriteByte(vertex.color.a);
        }
        for (const auto& submesh : mesh.submeshes) {
            writer.WriteInt(0).WriteInt16(submesh.material);
            // Counts corners, not triangles: two triangles give 6.
            writer.WriteInt16(static_cast<int>(submesh.triangles.size()));
            for (std::size_t i = 0; i + 2 < submesh.triangles.size(); i += 3) {
                // The file winds the other way round.
                writer.WriteInt16(submesh.triangles[i]).WriteInt16(submesh.triangles[i + 2]);
                writer.WriteInt16(submesh.triangles[i + 1]);
            }
            // An odd number of triangles leaves the two-byte indices short of a four-byte
            // boundary, and the next submesh begins with a four-byte field.
            writer.Align(4);
        }
    }
    writer.EndChunk();

    writer.BeginChunk(kTexturesTag);
    writer.WriteUInt(static_cast<std::uint32_t>(model.textures.size()));
    for (const auto& texture : model.textures) {
        writer.WriteInt16(nameOffset(texture));
    }
    writer.EndChunk();
    return writer.TakeBytes();
}

}  // namespace content
