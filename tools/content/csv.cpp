#include "content/csv.h"

#include <fmt/format.h>

#include <algorithm>

namespace content {
namespace {

class CsvScanner {
public:
    CsvScanner(std::string_view text, const std::string& file) : _rest(text), _where{file, 1} {
        Take("\xEF\xBB\xBF");  // The byte order mark that spreadsheets write.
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
            row.cells.push_back(Take("\"") ? ReadQuotedCell(row.where) : ReadPlainCell());
        } while (Take(","));
        if (!_rest.empty() && !TakeLineBreak()) {
            throw ContentError(_where, "a quoted cell must end at its closing quote");
        }
        return row;
    }

private:
    bool Take(std::string_view token) {
        const bool found = _rest.starts_with(token);
        _rest.remove_prefix(found ? token.size() : 0);
        return found;
    }

    bool TakeLineBreak() {
        const bool found = Take("\n") || Take("\r\n");
        _where.line += found ? 1 : 0;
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

int CsvRow::Int(std::string_view column) const {
    return ParseInt(Text(column), where, column);
}

double CsvRow::Number(std::string_view column) const {
    return ParseNumber(Text(column), where, column);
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
