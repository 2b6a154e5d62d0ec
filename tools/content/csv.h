#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/source_text.h"

namespace content {

struct CsvRow {
    /// Where a cell begins in the file, at its first character or its opening quote.
    struct CellStart {
        int line = 0;
        int column = 0;
        bool quoted = false;
    };

    std::vector<std::string> cells;
    Location where;
    std::shared_ptr<const std::vector<std::string>> columns;
    std::vector<CellStart> starts;  ///< One for each cell.

    bool Has(std::string_view column) const;
    /// Where the cell under a named column begins, for a mistake in it; the row's line if there is no such column.
    Location Where(std::string_view column) const;
    /// Where the character `offset` of the cell under a named column stands, for a mistake in one value of a list.
    Location WhereIn(std::string_view column, std::size_t offset) const;

    /// The cell under a named column. A missing column or a malformed number is a `ContentError`.
    const std::string& Text(std::string_view column) const;
    int Int(std::string_view column) const;
    double Number(std::string_view column) const;
};

struct CsvTable {
    std::vector<std::string> columns;
    std::vector<CsvRow> rows;
};

/// Reads CSV with a header row. Quoted cells may hold commas, doubled quotes and line breaks. Empty lines and those
/// that begin with '#' are skipped; every other row must have a cell for each column.
CsvTable ParseCsv(std::string_view text, const std::string& file);

}  // namespace content
