// Game tables, from CSV files to constant C++ data.

#include "content/tables.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/builder.h"
#include "content/texts.h"
#include "core/util/parse.h"
#include "text/sources/text_spec.h"

namespace content {
namespace {

using schema::Field;
using schema::Table;
using schema::Value;

/// The Japanese and English texts of every message.
using MessageRows = std::map<std::pair<ember::MessageCategory, int>, CsvRow>;

// Writes special characters as three octal digits, so a double quote becomes \042. An octal escape
// ends after three digits, whereas a hexadecimal one would swallow a digit that follows it in the
// text. Escaping '?' keeps trigraphs from forming.
std::string StringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char letter : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as control
        // characters without this cast.
        const auto code = static_cast<unsigned char>(letter);
        const bool special = code < ' ' || letter == '"' || letter == '\\' || letter == '?';
        literal += special ? fmt::format("\\{:03o}", code) : std::string(1, letter);
    }
    return literal + '"';
}

/// Checks one cell, and gives the C++ that initialises its member.
class CellReader {
public:
    // Keeps references only, so the row and the field must outlive the reader.
    CellReader(Job& job, const CsvRow& row, const Field& field) : _job(job), _row(row), _field(field) {}

    std::string Read() const {
        const std::string& cell = _row.Text(_field.column);
        // A single value takes the cell whole, so a text with spaces needs no quotes here, while
        // the other shapes cut the cell into words.
        if (_field.shape == Field::Shape::Single) {
            return ReadElement(cell);
        }
        const std::vector<std::string> words = SourceLine{cell, _row.Where(_field.column)}.Words();
        const auto elements = _field.shape == Field::Shape::List ? ReadList(words) : ReadFlagSet(words);
        const std::string list = fmt::format("{}", fmt::join(elements, ", "));
        // For a whole row, ArrayDefinition already puts braces around the elements, so a second
        // pair is left out.
        return _field.member.empty() ? list : "{" + list + "}";
    }

private:
    [[noreturn]] void Refuse(std::string_view problem) const {
        throw ContentError(_row.Where(_field.column), fmt::format("{}: {}", _field.column, problem));
    }

    std::vector<std::string> ReadList(const std::vector<std::string>& words) const {
        // Too many values are refused even with padding; too few pass only with it.
        if (std::ssize(words) > _field.count || (std::ssize(words) < _field.count && !_field.padding)) {
            Refuse(fmt::format("{} values for {} places", words.size(), _field.count));
        }
        if (std::ssize(words) < _field.least) {
            Refuse(fmt::format("{} values, fewer than the {} needed", words.size(), _field.least));
        }
        std::vector<std::string> elements;
        elements.reserve(_field.count);
        for (const std::string& word : words) {
            elements.push_back(ReadElement(word));
        }
        // The padding number stands for each part of an element, so a pair padded with 0 becomes
        // "0, 0" before the pattern is applied. It skips ReadValue, so it is neither held to the
        // range nor recorded as a reference. Without padding the list is already full here, and
        // the resize adds nothing.
        const std::vector<std::string> padding(_field.parts.size(), std::to_string(_field.padding.value_or(0)));
        elements.resize(_field.count, Element(padding));
        return elements;
    }

    // Starts with every flag false and sets those that the words number: "0 3" with a count of 4
    // gives true, false, false, true. An empty cell leaves them all false, and a repeated number
    // changes nothing.
    std::vector<std::string> ReadFlagSet(const std::vector<std::string>& words) const {
        std::vector<std::string> flags(_field.count, "false");
        for (const std::string& word : words) {
            // ReadNumber checks the range first, so a wrong number is refused with its place in
            // the CSV instead of an exception from at().
            flags.at(ReadNumber(word, schema::Int(0, _field.count - 1))) = "true";
        }
        return flags;
    }

