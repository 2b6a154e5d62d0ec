// The game's plain text tables: the scripts' name tables, the command menus' tables, the preload list and the draw
// combinations prepared ahead.

#include <fmt/format.h>

#include <array>
#include <map>

#include "content/builder.h"
#include "content/formats.h"
#include "engine/graphics/renderer/draw_combination.h"
#include "engine/platform/errors.h"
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
    // A separator inside a cell would split it in two when the table is read, and a line break
    // would start a new row.
    if (cell.find_first_of(std::string{separator, '\r', '\n'}) != std::string::npos) {
        throw ContentError(row.where, fmt::format("'{}' must not hold a '{}' or a line break", column, separator));
    }
    return cell;
}

/// The rows of "<name>.csv" and of every CSV in the folder of that name.
std::vector<CsvRow> ReadRows(Job& job, const std::string& name) {
    std::vector<std::string> files = job.List(name, ".csv");
    if (job.Exists(name + ".csv")) {
        // The single file comes before those of the folder. This order shows in the output of
        // tables that have no index, such as the constants and the menu tables.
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
Row& Claim(Job& job, std::vector<Row>& rows, const CsvRow& source, const LineTableLayout& layout, int index) {
    // `rows` must already have layout.rows entries; this test then keeps the index inside it.
    if (index < 0 || index >= layout.rows) {
        throw ContentError(source.where, fmt::format("the index must be from 0 to {}", layout.rows - 1));
    }
    // The resource is part of the kind, so index 5 of one table does not collide with index 5 of
    // another.
    job.Define(fmt::format("row of {}", layout.resource), std::to_string(index), source.where);
    return rows[static_cast<std::size_t>(index)];
}

// Puts the table's name and its row count in front of the rows, then writes them as a text
// resource. The rows are taken by value because the header is inserted into them.
void WriteLineTable(Job& job, const LineTableLayout& layout, std::vector<Row> rows) {
    const std::string name(layout.resource);
    // The size is read before the header goes in, so three names give the count 3.
    const std::array<Row, LineTableLayout::kHeaderLines> header{Row{name}, Row{std::to_string(rows.size())}};
    // This shifts the rows, so their positions stop matching the indices; claims and fills must be
    // finished before.
    rows.insert(rows.begin(), header.begin(), header.end());
    const std::string text = DelimitedTextTable::Format(rows, layout.separator);
    job.WriteResource(engine::ResourceKind::Text, name, engine::AsBytes(text));
}

void BuildVariableNames(Job& job) {
    const LineTableLayout& layout = TextLineTables::kVariableLayout;
    std::vector<Row> rows;
    // Every index gets a placeholder name first, with the number padded to three digits, so 7 ends
    // in "007". Rows from the CSV files then replace theirs.
    for (int index = 0; index < layout.rows; ++index) {
        rows.push_back({fmt::format("{}{:03}", TextLineTables::kUnnamedPrefix, index)});
    }
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        Claim(job, rows, source, layout, source.Int("index")) = {PlainCell(source, "name", layout.separator)};
        // Only names from the sources are defined; a placeholder does not count as a known
        // variable.
        job.Define("variable", source.Text("name"), source.where);
    }
    WriteLineTable(job, layout, std::move(rows));
}

/// The rows that the names' own files give, by their index.
std::vector<Row> ReadNamePairs(Job& job, const LineTableLayout& layout) {
    // Each row starts with two empty cells and not as an empty row, because FillName reads row[0]
    // and row[1] of rows that no source has claimed.
    std::vector<Row> rows(static_cast<std::size_t>(layout.rows), Row{"", ""});
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        Claim(job, rows, source, layout, source.Int("index")) = {PlainCell(source, "japanese", layout.separator),
                                                                 PlainCell(source, "english", layout.separator)};
    }
    return rows;
}

void BuildNamePairs(Job& job, const LineTableLayout& layout) {
    WriteLineTable(job, layout, ReadNamePairs(job, layout));
}

