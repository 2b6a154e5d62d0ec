// Figures: their indexed sheets, and the palette, graphic and frame tables that go with them.

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "content/render/bmp_writer.h"
#include "content/render/figure_layout.h"
#include "content/render/word_reader.h"
#include "storage/byte_writer.h"

namespace content {
namespace {

using namespace ember::sprite_files;
using Palette = std::array<Pixel, kPaletteColors>;

constexpr const char* kFigureList = "figures/figures.csv";
// In pixels. Sheets are square, whatever the size of the picture they are packed from.
constexpr int kSheetSize = kSheetColumns * kCellSize;
constexpr std::uint8_t kOpaque = 255;

/// Battles leave this entry visible on a hidden figure, and tint the next three for an ailment.
constexpr int kOutlineEntry = 3;
constexpr std::array kTintedEntries{6, 7, 8};

/// The game treats this frame set specially, and so the layouts must stop short of it.
constexpr std::size_t kFirstSpecialFrameSet = 36;

// Wraps the cell as a source line, so that it splits into words just as a line of a layout does.
std::vector<std::string> CellWords(const CsvRow& row, std::string_view column) {
    return SourceLine{row.Text(column), row.where}.Words();
}

/// The opaque colours of a picture, darkest first.
std::vector<Pixel> ListColors(const Image& picture, const Location& where) {
    std::vector<Pixel> colors;
    for (const Pixel& pixel : picture.pixels) {
        // Fully clear pixels are skipped whatever their colour, and so do not count towards the
        // limit.
        if (pixel.a == 0 || std::ranges::find(colors, pixel) != colors.end()) {
            continue;
        }
        // Tested only when a new colour turns up, so the sixteenth one fails. Entry 0 is kept for
        // clear pixels.
        if (pixel.a != kOpaque || colors.size() == kPaletteColors - 1) {
            throw ContentError(where, "a figure has at most 15 colours, each of them opaque");
        }
        colors.push_back(pixel);
    }
    // A rough brightness in which green weighs most: pure red scores 765, pure green 1530 and pure
    // blue 255. The sort is stable, so colours with equal scores keep the order in which the
    // picture shows them.
    std::ranges::stable_sort(colors, {}, [](const Pixel& color) { return 3 * color.r + 6 * color.g + color.b; });
    return colors;
}

// Gives each colour of the sheet one entry and leaves entry 0 clear. Colours named in 'tinted' are
// placed first and taken out of the list, and the rest fill the free entries from the darkest on.
Palette ArrangePalette(std::vector<Pixel> colors, const CsvRow& row) {
    Palette palette{};
    const std::vector<std::string> tinted = CellWords(row, "tinted");
    for (std::size_t i = 0; i < tinted.size(); ++i) {
        const Pixel color = ParseColor(tinted[i], row.where);
        // The first test stops a fourth colour before it could index past kTintedEntries. The
        // erase finds nothing for a colour that is not in the sheet or was already named, so both
        // cases fail here.
        if (i == kTintedEntries.size() || std::erase(colors, color) == 0) {
            throw ContentError(row.where, "'tinted' lists up to three different colours of the sheet");
        }
        palette[kTintedEntries[i]] = color;
    }
    // The tinted entries come last, so that they stay free while there is room elsewhere.
    auto next = colors.begin();
    // Without tinted colours the darkest goes to the outline entry, and the next three to 1, 2 and
    // 4. An entry whose alpha is not 0 already holds a tinted colour and is passed over. The 15
    // entries suffice, as ListColors allows no more colours than that.
    for (const int entry : {kOutlineEntry, 1, 2, 4, 5, 9, 10, 11, 12, 13, 14, 15, 8, 7, 6}) {
        if (next != colors.end() && palette[entry].a == 0) {
            palette[entry] = *next++;
        }
    }
    return palette;
}

// Applies changes written as 'old>new' and leaves the indices in the sheet alone, so figures with
// different colours can share one sheet.
Palette Recolor(const Palette& original, const CsvRow& row) {
    Palette palette = original;
    for (const std::string& change : CellWords(row, "recolour")) {
        const std::size_t arrow = change.find('>');
        // Looks in the original and not in the copy being changed, so two colours can be swapped
        // by naming both directions.
        const auto entry = std::ranges::find(original, ParseColor(change.substr(0, arrow), row.where));
        if (arrow == std::string::npos || entry == original.end()) {
            throw ContentError(row.where, fmt::format("'{}' is not a colour of the sheet, '>' and another", change));
        }
        palette[entry - original.begin()] = ParseColor(change.substr(arrow + 1), row.where);
    }
    return palette;
}

void CopyCell(const Image& picture, int left, int top, const Palette& palette, int cell, engine::Bytes& sheet) {
    // The byte where the cell's top left pixel goes. Cell kSheetColumns + 2 starts kCellSize lines
    // down and 2 * kCellSize bytes in.
    const int start = cell / kSheetColumns * kCellSize * kSheetSize + cell % kSheetColumns * kCellSize;
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            if (const Pixel& pixel = picture.At(left + x, top + y); pixel.a != 0) {
                // The search finds its colour because the palette was arranged from this same
                // picture. Clear pixels are not written and keep the 0 that the sheet was filled
                // with.
                sheet[start + y * kSheetSize + x] = std::ranges::find(palette, pixel) - palette.begin();
            }
        }
    }
}

