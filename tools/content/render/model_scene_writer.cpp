/*
 * Writes a scene as a series of chunks: nodes, parts, optional settings, part animations, motion
 * lists and variants. Where a field must hold the offset of data that comes later, a zero is
 * written first and patched once the position is known. Positions pass through one helper that
 * mirrors y. Indices and counts taken from the scene are written as they stand.
 */
#include "content/render/model_scene_writer.h"

#include "field/models/model_scene_file.h"
#include "storage/chunk_writer.h"

namespace content {
namespace {

using namespace ember::model_scene_file;
using ember::ChunkWriter;

std::uint32_t Tag(int kind) {
    return kTags[static_cast<std::size_t>(kind)];
}

// For positions and directions only; Euler angles and scales must go through WriteVector3
// unchanged.
void WriteFlippedVector(ChunkWriter& writer, const glm::vec3& value) {
    writer.WriteVector3({value.x, -value.y, value.z});
}

// Writes a count, a table of offsets and then the motions themselves. `camera` and `morph` choose
// the layout of the keys, which the file does not describe, so each must match the kind of chunk.
// An empty list still makes a chunk, with a count of 0.
void WriteMotionList(ChunkWriter& writer, int kind, const std::vector<ModelSceneFile::Motion>& motions, bool camera,
                     bool morph) {
    writer.BeginChunk(Tag(kind));
    writer.WriteInt(static_cast<int>(motions.size()));
    // Remembered so that the zeros written next can be replaced when each motion's start is known.
    const std::int64_t offsetsAt = writer.GetPosition();
    for (std::size_t i = 0; i < motions.size(); ++i) {
        writer.WriteInt(0);
    }
    for (std::size_t m = 0; m < motions.size(); ++m) {
        const ModelSceneFile::Motion& motion = motions[m];
        // Offsets take four bytes each, so the third motion's field lies 8 bytes after the first.
        // The value is the writer's own position, not a distance from this table.
        writer.PatchUInt(offsetsAt + 4 * static_cast<std::int64_t>(m),
                         static_cast<std::uint32_t>(writer.GetPosition()));
        writer.WriteInt16(motion.flags).WriteInt16(static_cast<int>(motion.keys.size()));
        writer.WriteInt16(motion.playsLeft).WriteInt16(0).WriteInt16(0).WriteInt16(0);
        writer.WriteInt(0).WriteInt(motion.endFrame).WriteInt(0).WriteInt(0).WriteInt(motion.playCount);
        for (const ModelSceneFile::Key& key : motion.keys) {
            writer.WriteInt(key.frame);
            if (morph) {
                writer.WriteInt(key.meshFrame);
                // The flag is set for the motion as a whole, so all its keys have the same size:
                // either frame and mesh frame alone, or those with the three vectors.
                if ((motion.flags & kMotionMorphTransform) == 0) {
                    continue;
                }
            }
            WriteFlippedVector(writer, key.a);
            // A camera's b and c are a point and a direction, so they are mirrored like a. For the
            // others they are rotation and scale, which stay as they are.
            if (camera) {
                WriteFlippedVector(writer, key.b);
                WriteFlippedVector(writer, key.c);
            } else {
                writer.WriteVector3(key.b);
                writer.WriteVector3(key.c);
            }
        }
    }
    writer.EndChunk();
}

}  // namespace

engine::Bytes WriteModelScene(const ModelSceneFile& scene) {
    ChunkWriter writer;
    const int count = static_cast<int>(scene.nodes.size());

    writer.BeginChunk(Tag(kNodeTable));
    // Any negative base count stands for the full number of nodes.
    writer.WriteInt(scene.baseCount < 0 ? count : scene.baseCount).WriteInt(count).WriteInt(0);
    writer.WriteInt(0).WriteInt(0).WriteInt(0);
    for (const ModelSceneFile::Node& node : scene.nodes) {
        WriteFlippedVector(writer, node.position);
        writer.WriteInt(0);
        writer.WriteVector3(node.rotation);
        writer.WriteInt16(node.part).WriteInt16(node.tagA);
        writer.WriteVector3(node.scale);
        writer.WriteInt(node.group).WriteInt(node.flags).WriteInt(0).WriteInt(0).WriteInt(0);
        writer.WriteInt16(node.partAnimation).WriteInt16(node.nodeMotion);
        writer.WriteInt16(0).WriteInt16(0).WriteInt16(0).WriteInt16(0).WriteInt16(node.tagB).WriteInt16(0);
    }
    for (int i = 0; i < count; ++i) {
        writer.WriteInt(0);
    }
    for (int i = 0; i < count; ++i) {
        // Without a map, slot i shows node i. A map that is given needs an entry for each node,
        // since it is read by node number.
        writer.WriteInt16(scene.displayMap.empty() ? i : scene.displayMap[static_cast<std::size_t>(i)]);
    }
    writer.EndChunk();

    writer.BeginChunk(Tag(kPartTable));
    writer.WriteInt(static_cast<int>(scene.parts.size())).WriteInt(0);
    // Names vary in length, so they follow the whole table, and the records before them keep a
    // fixed size. This list holds the place of each record's name field until the name's position
    // is known.
    std::vector<std::int64_t> nameFields;
    for (const ModelSceneFile::Part& part : scene.parts) {
        writer.WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(0);
        nameFields.push_back(writer.GetPosition());
        writer.WriteInt(0).WriteInt(0).WriteInt(part.source).WriteInt(0).WriteInt(0).WriteFloat(0);
    }
    for (std::size_t p = 0; p < scene.parts.size(); ++p) {
        writer.PatchUInt(nameFields[p], static_cast<std::uint32_t>(writer.GetPosition()));
        writer.WriteCString(scene.parts[p].name);
    }
    writer.EndChunk();

    // Zero leaves out the entire chunk, not just the angle.
    if (scene.fieldOfView != 0) {
        writer.BeginChunk(Tag(kSceneSettings));
        writer.WriteUInt(0xFF000000U);
        writer.WriteFixed(scene.fieldOfView);
        for (int i = 0; i < 6; ++i) {
            writer.WriteFixed(0);
        }
        writer.EndChunk();
    }

    writer.BeginChunk(Tag(kPartAnimationTable));
    writer.WriteInt(static_cast<int>(scene.partAnimations.size()));
    for (const ModelSceneFile::PartAnimation& row : scene.partAnimations) {
        writer.WriteInt16(0).WriteInt16(row.motionSet).WriteInt16(row.motion).WriteInt16(0).WriteInt16(0);
        // The play count goes into two fields of the row, which have to agree.
        writer.WriteInt16(row.playCount).WriteInt16(0).WriteInt16(row.playCount).WriteInt16(0).WriteInt16(0);
    }
    writer.EndChunk();

    // Each set has a chunk of its own under the same tag and without a number, so only the order
    // of the chunks tells the sets apart.
    for (const auto& set : scene.morphSets) {
        WriteMotionList(writer, kMorphMotionSet, set, false, true);
    }
    WriteMotionList(writer, kNodeMotionList, scene.nodeMotions, false, false);
    WriteMotionList(writer, kCameraMotionList, scene.cameraMotions, true, false);

    writer.BeginChunk(Tag(kVariantTable));
    writer.WriteInt(static_cast<int>(scene.variants.size())).WriteInt(0);
    for (const ModelSceneFile::Variant& variant : scene.variants) {
        writer.WriteInt16(variant.first).WriteInt16(variant.end);
    }
    writer.EndChunk();
    return writer.TakeBytes();
}

}  // namespace content
