#pragma once

#include <cstdint>

#include "storage/chunk_reader.h"

/// The layout of a display model file, shared by the game and the content builder.
///
/// It is a chunked file. The vertices come first; colours, textures and strings precede the parts. The animation chunk
/// holds a name and the file offset of a further chunk list for each animation: strings, tracks and frames.
namespace ember::model_file {

inline constexpr const char* kModelSuffix = ".mdl";
inline constexpr const char* kTextureSuffix = ".png";

inline constexpr std::uint32_t kVertexTag = ChunkTag("vert");
inline constexpr std::uint32_t kColorTag = ChunkTag("colr");
inline constexpr std::uint32_t kTextureTag = ChunkTag("text");
inline constexpr std::uint32_t kStringTag = ChunkTag("strs");
inline constexpr std::uint32_t kPartTag = ChunkTag("part");
inline constexpr std::uint32_t kAnimationTag = ChunkTag("anim");
inline constexpr std::uint32_t kTrackTag = ChunkTag("trak");
inline constexpr std::uint32_t kFrameTag = ChunkTag("fram");

/// A quad's corners are stored top-left, top-right, bottom-left, bottom-right.
inline constexpr int kQuadCorners = 4;

enum class BlendKind : std::uint8_t { Normal = 0, Multiply = 1, Additive = 2, Subtractive = 3, Invert = 4 };

/// A part's flags: whether it is hidden, and two choices of two bits each for its texture.
inline constexpr int kPartHidden = 1;
inline constexpr int kFilterShift = 8;
inline constexpr int kWrapShift = 10;
inline constexpr int kChoiceMask = 3;

/// Values 2 and 3 of either choice leave the texture as it is.
enum class FilterChoice { Point = 0, Smooth = 1 };
enum class WrapChoice { Clamp = 0, Repeat = 1 };

}  // namespace ember::model_file