/// Lays the cells of the drawings one after the other, as the frame table expects them.
engine::Bytes PackSheet(const Image& picture, const FigureLayout& layout, const Palette& palette,
                        const Location& where) {
    const int width = layout.columns * kCellSize;
    const int height = layout.rows * kCellSize;
    // How many drawings stand side by side in the picture, which may be arranged in any grid that
    // holds enough of them.
    const int perRow = picture.width / width;
    if (picture.width % width != 0 || picture.height % height != 0 ||
        perRow * (picture.height / height) < layout.DrawingCount()) {
        throw ContentError(where, fmt::format("its layout needs a grid of {} drawings of {} x {}",
                                              layout.DrawingCount(), width, height));
    }
    engine::Bytes sheet(kSheetSize * kSheetSize);
    for (int cell = 0; cell < layout.DrawingCount() * layout.CellsPerDrawing(); ++cell) {
        const int drawing = cell / layout.CellsPerDrawing();
        const int piece = cell % layout.CellsPerDrawing();
        // Take drawings of 2 by 4 cells, three to a row. Cell 37 is piece 5 of drawing 4, which
        // stands in column 1 and row 1 of the grid. The piece lies in column 1 and row 2 of the
        // drawing, so it is read from 3 cells across and 6 cells down.
        const int left = drawing % perRow * width + piece % layout.columns * kCellSize;
        const int top = drawing / perRow * height + piece / layout.columns * kCellSize;
        CopyCell(picture, left, top, palette, cell, sheet);
    }
    return sheet;
}

// Does the whole job in one pass. Build must read the layouts before the figures, which look them
// up by name, and write the tables last, when the figures have filled them in.
class FigureBuilder {
public:
    explicit FigureBuilder(Job& job) : _job(job) {}

    void Build() {
        for (const std::string& file : _job.List("figures/layouts", ".layout")) {
            // Taken before the layout is added, so the number is its index in `_layouts`.
            _layoutNumbers[FileStem(file)] = static_cast<int>(_layouts.size());
            _layouts.push_back(ParseFigureLayout(_job.ReadLines(file), {file}));
            // Layout n becomes frame set n + 1, so the 36th layout would land on set 36 itself. At
            // most 35 are accepted.
            if (_layouts.size() == kFirstSpecialFrameSet) {
                throw ContentError({file}, "there are too many layouts");
            }
        }
        // Graphics without a figure get a file number of their own, for which no sheet exists.
        for (int graphic = 0; graphic < kGraphicCount; ++graphic) {
            FileNumber(graphic) = graphic;
        }
        for (const CsvRow& row : _job.ReadCsv(kFigureList).rows) {
            AddFigure(row);
        }
        WriteTables();
    }

private:
    struct Sheet {
        int fileNumber = 0;
        Palette palette{};
    };

    // `_graphics` holds a record for each graphic, and after all the records one byte each for
    // their file numbers.
    std::uint8_t& FileNumber(int graphic) { return _graphics[kGraphicCount * kGraphicRecordSize + graphic]; }

