/*
 * Turns the text of figure layouts into the table of 16-bit values that describes their frames.
 * Parsing checks each layout and gives every pose a value. Building then appends, for each layout,
 * its cell layouts and part lists, the pose table that points to them, and a header that points to
 * the pose table and holds the animations. Whatever is pointed to is appended before what points
 * to it, so each position is known when it is stored.
 */
#include "content/render/figure_layout.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "content/render/word_reader.h"

namespace content {
namespace {

using namespace ember::sprite_files;
using Pose = FigureLayout::Pose;
using Table = std::vector<std::uint16_t>;

/// Where a figure's middle and its feet lie, in pixels from the sprite's anchor.
constexpr int kFigureCentreX = 4;
constexpr int kFigureFeetY = 8;

/// The game asks every figure for the four walks, one spare and the two runs.
constexpr auto kRequiredAnimations = static_cast<std::size_t>(ember::sprite_files::kRequiredAnimations);

void ReadDrawingSize(WordReader& words, FigureLayout& layout) {
    // The width stops one column short of a full sheet, because AppendCellLayout packs columns and
    // rows into one value. A full kSheetColumns would read there as no columns and one more row.
    const int width = words.Int(kCellSize, kCellSize * (kSheetColumns - 1));
    const int height = words.Int(kCellSize, kCellSize * kSheetColumns);
    layout.columns = width / kCellSize;
    layout.rows = height / kCellSize;
    if (width % kCellSize != 0 || height % kCellSize != 0 || layout.CellsPerDrawing() < 2 ||
        layout.CellsPerDrawing() > kMaxParts) {
        words.Fail(fmt::format("a drawing is 2 to {} whole cells of {} pixels", kMaxParts, kCellSize));
    }
}

Pose ReadPose(WordReader& words) {
    constexpr int kMaxShift = 127;
    Pose pose;
    pose.drawing = words.Int(0, kEmptyCell);
    pose.mirror = words.Accept("mirror");
    if (words.Accept("shift")) {
        pose.shiftX = words.Int(-kMaxShift, kMaxShift);
        pose.shiftY = words.Int(-kMaxShift, kMaxShift);
    }
    return pose;
}

void ReadAnimation(WordReader& words, FigureLayout& layout) {
    const int number = words.Int(0, kPoseCount - 1);
    // An animation's number is its index in the list, so the lines must come in order, without
    // gaps or repeats.
    if (static_cast<std::size_t>(number) != layout.animations.size()) {
        words.Fail(fmt::format("animation {} should come next", layout.animations.size()));
    }
    std::vector<int>& poses = layout.animations.emplace_back();
    // The body runs before the test for the end, so a line has to name at least one pose.
    do {
        poses.push_back(words.Int(0, kPoseCount - 1));
    } while (!words.AtEnd());
}

// The index that the next value will get. The cast can wrap in an oversized table, but
// BuildFrameTable rejects such a table as a whole.
std::uint16_t Position(const Table& table) {
    return static_cast<std::uint16_t>(table.size());
}

/// A sheet holds the cells of its drawings one after the other.
std::uint16_t AppendCellLayout(Table& table, const FigureLayout& layout, int drawing) {
    const std::uint16_t position = Position(table);
    table.push_back(layout.columns + layout.rows * kSheetColumns);
    for (int cell = 0; cell < layout.CellsPerDrawing(); ++cell) {
        // With 8 cells to a drawing, drawing 2 lists the cells 16 to 23.
        table.push_back(drawing * layout.CellsPerDrawing() + cell);
    }
    return position;
}

/// Every cell is a part of its own, which lets tall grass make just the lower rows translucent.
std::uint16_t AppendParts(Table& table, const FigureLayout& layout, const Pose& pose) {
    const std::uint16_t position = Position(table);
    const int left = kFigureCentreX - layout.columns * kCellSize / 2 + pose.shiftX;
    const int top = kFigureFeetY - layout.rows * kCellSize + pose.shiftY;
    table.push_back(layout.CellsPerDrawing());
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            // Mirroring takes two steps: the columns swap places, and each cell is flipped in
            // itself. In a drawing two columns wide, column 0 lands at place 1.
            const int place = pose.mirror ? layout.columns - 1 - column : column;
            // Positions left of or above the anchor are negative and wrap to 16 bits, so -4 is
            // stored as 65532.
            table.push_back(left + place * kCellSize);
            table.push_back(top + row * kCellSize);
            // Names the cell by its column and row within the drawing, not by its place in the
            // sheet. That is why one part list can serve several drawings.
            table.push_back((column + row * kSheetColumns) | (pose.mirror ? kPartFlipX : 0));
        }
    }
    return position;
}

