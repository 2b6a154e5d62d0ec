#include "content/csv.h"

#include <fmt/format.h>

#include <algorithm>

namespace content {
namespace {

class CsvScanner {
public:
    CsvScanner(std::string_view text, const std::string& file) : _rest(text), _where{file, 1} {
        Take("\xEF\xBB\xBF");  // The byte order mark that spreadsheets write.
        _lineStart = _rest.data();
    }

    /// Skips empty lines and comments; false at the end of the text.
    bool FindRow() {
        while (!_rest.empty()) {
            if (_rest.front() == '#') {
                _rest.remove_prefix(std::min(_rest.find('\n'), _rest.size()));
            } else if (!TakeLineBreak()) {
                return true;
            }
        }
        return false;
    }

    CsvRow ReadRow() {
        CsvRow row{.where = _where};
        do {
            row.starts.push_back(CellStart());
            row.starts.back().quoted = Take("\"");
            row.cells.push_back(row.starts.back().quoted ? ReadQuotedCell(row.where) : ReadPlainCell());
        } while (Take(","));
        if (!_rest.empty() && !TakeLineBreak()) {
            throw ContentError(_where, "a quoted cell must end at its closing quote");
        }
        return row;
    }

private:
    /// The place of what is read next: its line, and its column in characters.
    CsvRow::CellStart CellStart() const {
        const std::string_view before(_lineStart, static_cast<std::size_t>(_rest.data() - _lineStart));
        const auto isLead = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
        return {_where.line, static_cast<int>(std::ranges::count_if(before, isLead)) + 1};
    }

    bool Take(std::string_view token) {
        const bool found = _rest.starts_with(token);
        _rest.remove_prefix(found ? token.size() : 0);
        return found;
    }

    bool TakeLineBreak() {
        const bool found = Take("\n") || Take("\r\n");
        if (found) {
            ++_where.line;
            _lineStart = _rest.data();
        }
        return found;
    }

    std::string ReadPlainCell() {
        std::string cell(_rest.substr(0, _rest.find_first_of(",\r\n")));
        _rest.remove_prefix(cell.size());
        return cell;
    }

    std::string ReadQuotedCell(const Location& rowStart) {
        std::string cell;
        while (!_rest.empty()) {
            if (Take("\"\"")) {
                cell += '"';
            } else if (Take("\"")) {
                return cell;
            } else if (TakeLineBreak()) {
                cell += '\n';
            } else {
                cell += _rest.front();
                _rest.remove_prefix(1);
            }
        }
        throw ContentError(rowStart, "a quote is never closed");
    }

    std::string_view _rest;
    const char* _lineStart = nullptr;
    Location _where;
};

}  // namespace

bool CsvRow::Has(std::string_view column) const {
    return std::ranges::find(*columns, column) != columns->end();
}

const std::string& CsvRow::Text(std::string_view column) const {
    const auto found = std::ranges::find(*columns, column);
    if (found == columns->end()) {
        throw ContentError(where, fmt::format("the column '{}' is missing", column));
    }
    return cells[found - columns->begin()];
}

Location CsvRow::Where(std::string_view column) const {
    const auto found = std::ranges::find(*columns, column);
    const auto cell = static_cast<std::size_t>(found - columns->begin());
    if (found == columns->end() || cell >= starts.size()) {
        return where;
    }
    return {where.file, starts[cell].line, starts[cell].column};
}

Location CsvRow::WhereIn(std::string_view column, std::size_t offset) const {
    const Location start = Where(column);
    const auto found = std::ranges::find(*columns, column);
    const auto cell = static_cast<std::size_t>(found - columns->begin());
    if (found == columns->end() || cell >= starts.size()) {
        return start;
    }
    const std::string_view before = std::string_view(cells[cell]).substr(0, offset);
    const auto isLead = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    const std::size_t lineBreak = before.rfind('\n');
    if (lineBreak != std::string_view::npos) {
        const auto lines = static_cast<int>(std::ranges::count(before, '\n'));
        const std::string_view onLine = before.substr(lineBreak + 1);
        return {where.file, start.line + lines,
                static_cast<int>(std::ranges::count_if(onLine, isLead) + std::ranges::count(onLine, '"')) + 1};
    }
    // A quoted cell's text begins after its quote, and each quote in it is written twice.
    const int extra = starts[cell].quoted ? 1 + static_cast<int>(std::ranges::count(before, '"')) : 0;
    return {where.file, start.line, start.column + extra + static_cast<int>(std::ranges::count_if(before, isLead))};
}

int CsvRow::Int(std::string_view column) const {
    return ParseInt(Text(column), Where(column), column);
}

double CsvRow::Number(std::string_view column) const {
    return ParseNumber(Text(column), Where(column), column);
}

CsvTable ParseCsv(std::string_view text, const std::string& file) {
    CsvScanner scanner(text, file);
    if (!scanner.FindRow()) {
        throw ContentError({file}, "the header row is missing");
    }
    CsvTable table{.columns = scanner.ReadRow().cells};
    const auto columns = std::make_shared<const std::vector<std::string>>(table.columns);
    while (scanner.FindRow()) {
        CsvRow row = scanner.ReadRow();
        if (row.cells.size() != columns->size()) {
            throw ContentError(row.where, fmt::format("{} cells for {} columns", row.cells.size(), columns->size()));
        }
        row.columns = columns;
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace content