/// The texts of one category of a message file, by their id; none when the file does not exist.
std::map<int, std::array<std::string, 2>> CategoryTexts(Job& job, const std::string& file, std::string_view category) {
    std::map<int, std::array<std::string, 2>> texts;
    if (!job.Exists(file)) {
        return texts;
    }
    for (const CsvRow& row : job.ReadCsv(file).rows) {
        if (row.Text("category") == category) {
            // The texts are checked here because FillName copies them into the rows unchecked. An
            // id that occurs twice in the category keeps its later texts.
            texts[row.Int("id")] = {PlainCell(row, "japanese", '|'), PlainCell(row, "english", '|')};
        }
    }
    return texts;
}

/// Fills a row that the names' own files left empty.
void FillName(std::vector<Row>& rows, int index, const std::array<std::string, 2>& texts) {
    // An index outside the table is passed over, where Claim would refuse it: these texts come
    // from files that serve other uses too.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return;
    }
    Row& row = rows[static_cast<std::size_t>(index)];
    // A row with a name in just one language counts as given and is left alone, so the two
    // languages never come from different sources.
    if (row[0].empty() && row[1].empty()) {
        row = {texts[0], texts[1]};
    }
}

/// Map n's name is the name of its place, so the scripts name maps as the field's signs do.
void BuildMapNames(Job& job) {
    const LineTableLayout& layout = TextLineTables::kMapLayout;
    std::vector<Row> rows = ReadNamePairs(job, layout);
    const auto places = CategoryTexts(job, "text/messages/places.csv", "place");
    const std::string maps = "maps/maps.csv";
    // Both files are optional. Without them the table holds just the names from its own files.
    if (!places.empty() && job.Exists(maps)) {
        for (const CsvRow& map : job.ReadCsv(maps).rows) {
            // The number in the "place" column is the message id itself, with no shift: a map 12
            // with place 5 gets text 5. Several maps may share a place, and a map whose place has
            // no text keeps its row as it is.
            if (const auto place = places.find(map.Int("place")); place != places.end()) {
                FillName(rows, map.Int("id"), place->second);
            }
        }
    }
    WriteLineTable(job, layout, std::move(rows));
}

/// Item n's name is the name that the menus give it, whose text id is n + 1.
void BuildItemNames(Job& job) {
    const LineTableLayout& layout = TextLineTables::kItemLayout;
    std::vector<Row> rows = ReadNamePairs(job, layout);
    for (const auto& [id, texts] : CategoryTexts(job, "text/messages/items.csv", "item")) {
        // Text 1 names item 0. A text with id 0 would give index -1, which FillName ignores.
        FillName(rows, id - 1, texts);
    }
    WriteLineTable(job, layout, std::move(rows));
}

void BuildConstants(Job& job) {
    constexpr int kLargestValue = 0xFFFF;
    const LineTableLayout& layout = TextLineTables::kCodeLayout;
    // Holds just the constants found, in reading order. Unlike the name tables it is not filled up
    // to layout.rows, so the count in the header may be smaller.
    std::vector<Row> rows;
    for (const CsvRow& source : ReadRows(job, std::string(layout.resource))) {
        const int value = source.Int("value");
        // The room is tested before the row is added, so exactly layout.rows constants still fit.
        if (value < 0 || value > kLargestValue || std::ssize(rows) == layout.rows) {
            throw ContentError(source.where, fmt::format("there is room for {} constants of 16 bits", layout.rows));
        }
        // The low byte comes first: 300 is 0x012C and is written as "$2C01".
        rows.push_back({fmt::format("${:02X}{:02X}", value & 0xFF, value >> 8), PlainCell(source, "name", ',')});
        job.Define("constant", source.Text("name"), source.where);
    }
    WriteLineTable(job, layout, std::move(rows));
}

