/*
 * Cuts plain text sources into lines and words that remember their place, and turns words into
 * numbers. SplitLines gives each kept line its file and number, Words cuts that line, and ParseInt
 * and ParseNumber take a word together with its Location. When they refuse a word, they throw a
 * ContentError whose text Describe builds from that Location, so a caller must pass the place
 * along with the text.
 */
#include "content/source_text.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>

namespace content {
namespace {

std::string Describe(const Location& where, std::string_view message) {
    // The line is tested before the column, so a column given without a line is not shown.
    if (where.line == 0) {
        return fmt::format("content/{}: {}", where.file, message);
    }
    if (where.column == 0) {
        return fmt::format("content/{}:{}: {}", where.file, where.line, message);
    }
    return fmt::format("content/{}:{}:{}: {}", where.file, where.line, where.column, message);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of gives the index of the last kept character, hence the + 1: for " ab\r"
    // first is 1, the last is 2 and the length is 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// The number that the whole of `text` spells, in the given base.
template <typename Number, typename... Base>
std::optional<Number> Parse(std::string_view text, Base... base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    // from_chars stops at the first character that does not fit, so "12x" succeeds with `end`
    // short of the text. Empty text, a leading space or a leading '+' is refused too.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

[[noreturn]] void RefuseNumber(std::string_view text, const Location& where, std::string_view what) {
    const std::string owner = what.empty() ? std::string() : fmt::format("{}: ", what);
    throw ContentError(where, fmt::format("{}'{}' is not a number that fits here", owner, text));
}

}  // namespace

ContentError::ContentError(const Location& where, std::string_view message)
    : std::runtime_error(Describe(where, message)) {}

std::vector<std::string> SourceLine::Words() const {
    std::vector<std::string> words;
    std::istringstream stream(text);
    // std::quoted reads an unquoted word as >> does, and "" as an empty word, which keeps its
    // place in the list.
    for (std::string word; stream >> std::quoted(word);) {
        words.push_back(word);
    }
    return words;
}

std::vector<SourceLine> SplitLines(std::string_view text, const std::string& file) {
    std::vector<SourceLine> lines;
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        if (!line.empty() && line.front() != '#') {
            lines.push_back({std::string(line), {file, number}});
        }
        // A last line without '\n' has `end` at the size, and remove_prefix must not go beyond
        // that.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

int ParseInt(std::string_view text, const Location& where, std::string_view what) {
    if (text.starts_with("0x")) {
        // Read as unsigned so that full bit patterns pass: "0xFFFFFFFF" gives -1, which Parse<int>
        // would refuse as too large.
        const std::optional<unsigned> hex = Parse<unsigned>(text.substr(2), 16);
        if (!hex) {
            RefuseNumber(text, where, what);
        }
        return static_cast<int>(*hex);
    }
    const std::optional<int> value = Parse<int>(text);
    if (!value) {
        RefuseNumber(text, where, what);
    }
    return *value;
}

double ParseNumber(std::string_view text, const Location& where, std::string_view what) {
    // from_chars also accepts "inf" and "nan", so a caller that needs a finite number must test
    // for it.
    const std::optional<double> value = Parse<double>(text);
    if (!value) {
        RefuseNumber(text, where, what);
    }
    return *value;
}

std::string FileStem(std::string_view file) {
    return std::filesystem::path(file).stem();
}

std::string NameUnder(std::string_view folder, std::string_view file) {
    return std::filesystem::path(file).lexically_relative(folder).replace_extension();
}

}  // namespace content
