#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ember {

class ByteStream;

/// Text as rows of fields: one row a line, cut at every separator, with no quoting and no escapes.
struct DelimitedTextTable {
    using Row = std::vector<std::string>;

    /// An empty line gives a row of one empty field; a final line end gives no row.
    void Parse(std::string_view text, char separator);
    void Parse(ByteStream& stream, char separator);

    /// The text that Parse turns into these rows. A field with the separator or a line end in it is a DataError.
    static std::string Format(const std::vector<Row>& rows, char separator);

    std::vector<Row> rows;
    int count = 0;      ///< Of the rows.
    int maxFields = 0;  ///< Of the longest row.
};

}  // namespace ember
