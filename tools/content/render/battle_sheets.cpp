// The army battles' two tile sheets and their palette set.
//
// `battle/palettes.csv` lists the 120 palettes (`row` 0-119) and the `key` row in whose colours the sheets are
// painted: a sheet pixel of key colour i becomes index i, and a clear pixel index 0. Each row gives the colours of
// entries 1-15; `-` leaves an entry clear.

#include <map>

#include <fmt/format.h>

#include "battle/rules/view/battle_field_map.h"
#include "content/builder.h"
#include "content/formats.h"
#include "content/render/bmp_writer.h"
#include "content/render/word_reader.h"
#include "field/tilemap/map_files.h"
#include "render/sprites/battle_palette_set.h"
#include "render/sprites/battle_sprites.h"

namespace content {
namespace {

using ember::BattleOverlaySprite;
using ember::BattlePaletteSet;

constexpr const char* kPaletteList = "battle/palettes.csv";
constexpr const char* kFieldList = "battle/fields.csv";
constexpr std::array kSheets{std::pair{"battle/sheet_a.png", BattleOverlaySprite::kSheetAName},
                             std::pair{"battle/sheet_b.png", BattleOverlaySprite::kSheetBName}};
constexpr int kSheetWidth = 128;
constexpr int kTile = 8;
constexpr int kColors = BattlePaletteSet::kColorsPerPalette;
constexpr std::string_view kKeyRow = "key";
constexpr std::string_view kClearEntry = "-";

using Palette = std::array<Pixel, kColors>;

// Words count from 0 and entries from 1, so word 0 fills entry 1. Entry 0 is never listed and
// stays clear.
Palette ReadRow(const CsvRow& row) {
    const std::vector<std::string> words = SourceLine{row.Text("colours"), row.where}.Words();
    if (words.size() != kColors - 1) {
        throw ContentError(row.where, "a battle palette lists 15 colours, '-' for a clear one");
    }
    Palette palette{};
    for (std::size_t entry = 1; entry < kColors; ++entry) {
        if (words[entry - 1] != kClearEntry) {
            palette[entry] = ParseColor(words[entry - 1], row.where);
            // Alpha is what tells a colour from a clear entry in ToFifteenBits, so a listed colour
            // is made fully opaque, black included.
            palette[entry].a = 255;
        }
    }
    return palette;
}

std::uint16_t ToFifteenBits(const Pixel& color) {
    // A clear entry is stored as black, which the second file shows as clear.
    if (color.a == 0) {
        return 0;
    }
    // Keeps the top five bits of each channel, red lowest: 255, 128, 8 becomes 31 | 16 << 5 | 1 <<
    // 10, which is 0x061F.
    return static_cast<std::uint16_t>(color.r >> 3 | (color.g >> 3) << 5 | (color.b >> 3) << 10);
}

// Writes two bytes for each entry, low byte first whatever the machine's own order: 0x061F goes
// out as 1F 06.
void WriteColours(Job& job, const std::string& name, std::span<const Palette> palettes) {
    engine::Bytes bytes;
    for (const Palette& palette : palettes) {
        for (const Pixel& color : palette) {
            const std::uint16_t value = ToFifteenBits(color);
            bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    job.WritePacked(name, bytes);
}

void WriteSheet(Job& job, const std::string& source, std::string_view name, const Palette& key) {
    const Image sheet = job.ReadImage(source);
    const Location where{source, 0};
    // The exact width also lets the index in `pixels` be turned into a place below. A height of 0
    // would pass the test for whole tiles, so it is refused by itself.
    if (sheet.width != kSheetWidth || sheet.height % kTile != 0 || sheet.height == 0) {
        throw ContentError(where, "a battle sheet is 128 pixels wide and a whole number of 8-pixel tiles high");
    }
    // All indices start at 0, so the loop can simply pass over clear pixels.
    engine::Bytes indices(sheet.pixels.size());
    for (std::size_t at = 0; at < sheet.pixels.size(); ++at) {
        Pixel pixel = sheet.pixels[at];
        if (pixel.a == 0) {
            continue;
        }
        // The search begins at entry 1, as index 0 is kept for clear pixels. Where two key entries
        // share a colour, the lower index wins.
        const auto found = std::ranges::find_if(key.begin() + 1, key.end(), [&pixel](const Pixel& entry) {
            return entry.r == pixel.r && entry.g == pixel.g && entry.b == pixel.b;
        });
        // A half-transparent pixel is refused even when its colour is in the key, since an index
        // cannot carry partial alpha.
        if (pixel.a != 255 || found == key.end()) {
            // Pixel 300 lies at 300 % 128 = 44 across and 300 / 128 = 2 down.
            const int x = static_cast<int>(at % kSheetWidth);
            const int y = static_cast<int>(at / kSheetWidth);
            throw ContentError(where, fmt::format("pixel {},{} is not clear or a colour of the key row", x, y));
        }
        indices[at] = static_cast<std::uint8_t>(found - key.begin());
    }
    job.WritePacked(std::string(name), WriteIndexedBmp(sheet.width, sheet.height, indices, key));
}

void BuildBattleSheets(Job& job) {
    const CsvTable table = job.ReadCsv(kPaletteList);
    std::optional<Palette> key;
    std::map<int, Palette> rows;
    for (const CsvRow& row : table.rows) {
        // The key row has a word where the others have a number, so it is taken out before the
        // cell is read as one. It may stand anywhere in the list.
        if (row.Text("row") == kKeyRow) {
            key = ReadRow(row);
            continue;
        }
        const int number = row.Int("row");
        if (number < 0 || number >= BattlePaletteSet::kPaletteCount || rows.contains(number)) {
            throw ContentError(row.where, "palette rows are 0 to 119, each once");
        }
        rows[number] = ReadRow(row);
    }
    // The loop let in only numbers within range and none twice, so a full count proves that no row
    // is missing. It also makes sure that `key` holds a palette before the sheets use it.
    if (!key || rows.size() != BattlePaletteSet::kPaletteCount) {
        throw ContentError({kPaletteList, 0}, "the battle palettes need a key row and all 120 rows");
    }
    std::vector<Palette> all;
    // The map runs in order of row number, so palette n lands at place n in `all`, whatever the
    // order of the CSV.
    for (const auto& [number, palette] : rows) {
        all.push_back(palette);
    }
    // Rows below kFirstFilePalettes go to the first file and the rest to the second, where
    // counting starts afresh from that row.
    const auto split = all.begin() + BattlePaletteSet::kFirstFilePalettes;
    WriteColours(job, std::string(BattlePaletteSet::kFirstFile), std::span(all.begin(), split));
    WriteColours(job, std::string(BattlePaletteSet::kSecondFile), std::span(split, all.end()));
    for (const auto& [source, name] : kSheets) {
        WriteSheet(job, source, name, *key);
    }
}

/// The field map of each variant, in variant order, one map name a line.
void BuildFieldList(Job& job) {
    const CsvTable table = job.ReadCsv(kFieldList);
    std::string text;
    for (std::size_t at = 0; at < table.rows.size(); ++at) {
        const CsvRow& row = table.rows[at];
        // The text written below holds no numbers: a map's line is its variant. Comparing each
        // number with its place catches a gap, a repeat and a swap alike; a 2 in the second row,
        // where 1 belongs, is refused.
        if (row.Int("variant") != static_cast<int>(at)) {
            throw ContentError(row.where, "the variants are listed from 0, each once and in order");
        }
        const std::string& map = row.Text("map");
        // Refers to the map's file under its prefixed name, while the list itself keeps the bare
        // name from the CSV.
        job.Refer(kinds::kStreamingFile,
                  ember::map_files::MapFile(fmt::format("{}{}", ember::BattleFieldMap::kMapPrefix, map)), row.where);
        text += map + "\n";
    }
    job.WritePacked(std::string(ember::BattleFieldMap::kMapTable), engine::AsBytes(text));
}

}  // namespace

void PlanBattleSheets(Builder& builder) {
    builder.Add(kPaletteList, BuildBattleSheets);
    builder.Add(kFieldList, BuildFieldList);
}

}  // namespace content