    void AddFigure(const CsvRow& row) {
        const int graphic = row.Int("graphic");
        // The insertion is part of the test: it runs only for a number in range, and reports false
        // when another row has already taken it.
        if (graphic < 0 || graphic >= kInvisibleGraphic || !_usedGraphics.insert(graphic).second) {
            throw ContentError(row.where, "each figure needs a graphic number of its own, from 0 to 252");
        }
        const auto layout = _layoutNumbers.find(row.Text("layout"));
        if (layout == _layoutNumbers.end()) {
            throw ContentError(row.where, fmt::format("there is no layout '{}'", row.Text("layout")));
        }
        const Sheet& sheet = FindOrWriteSheet(row, layout->second);
        _palettes[graphic] = Recolor(sheet.palette, row);
        // One higher than the layout's index, to match BuildFrameTable, which leaves set 0 empty.
        _graphics[graphic * kGraphicRecordSize + kFrameSetByte] = layout->second + 1;
        // Each figure has the palette with its own graphic number, so recolouring it leaves others
        // on the same sheet unchanged.
        _graphics[graphic * kGraphicRecordSize + kPaletteByte] = graphic;
        FileNumber(graphic) = sheet.fileNumber;
        _job.Define("figure", row.Text("name"), row.where);
        _job.Define("graphic", std::to_string(graphic), row.where);
    }

    /// A sheet takes its file number and the order of its colours from the first figure that uses it.
    const Sheet& FindOrWriteSheet(const CsvRow& row, int layout) {
        const std::string file = "figures/" + row.Text("sheet") + ".png";
        // The layout is part of the key because it decides the order of the cells: one picture
        // used with two layouts is packed into two sheets.
        const auto [entry, added] = _sheets.try_emplace({file, layout});
        Sheet& sheet = entry->second;
        // For a later figure on the same sheet nothing is read or written again, and its 'tinted'
        // column is not looked at.
        if (added) {
            if (!_job.Exists(file)) {
                throw ContentError(row.where, fmt::format("there is no sheet {}", file));
            }
            const Image picture = _job.ReadImage(file);
            // The first figure's graphic number serves as the file number. Graphic numbers are
            // unique, so two sheets cannot share one, nor can a graphic without a figure point to
            // a sheet.
            sheet = {row.Int("graphic"), ArrangePalette(ListColors(picture, {file}), row)};
            const engine::Bytes indices = PackSheet(picture, _layouts[layout], sheet.palette, {file});
            _job.WritePacked(SheetName(sheet.fileNumber),
                             WriteIndexedBmp(kSheetSize, kSheetSize, indices, sheet.palette));
        }
        return sheet;
    }

    void WriteTables() {
        engine::Bytes palettes;
        // Palettes go out in order of their number, four bytes to a colour. Those that no figure
        // has set are written as zeros, which keeps the later ones in place.
        for (const Palette& palette : _palettes) {
            for (const Pixel& color : palette) {
                palettes.insert(palettes.end(), {color.r, color.g, color.b, color.a});
            }
        }
        ember::ByteWriter frames;
        for (const std::uint16_t value : BuildFrameTable(_layouts, {"figures/layouts"})) {
            frames.WriteInt16(value);
        }
        _job.WritePacked(kPalettes, palettes);
        _job.WritePacked(kGraphics, _graphics);
        _job.WritePacked(kFrames, frames.GetBytes());
    }

    Job& _job;
    std::vector<FigureLayout> _layouts;
    std::map<std::string, int> _layoutNumbers;
    std::map<std::pair<std::string, int>, Sheet> _sheets;  ///< By file and layout.
    std::set<int> _usedGraphics;
    std::vector<Palette> _palettes = std::vector<Palette>(kPaletteCount);
    // The extra byte for each graphic is its file number, which FileNumber finds behind the
    // records.
    engine::Bytes _graphics = engine::Bytes(kGraphicCount * (kGraphicRecordSize + 1));
};

}  // namespace

void PlanFigures(Builder& builder) {
    // All figures share one job, since the tables hold entries for all of them and sheets are
    // reused between rows.
    builder.Add(kFigureList, [](Job& job) { FigureBuilder(job).Build(); });
}

}  // namespace content
