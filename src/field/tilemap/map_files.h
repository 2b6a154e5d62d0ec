#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/chunk_reader.h"

/// The names and tags of a map's files, shared by the game and the map compiler.
namespace ember::map_files {

/// The side of a cell of the movement grid, in map pixels.
inline constexpr int kCellSize = 18;
inline constexpr int kMaxCells = 16384;
inline constexpr std::int16_t kNoTile = -1;

// The map file.
inline constexpr std::uint32_t kHeaderTag = ChunkTag("head");
inline constexpr std::uint32_t kLayerTag = ChunkTag("layr");
inline constexpr std::uint32_t kDepthFlagsTag = ChunkTag("dpth");
inline constexpr std::uint32_t kLayerNamesTag = ChunkTag("name");
inline constexpr std::uint32_t kObjectsTag = ChunkTag("objs");
// The attribute file.
inline constexpr std::uint32_t kGridTag = ChunkTag("grid");
inline constexpr std::uint32_t kAttributesTag = ChunkTag("attr");
inline constexpr std::uint32_t kFlagsTag = ChunkTag("flag");
// The index and pair files.
inline constexpr std::uint32_t kMapListTag = ChunkTag("maps");
inline constexpr std::uint32_t kBackgroundListTag = ChunkTag("back");
inline constexpr std::uint32_t kPairTableTag = ChunkTag("pair");

inline constexpr std::string_view kIndexFile = "maps/index.bin";
inline constexpr std::string_view kPairFile = "maps/pairs.bin";
inline constexpr std::string_view kDefaultBackground = "maps/battle/road";

inline constexpr std::string_view kMapFolder = "maps/";
inline constexpr std::string_view kObjectFolder = "maps/objects/";  ///< What object records and containers name.
inline constexpr std::string_view kLayerFolder = "maps/layers/";    ///< What layer names name.
inline constexpr std::string_view kModelFolder = "models/field/";
inline constexpr std::string_view kDisplayModelFolder = "models/maps/";

inline constexpr std::string_view kMapExtension = ".map";
inline constexpr std::string_view kAttributeSuffix = ".grid";
inline constexpr std::string_view kPictureExtension = ".png";
inline constexpr std::string_view kChainedSuffix = "_far";

// A layer whose name holds one of these after its first character is not tiles but a thing of that name.
inline constexpr std::string_view kModelMarker = ".3d";
inline constexpr std::string_view kDisplayModelMarker = ".mdl";
inline constexpr std::string_view kPictureMarker = kMapExtension;

// Words in names.
inline constexpr std::string_view kCentredMarker = "fixed";        ///< A layer's thing stays in the screen's middle.
inline constexpr std::string_view kHighQueueMarker = "above";      ///< A model lies over the figures.
inline constexpr std::string_view kCoveringModel = "cover";        ///< The model that is spread over the whole map.
inline constexpr std::string_view kFootprintMarker = "footprint";  ///< The object from which footprints are copied.
inline constexpr std::string_view kShiftedMarker = "shifted";      ///< A map whose models stand a little to the left.
inline constexpr std::string_view kOverviewPrefix = "maps/overview";  ///< Maps whose child maps count from 1.

/// The layer names that choose a render queue. Any other layer takes that of the layer before it.
struct LayerQueue {
    std::string_view name;
    int queue;
};
inline constexpr std::string_view kSortedLayer = "sorted";
inline constexpr LayerQueue kLayerQueues[] = {
    {"ground", 2560}, {"edges", 2580}, {"detail", 2600}, {"overhead", 2800}, {"upper", 2640}, {kSortedLayer, 2602},
};

inline std::string MapFile(std::string_view map) {
    return map.find(kMapExtension) == std::string_view::npos ? fmt::format("{}{}", map, kMapExtension)
                                                             : std::string(map);
}

inline std::string AttributeFile(std::string_view map) {
    return fmt::format("{}{}", map, kAttributeSuffix);
}

inline std::string PageFile(std::string_view map, int page) {
    return fmt::format("{}_{}{}", map, page, kPictureExtension);
}

inline std::string SheetFile(std::string_view map, int sheet) {
    return fmt::format("{}_sheet{}.bmp", map, sheet);
}

/// Variant 1 is the first upper-layer group, and 2 the second.
inline std::string UpperGroupText(int variant) {
    return fmt::format("_group{}", variant);
}

inline std::string ChildMap(std::string_view map, int variant, int index) {
    if (map.starts_with(kOverviewPrefix)) {
        return fmt::format("{}-{}", map, index + 1);
    }
    return fmt::format("{}{}_{}", map, UpperGroupText(variant), index);
}

inline std::string ContainerName(int kind) {
    return fmt::format("container{}", kind);
}

inline std::string ContainerMap(int kind, bool open) {
    return fmt::format("{}{}_{}", kObjectFolder, ContainerName(kind), open ? "open" : "closed");
}

}  // namespace ember::map_files
