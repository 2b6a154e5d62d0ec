#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/handle.h"
#include "render/images/palette.h"
#include "render/sprites/sprite_frame.h"
#include "storage/bytes.h"

namespace ember {

/// What a graphic number stands for.
struct GraphicRecord {
    /// As a palette number: a freshly loaded figure keeps the colours of its sheet.
    static constexpr int kOwnPalette = 255;

    int frameSet = 0;
    int palette = 0;
    int fileNumber = 0;
};

/// The graphics data of the field and its figures, read once at start-up. An index outside a table throws.
class PaletteTable {
public:
    /// A missing file is an engine::FatalError.
    static void Load();
    /// Takes the graphics and the frame table from their files' bytes, and refuses, naming the file, a graphic whose
    /// frame set or sheet is not there or a frame set whose poses or first animations lead outside the frame table:
    /// each would otherwise fail only once the figure is drawn.
    static void UseFigureTables(ByteView graphicBytes, ByteView frameBytes);

    static const Palette& Get(int number);
    static const Palette& GetForGraphic(int graphic);
    static const GraphicRecord& GetGraphic(int graphic);

    /// Takes the event names from their file's bytes: name n, empty for an unused number, is the script of event n.
    static void UseEventNames(Bytes bytes);
    static int GetEventNameCount();
    /// An unknown number gives the name "none".
    static const std::string& GetEventName(int number);

    /// Both fill and return the same record, so use it before the next lookup.
    static const SpriteFrame& GetFrame(int frameSet, int pose);
    /// The counter wraps around. `fast` turns the walks to the left and right into runs.
    static const SpriteFrame& GetAnimationFrame(int frameSet, int animation, int counter, bool fast);
    /// The top-left 32 x 32 pixels of a sheet as one block.
    static SpriteFrame CreateDefaultFrame();

    /// Four values an entry: map number, map-change flags, and the player's tile x and y.
    static inline std::vector<std::uint16_t> _destinationTable;
    /// Laid out and read by the destination map.
    static inline std::vector<std::uint16_t> _overlayTable;

    /// The two frames of the ripple that stands for a submerged figure.
    static inline std::array<engine::TextureHandle, 2> _markerTextures;
    /// The shadow under a figure that leaves the ground in a battle.
    static inline engine::TextureHandle _sceneTexture;
    /// The two frames of the grass in front of a figure's feet.
    static inline std::array<engine::TextureHandle, 2> _overlayTextures;
};

}  // namespace ember