std::uint16_t AppendPoseTable(Table& table, const FigureLayout& layout) {
    std::map<int, std::uint16_t> cellLayouts;
    std::map<Pose, std::uint16_t> partLists;
    // Gathered apart, since the loop keeps appending cell layouts and part lists to `table`, and
    // the pairs of the pose table must lie together.
    Table poseTable;
    for (const Pose& pose : layout.poses) {
        Pose placement = pose;
        // Part lists do not depend on the drawing. With it cleared, poses that differ only in
        // their drawing find the same entry in `partLists`.
        placement.drawing = 0;
        if (!cellLayouts.contains(pose.drawing)) {
            cellLayouts[pose.drawing] = AppendCellLayout(table, layout, pose.drawing);
        }
        if (!partLists.contains(placement)) {
            partLists[placement] = AppendParts(table, layout, placement);
        }
        poseTable.push_back(cellLayouts[pose.drawing]);
        poseTable.push_back(partLists[placement]);
    }
    const std::uint16_t position = Position(table);
    table.insert(table.end(), poseTable.begin(), poseTable.end());
    return position;
}

std::uint16_t AppendFrameSet(Table& table, const FigureLayout& layout) {
    const std::uint16_t poseTable = AppendPoseTable(table, layout);
    const std::uint16_t header = Position(table);
    table.push_back(poseTable);
    for (const std::vector<int>& animation : layout.animations) {
        // Each animation is its length followed by its poses. Nothing records where one starts, so
        // it is found by stepping over those before it.
        table.push_back(animation.size());
        table.insert(table.end(), animation.begin(), animation.end());
    }
    return header;
}

}  // namespace

int FigureLayout::DrawingCount() const {
    // Counts up to the highest drawing in use, gaps included: poses that show drawings 0, 2 and 5
    // need 6.
    return std::ranges::max(poses, {}, &Pose::drawing).drawing + 1;
}

FigureLayout ParseFigureLayout(const std::vector<SourceLine>& lines, const Location& file) {
    FigureLayout layout;
    Pose fallback;
    // Poses stay optional until all lines are read, so a 'default' line also fills in for poses
    // when it comes after the 'pose' lines.
    std::array<std::optional<Pose>, kPoseCount> poses;
    for (const SourceLine& line : lines) {
        WordReader words(line);
        if (words.Accept("drawing")) {
            ReadDrawingSize(words, layout);
        } else if (words.Accept("default")) {
            fallback = ReadPose(words);
        } else if (words.Accept("pose")) {
            const int number = words.Int(0, kPoseCount - 1);
            poses[number] = ReadPose(words);
        } else if (words.Accept("animation")) {
            ReadAnimation(words, layout);
        }
        // Also catches an unknown keyword, which none of the branches above has consumed.
        words.ExpectEnd();
    }
    std::ranges::transform(poses, layout.poses.begin(), [&](const auto& pose) { return pose.value_or(fallback); });

    // A layout without a 'drawing' line has no cells. Ruling that out here keeps the division in
    // the next check's message from dividing by zero.
    if (layout.CellsPerDrawing() == 0 || layout.animations.size() < kRequiredAnimations) {
        throw ContentError(file, "a layout needs a 'drawing' line and the animations 0 to 6");
    }
    // Cells are numbered from 0, so this keeps the highest number below kEmptyCell.
    if (layout.DrawingCount() * layout.CellsPerDrawing() > kEmptyCell) {
        throw ContentError(file,
                           fmt::format("only {} drawings of this size fit", kEmptyCell / layout.CellsPerDrawing()));
    }
    return layout;
}

std::vector<std::uint16_t> BuildFrameTable(const std::vector<FigureLayout>& layouts, const Location& where) {
    // Two entries for each frame set come first, all zero to begin with. Two layouts make six
    // entries, with their headers' positions at 2 and 4.
    Table table(2 * (layouts.size() + 1));
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const std::uint16_t header = AppendFrameSet(table, layouts[i]);
        table[2 * (i + 1)] = header;
    }
    if (table.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw ContentError(where, "the layouts do not fit into the frame table");
    }
    return table;
}

}  // namespace content
