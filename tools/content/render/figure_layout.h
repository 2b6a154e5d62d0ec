#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/source_text.h"
#include "render/sprites/sprite_files.h"

namespace content {

/// How the sheets of one kind of figure are drawn: the size of a drawing, and which drawing each pose shows.
struct FigureLayout {
    struct Pose {
        int drawing = 0;
        bool mirror = false;
        int shiftX = 0;
        int shiftY = 0;

        // The comparison that the compiler writes tests its result against a literal 0, which the null check mistakes
        // for a pointer. NOLINTNEXTLINE(modernize-use-nullptr)
        auto operator<=>(const Pose&) const = default;
    };

    int CellsPerDrawing() const { return columns * rows; }
    /// How many drawings a sheet must hold.
    int DrawingCount() const;

    int columns = 0;  ///< Of one drawing, in cells.
    int rows = 0;
    std::array<Pose, ember::sprite_files::kPoseCount> poses{};
    std::vector<std::vector<int>> animations;
};

FigureLayout ParseFigureLayout(const std::vector<SourceLine>& lines, const Location& file);

/// The frame table, in which layout n is frame set n + 1. The game treats frame set 0 specially, so it is left empty.
std::vector<std::uint16_t> BuildFrameTable(const std::vector<FigureLayout>& layouts, const Location& where);

}  // namespace content
