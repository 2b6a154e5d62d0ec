#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

/// A 32-bit decimal integer, with an optional sign and white space around it. None for anything else.
std::optional<int> TryParseDecimal(std::string_view text);

/// Up to 32 bits of hexadecimal digits in either case, with no sign or prefix and optional white space around them.
/// "FFFFFFFF" is -1. None for anything else.
std::optional<int> TryParseHex(std::string_view text);

/// As the two above, but a malformed text is a DataError.
int ParseDecimal(std::string_view text);
int ParseHex(std::string_view text);

/// The text without the ASCII white space at both ends.
std::string_view Trim(std::string_view text);

/// Cuts at every separator: n separators give n + 1 fields, the empty ones included.
std::vector<std::string> Split(std::string_view text, char separator);

/// Cuts at LF, CR or CR LF. A final line end makes no empty last line.
std::vector<std::string> SplitLines(std::string_view text);

/// The text with every occurrence of `from` replaced, left to right. An empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace ember
