/*
 * Turns text into numbers and cuts it into pieces. The Try functions trim and then use ParseWhole,
 * while ParseDecimal and ParseHex send that same result through Require, which turns a missing
 * value into a DataError quoting the untrimmed text. Split and SplitLines return copies, but Trim
 * returns a view that lives only as long as its input.
 */
#include "core/util/parse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/util/data_error.h"

namespace ember {
namespace {

template <typename Number>
std::optional<int> ParseWhole(std::string_view digits, int base) {
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value, base);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with `ptr` on the
    // x; only the second test refuses it. An empty text already fails through `ec`.
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int Require(std::optional<int> value, std::string_view text, std::string_view kind) {
    if (!value) {
        throw DataError("\"" + std::string(text) + "\" is not a " + std::string(kind) + " number");
    }
    return *value;
}

}  // namespace

std::optional<int> TryParseDecimal(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus but no plus, so one plus is taken off here. "+-5" keeps its plus
    // and is refused instead of being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    return ParseWhole<std::int32_t>(text, 10);
}

std::optional<int> TryParseHex(std::string_view text) {
    // The unsigned type lets all 32 bits through and makes from_chars refuse a minus sign.
    return ParseWhole<std::uint32_t>(Trim(text), 16);
}

int ParseDecimal(std::string_view text) {
    return Require(TryParseDecimal(text), text, "decimal");
}

int ParseHex(std::string_view text) {
    return Require(TryParseHex(text), text, "hexadecimal");
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        fields.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // The rest after the last separator is a field even when it is empty, so an empty text gives
    // one empty field.
    fields.emplace_back(text);
    return fields;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        const std::size_t terminator = text.starts_with("\r\n") ? 2 : 1;
        // A last line without a terminator leaves nothing to remove, hence the limit. "a\r\n\nb"
        // gives "a", "" and "b".
        text.remove_prefix(std::min(terminator, text.size()));
    }
    return lines;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // find reports an empty `from` at 0 every time and nothing would be cut off, so the loop below
    // would not end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        // The search goes on behind the match and never looks at inserted text, so replacing "a"
        // by "aa" ends.
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

}  // namespace ember
