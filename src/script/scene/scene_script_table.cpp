// Reading and writing the tables of battle scene scripts.

#include "script/scene/scene_script_table.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/util/data_error.h"
#include "core/util/utf8.h"
#include "script/scene/built_scene_commands.h"
#include "script/scene/scene_command_names.h"

namespace ember {

namespace {

/// The lines of a text as the tables of delimited text split them: at "\r\n", "\r" or "\n", with no line after a
/// final line end.
template <typename EachLine>
void ForEachLine(std::string_view text, EachLine&& each) {
    // "a\r\n\r\nb" gives "a", an empty line and "b"; "a\n" gives "a" alone. An empty text gives no
    // line at all, which Parse then refuses.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        each(text.substr(0, end));
        text.remove_prefix(end);
        const std::size_t terminator = text.starts_with("\r\n") ? 2 : 1;
        // A last line without a line end leaves nothing to remove; the minimum keeps remove_prefix
        // within the text.
        text.remove_prefix(std::min(terminator, text.size()));
    }
}

// An empty line counts as one cell, and a final comma opens one more: "a,b," has three.
int CountCells(std::string_view line) {
    return static_cast<int>(std::ranges::count(line, SceneScriptTable::kCellSeparator)) + 1;
}

}  // namespace

// Packs the filled cells as it reads. The line "a,,b" appends "ab" to _cellText, records {0, 1}
// and {2, 2} as column and end, and adds 2 to _rowStarts. The empty cell in the middle leaves no
// trace except the gap between the columns.
SceneScriptTable SceneScriptTable::Parse(std::string_view text, std::string_view source) {
    const std::string lines = Utf8::FromFileText(text);
    SceneScriptTable table;
    // The leading 0 gives _rowStarts one entry more than there are rows, so that FilledCellsOf can
    // read a start and an end for the last row too.
    table._rowStarts.push_back(0);
    ForEachLine(lines, [&](std::string_view line) {
        const int cells = CountCells(line);
        // The first line sets the width for the whole table. With a width above 1, an empty line
        // between the others is therefore refused, as it has one cell.
        if (table._rowCount == 0) {
            table._width = cells;
        } else if (cells < table._width) {
            throw DataError(fmt::format("line {} of the scene scripts {} has {} cells, fewer than the {} of the first",
                                        table._rowCount + 1, source, cells, table._width));
        }
        for (int column = 0; column < table._width; ++column) {
            const std::size_t end = std::min(line.find(kCellSeparator), line.size());
            if (end != 0) {
                table._cellText.append(line.substr(0, end));
                table._filledCells.push_back(
                    {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(table._cellText.size())});
            }
            // Takes the separator away with the cell. After the last cell there is none, and the
            // minimum leaves the line empty.
            line.remove_prefix(std::min(end + 1, line.size()));
        }
        // Added for a row without filled cells too; the equal start and end then give an empty
        // span, and later rows keep their place.
        table._rowStarts.push_back(static_cast<std::uint32_t>(table._filledCells.size()));
        ++table._rowCount;
    });
    if (table._rowCount == 0) {
        throw DataError(fmt::format("the scene scripts {} are empty", source));
    }
    // Parsing is over and the table no longer grows, so the spare capacity is given back;
    // HeapBytes counts capacity, not size.
    table._cellText.shrink_to_fit();
    table._filledCells.shrink_to_fit();
    table._rowStarts.shrink_to_fit();
    return table;
}

std::string SceneScriptTable::Format(std::span<const std::vector<std::string>> rows) {
    std::string text;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row != 0) {
            text += '\n';
        }
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const std::string& cell = rows[row][column];
            // Parse knows no quoting, so a comma or line break inside a cell would come back as a
            // different table. It is refused here instead of being written.
            if (cell.find_first_of(",\n\r") != std::string::npos) {
                throw DataError(fmt::format("a scene script cell holds a comma or a line break: {}", cell));
            }
            if (column != 0) {
                text += kCellSeparator;
            }
            text += cell;
        }
    }
    return text;
}

// The row must lie in the table; the callers check that or loop within it. The entry after the
// row's own start is the end of its cells.
std::span<const SceneScriptTable::FilledCell> SceneScriptTable::FilledCellsOf(int row) const {
    const auto at = static_cast<std::size_t>(row);
    return std::span(_filledCells).subspan(_rowStarts[at], _rowStarts[at + 1] - _rowStarts[at]);
}