/// A menu table's fields in the game's order: 'n' for a number and 't' for a text.
struct MenuTable {
    // Serves both as the CSV's name under menu_tables/ and as the end of the resource's key.
    std::string_view name;
    // One letter for each column, so its length is also the number of columns that the CSV needs.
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

// Matches columns to fields by position, so the headings in the CSV may have names of their own
// but must keep the order. Columns beyond the last field are ignored.
Row ReadMenuRow(const CsvRow& source, std::string_view fields) {
    if (source.cells.size() < fields.size()) {
        throw ContentError(source.where, fmt::format("this table needs {} columns", fields.size()));
    }
    Row row;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // The heading is looked up because the cell readers take a column by name.
        const std::string& column = source.columns->at(field);
        // A number is parsed and written anew, so a cell that is not a number stops the build.
        row.push_back(fields[field] == 'n' ? std::to_string(source.Int(column)) : PlainCell(source, column, ','));
    }
    return row;
}

void BuildMenuTable(Job& job, const MenuTable& table) {
    std::vector<Row> rows;
    for (const CsvRow& source : ReadRows(job, fmt::format("menu_tables/{}", table.name))) {
        rows.push_back(ReadMenuRow(source, table.fields));
    }
    // These tables get no header lines; the rows are written as they were read.
    job.WriteResource(engine::ResourceKind::Text, fmt::format("{}{}", NamedTableSet::kKeyPrefix, table.name),
                      engine::AsBytes(DelimitedTextTable::Format(rows, ',')));
}

void BuildPreloadList(Job& job) {
    namespace list = ember::PreloadList;
    std::vector<Row> rows;
    for (const std::string& file : job.List("preload", ".txt")) {
        for (const SourceLine& line : job.ReadLines(file)) {
            const bool isTexture = line.text.starts_with(list::kTextureMark);
            // The mark is one character long. It is removed for the checks below, but the row
            // written to the list keeps it, so the reader can still tell textures from other
            // files.
            const std::string name = line.text.substr(isTexture ? 1 : 0);
            // Makes the build check that the listed file is one it knows.
            job.Refer(kinds::kStreamingFile, name, line.where);
            if (isTexture) {
                // Textures are defined by their key and not by the file name, so two files that
                // give the same key collide here.
                job.Define("preloaded texture", std::string(list::TextureKey(name)), line.where);
            }
            rows.push_back({line.text});
        }
    }
    job.WritePacked(std::string(list::kName), engine::AsBytes(DelimitedTextTable::Format(rows, ',')));
}

/// Every line is checked as the game reads it, so that a broken one stops the build instead of the start.
void BuildDrawCombinations(Job& job) {
    std::string list;
    for (const std::string& file : job.List("preload", ".list")) {
        for (const SourceLine& line : job.ReadLines(file)) {
            try {
                // The result is dropped: only the exception matters, and the line itself goes into
                // the output unchanged.
                engine::ParseDrawCombination(line.text);
            } catch (const engine::DataError& error) {
                // Thrown again as a ContentError so that the message carries the file and line of
                // the source.
                throw ContentError(line.where, error.what());
            }
            list += line.text + "\n";
        }
    }
    job.WritePacked(std::string(ember::PreloadList::kDrawCombinationsName), engine::AsBytes(list));
}

}  // namespace

// Only registers the jobs; the reading and writing happen when the builder runs them. Functions
// that need nothing but the Job are passed as they are, and those with a further argument are
// wrapped in a lambda.
void PlanTextTables(Builder& builder) {
    builder.Add(std::string(TextLineTables::kVariableLayout.resource), BuildVariableNames);
    builder.Add(std::string(TextLineTables::kCodeLayout.resource), BuildConstants);
    const LineTableLayout& characters = TextLineTables::kCharacterLayout;
    // Captures a copy of the layout, so the job does not depend on this local reference.
    builder.Add(std::string(characters.resource), [characters](Job& job) { BuildNamePairs(job, characters); });
    builder.Add(std::string(TextLineTables::kMapLayout.resource), BuildMapNames);
    builder.Add(std::string(TextLineTables::kItemLayout.resource), BuildItemNames);
    for (const MenuTable& table : kMenuTables) {
        // Each menu table is a job of its own, named like its source folder, and holds a copy of
        // its entry.
        builder.Add(fmt::format("menu_tables/{}", table.name), [table](Job& job) { BuildMenuTable(job, table); });
    }
    builder.Add("preload", BuildPreloadList);
    builder.Add("draw_combinations", BuildDrawCombinations);
}

}  // namespace content
