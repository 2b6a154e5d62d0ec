// Reading and writing the tables of battle scene scripts.

#include "script/scene/scene_script_table.h"

#include <fmt/format.h>

#include "core/util/data_error.h"
#include "script/scene/scene_command_names.h"
#include "storage/delimited_text_table.h"

namespace ember {

SceneScriptTable SceneScriptTable::Parse(std::string_view text, std::string_view source) {
    DelimitedTextTable lines;
    lines.Parse(text, kCellSeparator);
    if (lines.rows.empty()) {
        throw DataError(fmt::format("the scene scripts {} are empty", source));
    }
    SceneScriptTable table;
    table._width = static_cast<int>(lines.rows.front().size());
    for (std::size_t row = 0; row < lines.rows.size(); ++row) {
        std::vector<std::string>& cells = lines.rows[row];
        if (static_cast<int>(cells.size()) < table._width) {
            throw DataError(fmt::format("line {} of the scene scripts {} has {} cells, fewer than the {} of the first",
                                        row + 1, source, cells.size(), table._width));
        }
        cells.resize(static_cast<std::size_t>(table._width));
        table._rows.push_back(std::move(cells));
    }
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

const std::string* SceneScriptTable::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= _width) {
        return nullptr;
    }
    return &_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::vector<std::string> SceneScriptTable::GetRowCells(int row) const {
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    return _rows[static_cast<std::size_t>(row)];
}

int SceneScriptTable::FindEndColumn(std::span<const std::string> cells) {
    const std::string_view end = SceneCommandText(SceneCommand::EndScript);
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (cells[column] == end) {
            return static_cast<int>(column);
        }
    }
    return -1;
}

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
