/*
 * Converts between text and rows of fields. Parse replaces the whole table and recomputes its two
 * totals, while Format is static and refuses fields that Parse would cut apart.
 */
#include "storage/delimited_text_table.h"

#include <algorithm>

#include "core/util/data_error.h"
#include "core/util/parse.h"
#include "core/util/utf8.h"
#include "storage/byte_stream.h"

namespace ember {

void DelimitedTextTable::Parse(std::string_view text, char separator) {
    rows.clear();
    maxFields = 0;
    for (const std::string& line : SplitLines(Utf8::FromFileText(text))) {
        rows.push_back(Split(line, separator));
        maxFields = std::max(maxFields, static_cast<int>(rows.back().size()));
    }
    count = static_cast<int>(rows.size());
}

void DelimitedTextTable::Parse(ByteStream& stream, char separator) {
    // The temporary bytes live until this call is over, so a view of them stays valid while
    // parsing.
    Parse(AsText(stream.ReadToEnd()), separator);
}

std::string DelimitedTextTable::Format(const std::vector<Row>& rows, char separator) {
    const std::string reserved{separator, '\r', '\n'};
    std::string text;
    for (const Row& row : rows) {
        for (const std::string& field : row) {
            if (field.find_first_of(reserved) != std::string::npos) {
                throw DataError("\"" + field + "\" holds a line end or the table's separator '" + separator + "'");
            }
            // Compares addresses, not contents: in a row of two equal fields, the second still
            // gets its separator.
            if (&field != &row.front()) {
                text += separator;
            }
            text += field;
        }
        text += '\n';
    }
    return text;
}

}  // namespace ember
