#pragma once

#include <functional>
#include <string>
#include <string_view>

/// How a skill's description is broken into lines for the menus' help line. The first line always stands as it is
/// written; the lines after it are broken by width in English and by characters in Japanese. Every line, the last
/// one too, ends with a line break.
namespace ember::help_text {

/// The widest line of English words, in pixels.
constexpr float kEnglishWidth = 620;
/// The longest Japanese line that stands unbroken, in characters.
constexpr int kJapaneseLength = 25;

/// English: a break after the first sentence followed by two spaces, then the words of every further line filled into
/// lines no wider than `kEnglishWidth` as `measure` gives widths.
std::string WrapEnglish(std::string_view text, const std::function<float(std::string_view)>& measure);
/// Japanese: the writer's break marks become breaks, a break follows the first sentence followed by an ideographic
/// space, and a further line longer than `kJapaneseLength` is cut once; `skill` picks the two descriptions cut at
/// fixed places.
std::string WrapJapanese(std::string_view text, int skill);

}  // namespace ember::help_text
