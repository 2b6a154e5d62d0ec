#pragma once

#include <string>
#include <string_view>

namespace ember {

/// Counts and cuts UTF-8 text by character. A malformed sequence counts as one U+FFFD.
struct Utf8 {
    static int Length(std::string_view text);

    /// `count` characters from `start` on. Throws std::out_of_range when they are not all inside the text.
    static std::string Substring(std::string_view text, int start, int count);
    /// Everything from character `start` on. Throws std::out_of_range when that is beyond the end.
    static std::string Substring(std::string_view text, int start);
    /// The first `count` characters, or the whole text when it is shorter.
    static std::string_view Prefix(std::string_view text, int count);

    /// Throws std::out_of_range for an index outside the text.
    static char32_t CharAt(std::string_view text, int index);
    /// The character position of the first occurrence of `part`; -1 when there is none.
    static int IndexOf(std::string_view text, std::string_view part);

    /// Takes the first character off a text that is not empty.
    static char32_t Next(std::string_view& text);

    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& text, char32_t character);

    static std::u16string ToUtf16(std::string_view text);

    /// The text of a file as UTF-8. A byte-order mark is dropped, and selects UTF-16 or UTF-32 where it names one.
    static std::string FromFileText(std::string_view bytes);
};

}  // namespace ember
