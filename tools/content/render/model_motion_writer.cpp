/*
 * Writes a motion as chunks: the string table, a header, the clip count, and then the tracks of
 * nodes followed by those of materials. Names are collected before anything is written, because
 * the tracks point into a table that precedes them. A track takes one chunk for its name and two
 * values, followed by separate chunks for its keys. The key chunks do not say whose they are, so
 * their place right after the track's chunk is what ties them to it.
 */
#include "content/render/model_motion_writer.h"

#include <map>

#include "field/models/model_motion_file.h"
#include "storage/chunk_writer.h"

namespace content {

using namespace ember::model_motion_file;
using ember::ChunkWriter;

engine::Bytes WriteModelMotion(const ModelMotionFile& motion) {
    std::map<std::string, int> offsets;
    std::string table;
    // Returns the byte offset of a name, adding it if it is new, so a node and a material of the
    // same name share one entry. After the strings chunk is written, only names already gathered
    // by the two loops below may be asked for.
    const auto nameOffset = [&](const std::string& text) {
        const auto [at, added] = offsets.try_emplace(text, static_cast<int>(table.size()));
        if (added) {
            table += text;
            table.push_back('\0');
        }
        return at->second;
    };
    for (const auto& track : motion.nodeTracks) {
        nameOffset(track.name);
    }
    for (const auto& track : motion.materialTracks) {
        nameOffset(track.name);
    }

    ChunkWriter writer;
    writer.BeginChunk(kTags[kStrings]);
    for (const char c : table) {
        writer.WriteByte(static_cast<unsigned char>(c));
    }
    writer.EndChunk();

    writer.BeginChunk(kTags[kHeader]);
    writer.WriteInt(0).WriteInt16(0).WriteInt16(static_cast<int>(motion.nodeTracks.size())).WriteInt16(0);
    writer.WriteInt16(static_cast<int>(motion.materialTracks.size())).WriteInt16(0).WriteInt16(0);
    writer.WriteFloat(motion.start).WriteFloat(motion.end);
    writer.EndChunk();

    writer.BeginChunk(kTags[kClips]);
    writer.WriteInt16(motion.clipCount);
    writer.EndChunk();

    // The track's name was added above, so this only finds its offset and leaves the written table
    // valid.
    const auto writeTrack = [&](Kind kind, const std::string& name, int valueA, int valueB) {
        writer.BeginChunk(kTags[kind]);
        writer.WriteInt16(valueA).WriteInt16(valueB).WriteInt16(nameOffset(name));
        writer.EndChunk();
    };
    // Leaves the chunk open: the caller has to write exactly `count` keys and then end it. The
    // padding stands between the count and the first key.
    const auto beginNodeKeys = [&](Kind kind, std::size_t count) {
        writer.BeginChunk(kTags[kind]);
        writer.WriteInt(static_cast<int>(count));
        for (int padding = 0; padding < kNodeKeyPadding; ++padding) {
            writer.WriteByte(0);
        }
    };
    // Each node track gets all three key chunks in the same order. An empty list still gets its
    // chunk, with a count of 0.
    for (const auto& track : motion.nodeTracks) {
        writeTrack(kNodeTrack, track.name, track.valueA, track.valueB);
        beginNodeKeys(kPositionKeys, track.positions.size());
        for (const auto& key : track.positions) {
            writer.WriteVector3(key.value);
            writer.WriteFloat(key.time);
        }
        writer.EndChunk();
        beginNodeKeys(kRotationKeys, track.rotations.size());
        for (const auto& key : track.rotations) {
            writer.WriteQuaternion(key.value);
            writer.WriteFloat(key.time);
        }
        writer.EndChunk();
        beginNodeKeys(kScaleKeys, track.scales.size());
        for (const auto& key : track.scales) {
            writer.WriteVector3(key.value);
            writer.WriteFloat(key.time);
        }
        writer.EndChunk();
    }
    // Material keys start straight after a 16-bit count, unlike node keys with their 32-bit count
    // and padding, so beginNodeKeys does not fit here. Both chunks are again written even when
    // empty.
    for (const auto& track : motion.materialTracks) {
        writeTrack(kMaterialTrack, track.name, track.valueA, track.valueB);
        writer.BeginChunk(kTags[kAlphaKeys]);
        writer.WriteInt16(static_cast<int>(track.alphas.size()));
        for (const auto& key : track.alphas) {
            writer.WriteFloat(key.value).WriteFloat(key.time);
        }
        writer.EndChunk();
        writer.BeginChunk(kTags[kUvKeys]);
        writer.WriteInt16(static_cast<int>(track.offsets.size()));
        for (const auto& key : track.offsets) {
            writer.WriteFloat(key.value.x).WriteFloat(key.value.y).WriteFloat(key.time);
        }
        writer.EndChunk();
    }
    return writer.TakeBytes();
}

}  // namespace content
