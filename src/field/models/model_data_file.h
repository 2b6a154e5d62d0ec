#pragma once

#include <cstdint>

#include "storage/chunk_reader.h"

/// The layout of a 3D model's data file, shared by the game and the content builder.
///
/// A chunked file without a header. Names are byte offsets into the string table, wherever that stands; without one
/// they count from the start of the file. Node numbers in the tree links count from 1, and 0 or less means none.
namespace ember::model_data_file {

inline constexpr const char* kModelDataSuffix = ".mdat";
/// A texture's cache key is this prefix, the name without folder and extension, and the suffix.
inline constexpr const char* kModelTexturePrefix = "models/";
inline constexpr const char* kTextureFileSuffix = "";

inline constexpr std::uint32_t kStringsTag = ChunkTag("mstr");
inline constexpr std::uint32_t kHeaderTag = ChunkTag("mhdr");
inline constexpr std::uint32_t kMaterialsTag = ChunkTag("mmat");
inline constexpr std::uint32_t kNodesTag = ChunkTag("mnod");
inline constexpr std::uint32_t kMeshesTag = ChunkTag("mmsh");
inline constexpr std::uint32_t kTexturesTag = ChunkTag("mtex");

inline constexpr int kHeaderSize = 16;
inline constexpr int kMaterialSize = 100;
inline constexpr int kNodeSize = 80;
inline constexpr int kVertexSize = 24;
inline constexpr int kTextureSlots = 4;

/// Node flag bits of the running model; a file leaves the first two clear.
inline constexpr int kNodeCloned = 1;
inline constexpr int kNodeStale = 2;
inline constexpr int kNodeHidden = 0x20;

}  // namespace ember::model_data_file
