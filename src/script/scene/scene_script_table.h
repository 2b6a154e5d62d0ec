#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

/// The resources of the three tables of scripts, by the kind of action: the party's, the enemies', the plans'.
inline constexpr std::array<std::string_view, 3> kSceneScriptTableNames{"scenes/ally", "scenes/enemy", "scenes/third"};

/// One of the three tables of battle scene scripts: comma-separated text, one script a row and one frame a column.
/// Rows 0 and 1 are headings; script s is row s + 2. Column 0 of a script row is its label, and column f + 1 holds the
/// commands that start on frame f, separated by '/', each a name with an optional ':' and argument.
class SceneScriptTable {
public:
    static constexpr int kHeadingRows = 2;
    static constexpr char kCellSeparator = ',';
    static constexpr char kCommandSeparator = '/';
    static constexpr char kArgumentMarker = ':';

    SceneScriptTable() = default;

    /// Every line must have at least as many cells as the first; cells beyond are dropped. An empty last line is
    /// ignored. A table that breaks these rules is a DataError that names `source`.
    static SceneScriptTable Parse(std::string_view text, std::string_view source);

    /// The text that Parse reads back: no final line feed, so that every line is a row.
    static std::string Format(std::span<const std::vector<std::string>> rows);

    int RowCount() const { return _rowCount; }
    int Width() const { return _width; }

    /// The cell, or none outside the table.
    std::optional<std::string_view> Cell(int row, int column) const;

    /// The texts of a row's cells, column 0 first; empty for a row outside the table.
    std::vector<std::string> GetRowCells(int row) const;

    /// Refuses, naming `source` and the script, a table whose scripts would fail once shown: a command that the
    /// game does not run, or a script that never reaches its end command.
    void CheckScripts(std::string_view source) const;

    /// The first cell that is the end command, or -1.
    static int FindEndColumn(std::span<const std::string> cells);

    /// The bytes that the table holds on the heap, the whole capacity of each of its containers.
    std::size_t HeapBytes() const;

private:
    /// A cell that holds text: its column and where its text ends in `_cellText`; it begins where the one before ends.
    struct FilledCell {
        std::uint32_t column;
        std::uint32_t end;
    };

    /// The filled cells of a row, by column.
    std::span<const FilledCell> FilledCellsOf(int row) const;
    std::string_view TextOf(const FilledCell& cell) const;

    // A battle keeps the three tables for as long as the game runs. A script row has a cell for every frame and
    // nearly all of them are empty, so only the cells that hold text are kept, and their texts stand one after
    // another in one text.
    std::string _cellText;
    std::vector<FilledCell> _filledCells;   ///< Row by row, each row's by column.
    std::vector<std::uint32_t> _rowStarts;  ///< Where each row's filled cells begin, and one past the last row's.
    int _rowCount = 0;
    int _width = 0;
};

/// One command of a cell: a name and its argument text.
struct SceneCellCommand {
    std::string name;
    std::string argument;
};

/// Splits a cell into its commands, keeping empty ones. Text after a second ':' is not part of the argument.
std::vector<SceneCellCommand> SplitSceneCell(std::string_view cell);

}  // namespace ember
