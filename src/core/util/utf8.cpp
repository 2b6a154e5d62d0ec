/*
 * Reads, cuts and converts UTF-8 by character rather than by byte. Next takes one character off
 * the front of a view, and the counting, cutting and decoding methods all step with it, so they
 * agree on how many characters a malformed text has. Positions are found by walking from the
 * start, so their cost grows with the text. Append is the writing side, and both put U+FFFD in
 * place of what is not valid. FromFileText picks the encoding of a file's bytes by their leading
 * mark.
 */
#include "core/util/utf8.h"

#include <utf8.h>
#include <array>

#include "core/util/checked.h"

namespace ember {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr std::size_t kLongestSequence = 4;

struct WideEncoding {
    std::string_view mark;
    bool bigEndian;
};

// A mark is as long as its encoding's unit. UTF-32 comes first because its little-endian mark begins like UTF-16's.
constexpr std::array<WideEncoding, 4> kWideEncodings{{
    {{"\xFF\xFE\0\0", 4}, false},
    {{"\0\0\xFE\xFF", 4}, true},
    {"\xFF\xFE", false},
    {"\xFE\xFF", true},
}};

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// Bytes at the end that do not fill a whole unit are dropped. The little-endian order reads each
// unit from its last byte: 41 00 becomes 0x0041.
std::u32string ReadUnits(std::string_view bytes, const WideEncoding& encoding) {
    const std::size_t width = encoding.mark.size();
    std::u32string units;
    for (; bytes.size() >= width; bytes.remove_prefix(width)) {
        char32_t unit = 0;
        for (std::size_t i = 0; i < width; ++i) {
            unit = (unit << 8U) | static_cast<unsigned char>(bytes[encoding.bigEndian ? i : width - 1 - i]);
        }
        units.push_back(unit);
    }
    return units;
}

// Works on UTF-16 and UTF-32 units alike. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
// = 0x1F600. A surrogate without its partner goes to Append as it is and becomes U+FFFD there.
std::string JoinSurrogates(std::u32string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        const char32_t next = i + 1 < units.size() ? units[i + 1] : 0;
        const bool isHigh = character >= kFirstHighSurrogate && character < kFirstLowSurrogate;
        if (isHigh && next >= kFirstLowSurrogate && next <= kLastSurrogate) {
            character = kFirstSupplementary + ((character - kFirstHighSurrogate) << 10U) + (next - kFirstLowSurrogate);
            ++i;
        }
        Utf8::Append(text, character);
    }
    return text;
}

}  // namespace

// The text must not be empty, because its first byte is read at once. At least one byte is removed
// per call, which is what ends the loops of the callers.
char32_t Utf8::Next(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80U) {
        text.remove_prefix(1);
        return lead;
    }
    std::size_t length = 1;
    while (length < text.size() && length < kLongestSequence && IsContinuation(text[length])) {
        ++length;
    }
    const char* position = text.data();
    const char* end = position + length;
    // Only a fault at the very start makes the first character malformed, and then the whole run
    // counts as one: E2 82 before an "A" gives a single U+FFFD, then the "A". A fault further on
    // belongs to the next call: C3 A9 80 gives U+00E9 first and U+FFFD after it.
    if (utf8::find_invalid(position, end) == position) {
        text.remove_prefix(length);
        return kReplacement;
    }
    const char32_t character = utf8::unchecked::next(position);
    text.remove_prefix(static_cast<std::size_t>(position - text.data()));
    return character;
}

int Utf8::Length(std::string_view text) {
    int length = 0;
    for (; !text.empty(); ++length) {
        Next(text);
    }
    return length;
}

std::string_view Utf8::Prefix(std::string_view text, int count) {
    std::string_view rest = text;
    for (int i = 0; i < count && !rest.empty(); ++i) {
        Next(rest);
    }
    return text.substr(0, text.size() - rest.size());
}

// `start` may equal the length, which leaves only an empty result. Comparing `count` with length -
// start avoids adding two ints that could overflow, and the sum for the error is made in 64 bits.
std::string Utf8::Substring(std::string_view text, int start, int count) {
    const int length = Length(text);
    if (start < 0 || start > length) {
        ThrowIndexError(start, length);
    }
    if (count < 0 || count > length - start) {
        ThrowIndexError(static_cast<std::int64_t>(start) + count, length);
    }
    text.remove_prefix(Prefix(text, start).size());
    return std::string(Prefix(text, count));
}

std::string Utf8::Substring(std::string_view text, int start) {
    // A `start` past the end makes this count negative, but `start` is checked first, so the error
    // names it.
    return Substring(text, start, Length(text) - start);
}

char32_t Utf8::CharAt(std::string_view text, int index) {
    // Prefix stops at the end of the text and takes nothing for a negative index, so this cut is
    // valid before the index is checked. The length is counted only for the error.
    std::string_view rest = text.substr(Prefix(text, index).size());
    if (index < 0 || rest.empty()) {
        ThrowIndexError(index, Length(text));
    }
    return Next(rest);
}

int Utf8::IndexOf(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    // find gives a byte offset; counting the characters before it turns that into a position that
    // Substring and CharAt accept.
    return at == std::string_view::npos ? -1 : Length(text.substr(0, at));
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        characters.push_back(Next(text));
    }
    return characters;
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string result;
    for (const char32_t character : text) {
        Append(result, character);
    }
    return result;
}

void Utf8::Append(std::string& text, char32_t character) {
    const bool isSurrogate = character >= kFirstHighSurrogate && character <= kLastSurrogate;
    const bool isValid = !isSurrogate && character <= kLastCharacter;
    utf8::unchecked::append(isValid ? character : kReplacement, std::back_inserter(text));
}

std::u16string Utf8::ToUtf16(std::string_view text) {
    // The unchecked conversion below does not validate its input, so malformed sequences are first
    // replaced by decoding and encoding again.
    const std::string valid = Encode(Decode(text));
    std::u16string units;
    utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    return units;
}

std::string Utf8::FromFileText(std::string_view bytes) {
    for (const WideEncoding& encoding : kWideEncodings) {
        if (bytes.starts_with(encoding.mark)) {
            return JoinSurrogates(ReadUnits(bytes.substr(encoding.mark.size()), encoding));
        }
    }
    constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
    if (bytes.starts_with(utf8Mark)) {
        bytes.remove_prefix(utf8Mark.size());
    }
    // Without a wide mark the bytes are returned as they are, malformed ones included; those
    // become U+FFFD only when Next reads them.
    return std::string(bytes);
}

}  // namespace ember