    std::string ReadElement(const std::string& text) const {
        // Split only when there are several parts, so that a lone text may itself hold a ':'.
        std::vector<std::string> parts = _field.parts.size() > 1 ? ember::Split(text, ':') : std::vector{text};
        if (parts.size() != _field.parts.size()) {
            Refuse(fmt::format("'{}' must have {} parts", text, _field.parts.size()));
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i] = ReadValue(parts[i], _field.parts[i]);
        }
        return Element(parts);
    }

    std::string Element(const std::vector<std::string>& parts) const {
        // With the default pattern "150:7" becomes the bare "150, 7"; a pattern such as "Pair({})"
        // makes it "Pair(150, 7)".
        return ember::ReplaceAll(_field.pattern, "{}", fmt::format("{}", fmt::join(parts, ", ")));
    }

    std::string ReadValue(const std::string& text, const Value& value) const {
        switch (value.type) {
            case Value::Type::Bool:
                // The cell must hold 0 or 1; the word "true" is refused as no number.
                return ReadNumber(text, value) != 0 ? "true" : "false";
            case Value::Type::Real:
                return ReadReal(text);
            case Value::Type::Text:
                return StringLiteral(text);
            case Value::Type::Keyword:
                return ReadKeyword(text, value.keywords);
            case Value::Type::Int:
                break;
        }
        return std::to_string(ReadNumber(text, value));
    }

    std::string ReadReal(const std::string& text) const {
        const double number = ParseNumber(text, _row.Where(_field.column), _field.column);
        // ParseNumber lets "inf" and "nan" through, and neither can be written as a C++ literal.
        if (!std::isfinite(number)) {
            Refuse(fmt::format("'{}' is not a finite number", text));
        }
        // The '#' keeps the decimal point in a whole number, so that 2 is not written as an
        // integer literal.
        return fmt::format("{:#}", number);
    }

    std::string ReadKeyword(const std::string& text, const std::vector<std::string>& keywords) const {
        const auto found = std::ranges::find(keywords, text);
        if (found == keywords.end()) {
            Refuse(fmt::format("'{}' is not one of {}", text, fmt::join(keywords, ", ")));
        }
        // The index in the list is the stored number: with the keywords "none" and "fire", "fire"
        // gives 1.
        return std::to_string(found - keywords.begin());
    }

    int ReadNumber(const std::string& text, const Value& value) const {
        const int number = ParseInt(text, _row.Where(_field.column), _field.column);
        // Returns before the reference is made, so a -1 for "none" does not ask for a row -1.
        if (std::ranges::count(value.exceptions, number) > 0) {
            return number;
        }
        if (number < value.least || number > value.most) {
            Refuse(fmt::format("{} does not lie between {} and {}", number, value.least, value.most));
        }
        if (!value.target.empty()) {
            // The row's name must be spelled as DefineRows spells it, in plain decimal. With an
            // offset of 1, a stored 8 refers to row "7", yet 8 is what goes into the C++.
            _job.Refer(value.target, std::to_string(number - value.offset), _row.Where(_field.column));
        }
        return number;
    }

    Job& _job;
    const CsvRow& _row;
    const Field& _field;
};

/// Rows are found by position, so a line that was lost or moved must not go unnoticed.
void CheckNumbering(const Table& table, const std::vector<CsvRow>& rows) {
    // The number of rows is the product of the lengths. Each length must be at least 1, because
    // the stride is divided by it below.
    int length = 1;
    for (const schema::Dimension& dimension : table.dimensions) {
        length *= dimension.length;
    }
    int stride = length;
    for (const schema::Dimension& dimension : table.dimensions) {
        stride /= dimension.length;
        // The numbers are compared before the row count, so a line lost in the middle is reported
        // where the count first breaks. A dimension without a column adds to the length only.
        for (int i = 0; i < std::min<int>(length, std::ssize(rows)) && !dimension.column.empty(); ++i) {
            // The last dimension counts fastest. With lengths 2 and 3 the strides are 3 and 1, so
            // row 4 must hold 4 / 3 % 2 = 1 and 4 / 1 % 3 = 1, each plus its `first`.
            const int expected = dimension.first + i / stride % dimension.length;
            if (rows[i].Int(dimension.column) != expected) {
                throw ContentError(rows[i].Where(dimension.column),
                                   fmt::format("{} must be {} here", dimension.column, expected));
            }
        }
    }
    if (std::ssize(rows) != length) {
        throw ContentError({table.file}, fmt::format("the table has {} rows and needs {}", rows.size(), length));
    }
}

