// The game's plain text tables: the scripts' name tables, the command menus' tables and the preload list.

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "storage/delimited_text_table.h"
#include "storage/named_tables.h"
#include "storage/preload_list.h"
#include "storage/text_line_tables.h"

namespace content {
namespace {

using ember::DelimitedTextTable;
using ember::LineTableLayout;
using ember::NamedTableSet;
using ember::TextLineTables;
using Row = DelimitedTextTable::Row;

/// The cell, which must be fit for a table without quoting.
const std::string& PlainCell(const CsvRow& row, std::string_view column, char separator) {
    const std::string& cell = row.Text(column);
    if (cell.find_first_of(std::string{separator, '\r', '\n'}) != std::string::npos) {
        throw ContentError(row.where, fmt::format("'{}' must not hold a '{}' or a line break", column, separator));
    }
    return cell;
}

/// The rows of "<name>.csv" and of every CSV in the folder of that name.
std::vector<CsvRow> ReadRows(Job& job, const std::string& name) {
    std::vector<std::string> files = job.List(name, ".csv");
    if (job.Exists(name + ".csv")) {
        files.insert(files.begin(), name + ".csv");
    }
    std::vector<CsvRow> rows;
    for (const std::string& file : files) {
        const CsvTable table = job.ReadCsv(file);
        rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    }
    return rows;
}

/// The place that a row's "index" names. No two rows may name the same.
Row& Claim(Job& job, std::vector<Row>& rows, const CsvRow& source, const LineTableLayout& layout) {
    const int index = source.Int("index");
    if (index < 0 || index >= layout.rows) {
        throw ContentError(source.where, fmt::format("the index must be from 0 to {}", layout.rows - 1));
    }
    job.Define(fmt::format("row of {}", layout.resource), std::to_string(index), source.where);
    return rows[static_cast<std::size_t>(index)];
}

void WriteLineTable(Job& job, const LineTableLayout& layout, std::vector<Row> rows) {
    const std::string name(layout.resource);
    const std::array<Row, LineTableLayout::kHeaderLines> header{Row{name}, Row{std::to_string(rows.size())}};
    rows.insert(rows.begin(), header.begin(), header.end());
    const std::string text = DelimitedTextTable::Format(rows, layout.separator);
    job.WriteResource(engine::ResourceKind::Text, name, engine::AsBytes(text));
}

void BuildVariableNames(Job& job) {
    const LineTableLayout& layout = TextLineTables::kVariableLayout;
    std::vector<Row> rows;
    for (int index = 0; index < layout.rows; ++index) {
        rows.push_back({fmt::format("{}{:03}", TextLineTables::kUnnamedPrefix, index)});
    }
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        Claim(job, rows, source, layout) = {PlainCell(source, "name", layout.separator)};
        job.Define("variable", source.Text("name"), source.where);
    }
    WriteLineTable(job, layout, std::move(rows));
}

void BuildNamePairs(Job& job, const LineTableLayout& layout) {
    std::vector<Row> rows(static_cast<std::size_t>(layout.rows), Row{"", ""});
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        Claim(job, rows, source, layout) = {PlainCell(source, "japanese", layout.separator),
                                            PlainCell(source, "english", layout.separator)};
    }
    WriteLineTable(job, layout, std::move(rows));
}

void BuildConstants(Job& job) {
    constexpr int kLargestValue = 0xFFFF;
    const LineTableLayout& layout = TextLineTables::kCodeLayout;
    std::vector<Row> rows;
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        const int value = source.Int("value");
        if (value < 0 || value > kLargestValue || std::ssize(rows) == layout.rows) {
            throw ContentError(source.where, fmt::format("there is room for {} constants of 16 bits", layout.rows));
        }
        rows.push_back({fmt::format("${:02X}{:02X}", value & 0xFF, value >> 8), PlainCell(source, "name", ',')});
        job.Define("constant", source.Text("name"), source.where);
    }
    WriteLineTable(job, layout, std::move(rows));
}

/// A menu table's fields in the game's order: 'n' for a number and 't' for a text.
struct MenuTable {
    std::string_view name;
    std::string_view fields;
};

constexpr std::array<MenuTable, NamedTableSet::kTableNames.size()> kMenuTables{{
    {NamedTableSet::kPartyActions, "nnn"},
    {NamedTableSet::kPlans, "n"},
    {NamedTableSet::kFormations, "n"},
    {NamedTableSet::kPartyItems, "nttttn"},
    {NamedTableSet::kCategories, "nttnnn"},
    {NamedTableSet::kActions, "ntnntttt"},
}};

Row ReadMenuRow(const CsvRow& source, std::string_view fields) {
    if (source.cells.size() < fields.size()) {
        throw ContentError(source.where, fmt::format("this table needs {} columns", fields.size()));
    }
    Row row;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const std::string& column = source.columns->at(field);
        row.push_back(fields[field] == 'n' ? std::to_string(source.Int(column)) : PlainCell(source, column, ','));
    }
    return row;
}

void BuildMenuTable(Job& job, const MenuTable& table) {
    std::vector<Row> rows;
    for (const CsvRow& source : ReadRows(job, fmt::format("menu_tables/{}", table.name))) {
        rows.push_back(ReadMenuRow(source, table.fields));
    }
    job.WriteResource(engine::ResourceKind::Text, fmt::format("{}{}", NamedTableSet::kKeyPrefix, table.name),
                      engine::AsBytes(DelimitedTextTable::Format(rows, ',')));
}

void BuildPreloadList(Job& job) {
    namespace list = ember::PreloadList;
    std::vector<Row> rows;
    for (const std::string& file : job.List("preload", ".txt")) {
        for (const SourceLine& line : job.ReadLines(file)) {
            const bool isTexture = line.text.starts_with(list::kTextureMark);
            const std::string name = line.text.substr(isTexture ? 1 : 0);
            job.Refer(kinds::kStreamingFile, name, line.where);
            if (isTexture) {
                job.Define("preloaded texture", std::string(list::TextureKey(name)), line.where);
            }
            rows.push_back({line.text});
        }
    }
    job.WritePacked(std::string(list::kName), engine::AsBytes(DelimitedTextTable::Format(rows, ',')));
}

}  // namespace

void PlanTextTables(Builder& builder) {
    builder.Add(std::string(TextLineTables::kVariableLayout.resource), BuildVariableNames);
    builder.Add(std::string(TextLineTables::kCodeLayout.resource), BuildConstants);
    for (const LineTableLayout& layout :
         {TextLineTables::kCharacterLayout, TextLineTables::kMapLayout, TextLineTables::kItemLayout}) {
        builder.Add(std::string(layout.resource), [layout](Job& job) { BuildNamePairs(job, layout); });
    }
    for (const MenuTable& table : kMenuTables) {
        builder.Add(fmt::format("menu_tables/{}", table.name), [table](Job& job) { BuildMenuTable(job, table); });
    }
    builder.Add("preload", BuildPreloadList);
}

}  // namespace content
