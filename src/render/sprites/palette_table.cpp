/*
 * Loads the field's palettes, graphic records, sprite frames, event names and effect textures, and
 * serves lookups from them. A graphic's record names a frame set, whose header in the frame table
 * leads to its poses and animations; an animation and a counter pick a pose, which is decoded into
 * one shared frame. Load, or the Use function for a table, has to run before that table is looked
 * up. New figure tables are checked with the same decoding that lookups use.
 */
#include "render/sprites/palette_table.h"

#include <fmt/format.h>

#include "core/util/checked.h"
#include "engine/app/fatal_error.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "render/screen_manager.h"
#include "storage/byte_stream.h"
#include "storage/chunk_reader.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using namespace sprite_files;
using Table = std::vector<std::uint16_t>;

constexpr int kWalkLeft = 2;
constexpr int kWalkRight = 3;
/// From the number of a walk to that of its run.
constexpr int kRunOffset = 3;

constexpr int kFrameSetKeyShift = 16;

std::vector<Palette> palettes;
std::vector<GraphicRecord> graphics;
Table frameTable;
std::vector<std::string> eventNames;
// Each GetFrame call refills this, so an earlier reference shows the newer pose, and cells past
// the current layout may hold old values.
SpriteFrame workFrame;

Bytes ReadRequired(const char* name) {
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(name);
    if (!stream) {
        throw engine::FatalError(fmt::format("the content has no {}", name));
    }
    return stream->ReadToEnd();
}

std::vector<Palette> ReadPalettes() {
    ByteReader reader(ReadRequired(kPalettes));
    std::vector<Palette> all(kPaletteCount);
    for (Palette& palette : all) {
        for (engine::Color32& color : palette) {
            color = engine::Color32::FromPacked(reader.ReadUInt());
        }
    }
    return all;
}

std::vector<GraphicRecord> ReadGraphics(ByteView bytes) {
    ByteReader reader(bytes);
    std::vector<GraphicRecord> all(kGraphicCount);
    for (GraphicRecord& graphic : all) {
        const ByteView record = reader.ReadBytes(kGraphicRecordSize);
        graphic.frameSet = record[kFrameSetByte];
        graphic.palette = record[kPaletteByte];
    }
    // The file numbers follow all the records: graphic 5 has its record at byte 20 but its file
    // number at 1024 + 5 = 1029, hence a second pass.
    for (GraphicRecord& graphic : all) {
        graphic.fileNumber = reader.ReadByte();
    }
    return all;
}

Table ReadTable(ByteView bytes) {
    ByteReader reader(bytes);
    Table table(reader.GetLength() / sizeof(std::uint16_t));
    for (std::uint16_t& value : table) {
        value = reader.ReadUInt16();
    }
    return table;
}

std::vector<std::string> ReadEventNames(Bytes bytes) {
    ChunkReader reader(std::move(bytes));
    std::vector<std::string> names;
    // Entry n is event n, so an unused number keeps its empty place.
    while (reader.Remaining() > 0) {
        names.push_back(reader.ReadCString());
    }
    return names;
}

engine::TextureHandle GetSharpTexture(std::string_view name) {
    engine::TextureHandle texture = ScreenManager::GetTexture(name);
    texture->filterMode = engine::FilterMode::Point;
    return texture;
}

int FrameValue(std::int64_t position) {
    return At(frameTable, position);
}

// The table starts with two values for each frame set, the first being its header's position:
// frame set 3 reads value 6. The header holds the pose list's position, then the animations one
// after another.
int FrameSetHeader(int frameSet) {
    return FrameValue(2 * std::int64_t{frameSet});
}

void ReadParts(int position, SpriteFrame& frame) {
    const int count = FrameValue(position++);
    frame._partCount = 0;
    frame._cellTotal = 0;
    // The part count is also the index, so a count above kMaxParts is stopped by At. One block and
    // two single cells make a total of 16 + 1 + 1 = 18.
    for (; frame._partCount < count; ++frame._partCount) {
        SpriteFramePart& part = At(frame._parts, frame._partCount);
        part._x = static_cast<std::int16_t>(FrameValue(position++));
        part._y = static_cast<std::int16_t>(FrameValue(position++));
        part._attr = FrameValue(position++);
        frame._cellTotal += part.Side() * part.Side();
    }
}

void ReadLayout(int position, SpriteFrame& frame) {
    // One value holds both sides: 36 gives 36 % 16 = 4 columns and 36 / 16 = 2 rows, so eight cell
    // values follow.
    const int size = FrameValue(position++);
    frame._layoutWidth = size % kSheetColumns;
    frame._layoutHeight = size / kSheetColumns;
    for (int cell = 0; cell < frame._layoutWidth * frame._layoutHeight; ++cell) {
        At(frame._cells, cell) = FrameValue(position++);
    }
}

Table ReadTable(const char* name) {
    return ReadTable(ReadRequired(name));
}

/// Reads every pose of a frame set and every frame of its required animations, as drawing it would.
void ReadWholeFrameSet(int frameSet) {
    for (int pose = 0; pose < kPoseCount; ++pose) {
        PaletteTable::GetFrame(frameSet, pose);
    }
    std::int64_t list = FrameSetHeader(frameSet) + 1;
    for (int animation = 0; animation < kRequiredAnimations; ++animation) {
        const int length = FrameValue(list);
        for (int frame = 0; frame < length; ++frame) {
            // GetFrame does not compare a pose with kPoseCount: pose 128 would read just past the
            // pose list and could decode unrelated values without throwing.
            if (const int pose = FrameValue(list + 1 + frame); pose >= kPoseCount) {
                throw engine::DataError(fmt::format("animation {} shows pose {}, of {}", animation, pose, kPoseCount));
            }
        }
        list += 1 + length;
    }
}

