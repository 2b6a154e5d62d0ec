/*
 * Splits a source line into words and hands them out from left to right, converting each to the
 * type the caller asks for. A single position moves forward through the words, and once a word is
 * taken there is no way back. Each failure throws with the location of the line.
 */
#include "content/render/word_reader.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace content {

WordReader::WordReader(const SourceLine& line) : _words(line.Words()), _where(line.where) {
    // Cuts at the first word that starts with '#', so a colour must be written without one.
    _words.erase(std::ranges::find_if(_words, [](const std::string& word) { return word.starts_with('#'); }),
                 _words.end());
}

bool WordReader::NextIsNumber() const {
    // Looks at the first character only; the word may still fail to parse as a number.
    return !AtEnd() && _words[_next].find_first_of("-.0123456789") == 0;
}

bool WordReader::Accept(std::string_view word) {
    if (AtEnd() || _words[_next] != word) {
        return false;
    }
    ++_next;
    return true;
}

std::string WordReader::Word() {
    if (AtEnd()) {
        Fail("the line ends too early");
    }
    return _words[_next++];
}

int WordReader::Int(int low, int high) {
    const int value = ParseInt(Word(), _where);
    if (value < low || value > high) {
        Fail(fmt::format("{} is not between {} and {}", value, low, high));
    }
    return value;
}

float WordReader::Number() {
    return static_cast<float>(ParseNumber(Word(), _where));
}

Pixel WordReader::Color() {
    return ParseColor(Word(), _where);
}

void WordReader::ExpectEnd() const {
    if (!AtEnd()) {
        Fail(fmt::format("'{}' means nothing here", _words[_next]));
    }
}

void WordReader::Fail(std::string_view message) const {
    throw ContentError(_where, message);
}

Pixel ParseColor(std::string_view text, const Location& where) {
    const bool hexadecimal = std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hexadecimal || (text.size() != 6 && text.size() != 8)) {
        throw ContentError(where, fmt::format("'{}' is not a colour like 3a5fa0", text));
    }
    // Supplies a full alpha when only six digits are given: "3a5fa0" becomes 58, 95, 160, 255.
    // After eight digits the extra pair is never read.
    const std::string digits = std::string(text) + "ff";
    const auto channel = [&](std::size_t index) {
        return static_cast<std::uint8_t>(std::stoi(digits.substr(2 * index, 2), nullptr, 16));
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace content
