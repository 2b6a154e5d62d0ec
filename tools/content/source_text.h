#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// A place in a source, for error messages. `file` is relative to content/; line 0 means the whole file, and
/// column 0 the whole line. Columns count characters from 1, as editors do.
struct Location {
    std::string file;
    int line = 0;
    int column = 0;
};

/// A mistake in the content. Its text begins with the file, line and column.
class ContentError : public std::runtime_error {
public:
    ContentError(const Location& where, std::string_view message);
};

struct SourceLine {
    std::string text;
    Location where;

    /// The line cut at white space. Double quotes hold a word with spaces together.
    std::vector<std::string> Words() const;
};

/// The lines of a plain text source, trimmed, without the empty ones and those that begin with '#'.
std::vector<SourceLine> SplitLines(std::string_view text, const std::string& file);

/// A decimal number, or a hexadecimal one after "0x". Anything else is a `ContentError`.
/// With `what`, the refusal names the column or property that held the text.
int ParseInt(std::string_view text, const Location& where, std::string_view what = {});
double ParseNumber(std::string_view text, const Location& where, std::string_view what = {});

/// "maps/village.json" gives "village".
std::string FileStem(std::string_view file);

/// "pictures/ui/frame.svg" under "pictures" gives "ui/frame".
std::string NameUnder(std::string_view folder, std::string_view file);

}  // namespace content