void CheckFigureTables() {
    const auto refuse = [](const char* file, int graphic, std::string_view problem) {
        throw engine::DataError(fmt::format("{}: graphic {}: {}", file, graphic, problem));
    };
    for (int graphic = 0; graphic < kInvisibleGraphic; ++graphic) {
        const GraphicRecord& record = graphics[static_cast<std::size_t>(graphic)];
        // Frame set 0 is no figure's: a number that the figures leave free.
        if (record.frameSet == 0) {
            continue;
        }
        if (!FileUtil::Exists(SheetName(record.fileNumber))) {
            refuse(kGraphics, graphic, fmt::format("its sheet {} is not there", SheetName(record.fileNumber)));
        }
        // A bad pose number arrives as DataError and a position outside the table as out_of_range;
        // both are thrown again with the file and graphic added.
        try {
            ReadWholeFrameSet(record.frameSet);
        } catch (const engine::DataError& error) {
            refuse(kFrames, graphic, fmt::format("frame set {}: {}", record.frameSet, error.what()));
        } catch (const std::out_of_range& error) {
            refuse(kFrames, graphic, fmt::format("frame set {}: {}", record.frameSet, error.what()));
        }
    }
}

}  // namespace

void PaletteTable::UseFigureTables(ByteView graphicBytes, ByteView frameBytes) {
    graphics = ReadGraphics(graphicBytes);
    frameTable = ReadTable(frameBytes);
    // The check reads the file-level tables, so both have to be assigned first.
    CheckFigureTables();
}

void PaletteTable::Load() {
    palettes = ReadPalettes();
    UseFigureTables(ReadRequired(kGraphics), ReadRequired(kFrames));
    _destinationTable = ReadTable(kDestinations);
    _overlayTable = ReadTable(kOverlays);
    UseEventNames(ReadRequired(kEventNames));
    _markerTextures = {GetSharpTexture("field/ripple_a.png"), GetSharpTexture("field/ripple_b.png")};
    _sceneTexture = GetSharpTexture("field/shadow.png");
    _overlayTextures = {GetSharpTexture("field/grass_a.png"), GetSharpTexture("field/grass_b.png")};
}

const Palette& PaletteTable::Get(int number) {
    return At(palettes, number);
}

const Palette& PaletteTable::GetForGraphic(int graphic) {
    return Get(GetGraphic(graphic).palette);
}

const GraphicRecord& PaletteTable::GetGraphic(int graphic) {
    return At(graphics, graphic);
}

void PaletteTable::UseEventNames(Bytes bytes) {
    eventNames = ReadEventNames(std::move(bytes));
}

int PaletteTable::GetEventNameCount() {
    return static_cast<int>(eventNames.size());
}

// An unused number within the table gives its empty name, not "none". A reference into the table
// lasts only until UseEventNames replaces it.
const std::string& PaletteTable::GetEventName(int number) {
    static const std::string unknown = "none";
    return HasIndex(eventNames, number) ? eventNames[number] : unknown;
}

const SpriteFrame& PaletteTable::GetFrame(int frameSet, int pose) {
    // A pose takes two values, the positions of its layout and its parts: with the pose list at
    // 1000, pose 5 uses values 1010 and 1011.
    const std::int64_t entry = FrameValue(FrameSetHeader(frameSet)) + 2 * std::int64_t{pose};
    // Frame set 2, pose 5 gives 2 * 65536 + 5 = 131077.
    workFrame._key = pose + (frameSet << kFrameSetKeyShift);
    ReadParts(FrameValue(entry + 1), workFrame);
    ReadLayout(FrameValue(entry), workFrame);
    return workFrame;
}

const SpriteFrame& PaletteTable::GetAnimationFrame(int frameSet, int animation, int counter, bool fast) {
    if (fast && (animation == kWalkLeft || animation == kWalkRight)) {
        animation += kRunOffset;
    }
    // Animations vary in length, so those before the wanted one are stepped over, each a length
    // and its poses: from 501, lengths 4 and 2 put animation 2 at 501 + 5 + 3 = 509.
    std::int64_t list = FrameSetHeader(frameSet) + 1;
    for (int skipped = 0; skipped < animation; ++skipped) {
        list += 1 + FrameValue(list);
    }
    // The test keeps the remainder from dividing by zero. With four poses, counter 6 shows index
    // 2.
    if (const int length = FrameValue(list); length > 0) {
        counter %= length;
    }
    return GetFrame(frameSet, FrameValue(list + 1 + counter));
}

SpriteFrame PaletteTable::CreateDefaultFrame() {
    constexpr int kSide = SpriteFramePart::kBlockSide;
    // The block is 32 pixels square, so it is centred across the anchor and reaches from 24 pixels
    // above it to 8 below.
    constexpr SpriteFramePart kBlock{-16, -24, kPartBlock};
    SpriteFrame frame{._partCount = 1, ._parts = {kBlock}, ._layoutWidth = kSide, ._layoutHeight = kSide};
    frame._cellTotal = kSide * kSide;
    for (int cell = 0; cell < frame._cellTotal; ++cell) {
        // Sheet rows are 16 cells wide, the block's only 4: cell 5, in row 1 and column 1, becomes
        // 1 * 16 + 1 = 17.
        frame._cells[cell] = cell / kSide * kSheetColumns + cell % kSide;
    }
    return frame;
}

}  // namespace ember
