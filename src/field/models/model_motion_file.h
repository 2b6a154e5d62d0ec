#pragma once

#include <array>
#include <cstdint>

#include "storage/chunk_reader.h"

/// The layout of a motion file, shared by the game and the content builder: keyframe tracks for the nodes and the
/// materials of one model, found by name. A chunked file without a header. Names are offsets into the string table,
/// counted from its first byte, or from the start of the file when there is none.
namespace ember::model_motion_file {

/// The chunk kinds are the positions of their tags in this table.
enum Kind {
    kHeader = 0,
    kClips = 1,
    kNodeTrack = 2,
    kPositionKeys = 3,
    kRotationKeys = 4,
    kScaleKeys = 5,
    kMaterialTrack = 6,
    kAlphaKeys = 7,
    kSkippedA = 8,
    kUvKeys = 9,
    kSkippedB = 10,
    kSkippedC = 11,
    kStrings = 12,
    kKindCount = 13,
};

inline constexpr std::array<std::uint32_t, kKindCount> kTags = {
    ChunkTag("mohd"), ChunkTag("mocl"), ChunkTag("mont"), ChunkTag("mopk"), ChunkTag("mork"),
    ChunkTag("mosk"), ChunkTag("momt"), ChunkTag("moak"), ChunkTag("mos8"), ChunkTag("mouv"),
    ChunkTag("mosa"), ChunkTag("mosb"), ChunkTag("mstr"),
};

inline constexpr int kHeaderSize = 24;
/// Node key chunks: a 32-bit count, then this many bytes that nothing reads, then the keys.
inline constexpr int kNodeKeyPadding = 12;
inline constexpr int kVector3KeySize = 16;
inline constexpr int kQuaternionKeySize = 20;
inline constexpr int kFloatKeySize = 8;
inline constexpr int kVector2KeySize = 12;

/// A clip of this mode holds at its ends.
inline constexpr int kHoldingClip = 1;

}  // namespace ember::model_motion_file