void DefineRows(Job& job, const Table& table, const std::vector<CsvRow>& rows) {
    if (table.defines.empty() && table.messages.empty()) {
        return;
    }
    // A table that defines rows or has messages needs a key column or at least one dimension, or
    // at(0) throws.
    const std::string& keyColumn = table.keyColumn.empty() ? table.dimensions.at(0).column : table.keyColumn;
    std::set<int> keys;
    for (const CsvRow& row : rows) {
        const int key = row.Int(keyColumn);
        // In a grid the first dimension's number repeats: a 2 by 3 grid has the keys 0, 0, 0, 1,
        // 1, 1 and defines just 0 and 1, each at its first row.
        if (!keys.insert(key).second) {
            continue;
        }
        if (!table.defines.empty()) {
            job.Define(table.defines, std::to_string(key), row.where);
        }
        for (const ember::MessageCategory category : table.messages) {
            ReferToMessage(job, category, key + 1, row.where);
        }
    }
}

std::string ArrayDefinition(std::string_view variable, std::string_view type, const std::vector<std::string>& rows) {
    // decltype takes the array's type from the header's declaration, so the dimensions are not
    // repeated here. Doubled braces are fmt's way to write a single one.
    std::string text = fmt::format("constexpr decltype({0}) {0} = {{\n", variable);
    for (const std::string& row : rows) {
        text += fmt::format("    {}{{{}}},\n", type, row);
    }
    // C++ silently zero-fills an array that gets too few initialisers, so the size is compared
    // with the number of rows written. Comparing bytes also works for arrays of several
    // dimensions.
    return text + fmt::format("}};\nstatic_assert(sizeof({}) == {} * sizeof({}));\n\n", variable, rows.size(), type);
}

std::string WriteTable(Job& job, const Table& table) {
    const std::vector<CsvRow> rows = job.ReadCsv(table.file).rows;
    // Must come before the cells are written, because the generated array keeps no trace of the
    // numbering columns unless a field stores them.
    CheckNumbering(table, rows);
    DefineRows(job, table, rows);

    std::vector<std::string> initialisers;
    for (const CsvRow& row : rows) {
        std::vector<std::string> members;
        for (const Field& field : table.fields) {
            const std::string value = CellReader(job, row, field).Read();
            // Designated initialisers must follow the order in which the struct declares its
            // members, so the order of `fields` matters.
            members.push_back(field.member.empty() ? value : fmt::format(".{} = {}", field.member, value));
        }
        initialisers.push_back(fmt::format("{}", fmt::join(members, ", ")));
    }
    return ArrayDefinition(table.variable, table.rowType, initialisers);
}

MessageRows ReadMessageRows(Job& job) {
    MessageRows messages;
    for (const std::string& file : job.List("text/messages", ".csv")) {
        for (const CsvRow& row : job.ReadCsv(file).rows) {
            // If a category and id occur twice, the later row replaces the earlier one.
            messages[{ember::ParseCategoryName(row.Text("category")), row.Int("id")}] = row;
        }
    }
    return messages;
}

std::string WriteNameList(const schema::NameList& list, const MessageRows& messages) {
    std::vector<std::string> names;
    // Messages count from 1 and the array from 0, so element 0 holds message 1.
    for (int id = 1; id <= list.count; ++id) {
        const auto found = messages.find({list.category, id});
        if (found == messages.end()) {
            const std::string_view category = ember::CategoryName(list.category);
            // The message could stand in several files, so the place is the folder, with no line.
            throw ContentError({"text/messages"}, fmt::format("there is no message '{} {}'", category, id));
        }
        names.push_back(StringLiteral(ReadTranslation(found->second, list.language)));
    }
    return ArrayDefinition(list.variable, "std::string_view", names);
}

void WriteTableFile(Job& job, const schema::TableFile& file) {
    std::string text = "// Written by the content builder. Edit the CSV files under content/ instead.\n\n";
    for (const std::string& header : file.headers) {
        text += fmt::format("#include \"{}\"\n", header);
    }
    text += "\nnamespace ember {\n\n";
    for (const Table& table : file.tables) {
        text += WriteTable(job, table);
    }
    // The messages are read once for all the lists, and not at all for a file without lists.
    if (!file.nameLists.empty()) {
        const MessageRows messages = ReadMessageRows(job);
        for (const schema::NameList& list : file.nameLists) {
            text += WriteNameList(list, messages);
        }
    }
    // Written last, so an error in one of the tables or lists stops the job before this output.
    job.WriteGenerated(file.name, text + "}  // namespace ember\n");
}

}  // namespace

void PlanTableFile(Builder& builder, const schema::TableFile& file) {
    // The job holds its own copy of `file`, so the caller's description need not outlive this
    // call.
    builder.Add("tables/" + file.name, [file](Job& job) { WriteTableFile(job, file); });
}

}  // namespace content