// The cell must be the element inside _filledCells and not a copy, because its start is read from
// the element before it in memory. The first cell of a row thus begins where the last filled cell
// of an earlier row ended.
std::string_view SceneScriptTable::TextOf(const FilledCell& cell) const {
    const std::uint32_t begin = &cell == _filledCells.data() ? 0 : (&cell - 1)->end;
    return std::string_view(_cellText).substr(begin, cell.end - begin);
}

// Tells three cases apart: none for a place outside the table, an empty text for an empty cell,
// and otherwise the cell's text. The view points into _cellText and must not outlive the table.
std::optional<std::string_view> SceneScriptTable::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= _width) {
        return std::nullopt;
    }
    const std::span<const FilledCell> cells = FilledCellsOf(row);
    // The binary search relies on Parse storing each row's cells by rising column. It finds the
    // first column not below the wanted one, so an empty cell lands on a later neighbour or the
    // end, and the column must be compared again.
    const auto found = std::ranges::lower_bound(cells, static_cast<std::uint32_t>(column), {}, &FilledCell::column);
    if (found == cells.end() || found->column != static_cast<std::uint32_t>(column)) {
        return std::string_view();
    }
    return TextOf(*found);
}

std::vector<std::string> SceneScriptTable::GetRowCells(int row) const {
    std::vector<std::string> cells;
    if (row < 0 || row >= RowCount()) {
        return cells;
    }
    // Makes every cell an empty string first; the loop then has to fill in only those that hold
    // text.
    cells.resize(static_cast<std::size_t>(_width));
    for (const FilledCell& cell : FilledCellsOf(row)) {
        cells[cell.column] = TextOf(cell);
    }
    return cells;
}

// Stops at the first problem, since refuse throws. The label in column 0 is not read as a command,
// and the heading rows are skipped.
void SceneScriptTable::CheckScripts(std::string_view source) const {
    const std::string_view end = SceneCommandText(SceneCommand::EndScript);
    for (int row = kHeadingRows; row < _rowCount; ++row) {
        const auto refuse = [&](std::string_view problem) {
            throw DataError(fmt::format("{}: script {} ({}): {}", source, row - kHeadingRows, *Cell(row, 0), problem));
        };
        bool ends = false;
        for (const FilledCell& cell : FilledCellsOf(row)) {
            if (cell.column == 0) {
                continue;
            }
            for (const SceneCellCommand& command : SplitSceneCell(TextOf(cell))) {
                // The end command counts wherever it stands in a cell, also beside other commands
                // or with an argument.
                ends = ends || command.name == end;
                if (const std::string problem = SceneCommandProblem(command.name); !problem.empty()) {
                    // Column 0 is the label, so column 1 is frame 0.
                    refuse(fmt::format("frame {}: {}", cell.column - 1, problem));
                }
            }
        }
        if (!ends) {
            refuse("it never reaches EndScript");
        }
    }
}

// Compares whole cells: a cell that holds the end command together with another command or an
// argument does not match.
int SceneScriptTable::FindEndColumn(std::span<const std::string> cells) {
    const std::string_view end = SceneCommandText(SceneCommand::EndScript);
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (cells[column] == end) {
            return static_cast<int>(column);
        }
    }
    return -1;
}

std::size_t SceneScriptTable::HeapBytes() const {
    // A string's own buffer holds its final zero as well.
    return _cellText.capacity() + 1 + _filledCells.capacity() * sizeof(FilledCell) +
           _rowStarts.capacity() * sizeof(std::uint32_t);
}

// "a:1/b" gives a with the argument "1", and b with the default argument. An empty cell still
// gives one command, with an empty name and the default argument.
std::vector<SceneCellCommand> SplitSceneCell(std::string_view cell) {
    std::vector<SceneCellCommand> commands;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = cell.find(SceneScriptTable::kCommandSeparator, start);
        const std::string_view item = cell.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t marker = item.find(SceneScriptTable::kArgumentMarker);
        if (marker == std::string_view::npos) {
            commands.push_back({std::string(item), std::string(kDefaultArgument)});
        } else {
            // A marker with nothing after it gives an empty argument, not the default one.
            const std::string_view rest = item.substr(marker + 1);
            commands.push_back({std::string(item.substr(0, marker)),
                                std::string(rest.substr(0, rest.find(SceneScriptTable::kArgumentMarker)))});
        }
        if (end == std::string_view::npos) {
            return commands;
        }
        start = end + 1;
    }
}

}  // namespace ember
