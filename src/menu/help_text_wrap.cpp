#include "menu/help_text_wrap.h"

#include <array>
#include <vector>

#include "core/util/utf8.h"

namespace ember::help_text {
namespace {

/// A writer asks for a break after a sentence with two spaces after its full stop or exclamation mark; the menus'
/// help boxes hold one line, so the shipped descriptions use none.
constexpr std::array<std::string_view, 2> kEnglishMarkers{".  ", "!  "};
constexpr std::string_view kWordSeparator = " ";
/// The writer's own break mark in Japanese, and a sentence end followed by an ideographic space, which asks for a
/// break after the sentence.
constexpr std::string_view kJapaneseBreakMark = "｜";
constexpr std::string_view kJapaneseSentenceEnd = "。　";
/// The characters after which a long Japanese line may be cut.
constexpr std::array<char32_t, 5> kJapaneseBreaks{U'、', U'。', U'・', U'！', U'？'};
/// Where a long line is cut when no break character comes early enough.
constexpr int kJapaneseFallbackCut = 19;
/// Two descriptions whose long lines are cut at their own places.
struct FixedCut {
    int skill;
    int cut;
};
constexpr std::array<FixedCut, 2> kFixedCuts{FixedCut{200, 18}, FixedCut{177, 19}};

/// A line break after the first character of the first `marker` in the text.
void BreakAfterFirstCharacter(std::string& text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return;
    }
    std::string_view rest(text);
    rest.remove_prefix(at);
    const std::size_t before = rest.size();
    Utf8::Next(rest);
    text.insert(at + (before - rest.size()), "\n");
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (!word.empty()) {
            words.emplace_back(word);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return words;
}

/// The number of characters that the first part of a long Japanese line keeps.
int JapaneseCut(const std::u32string& line, int skill) {
    for (const FixedCut& fixed : kFixedCuts) {
        if (fixed.skill == skill) {
            return fixed.cut;
        }
    }
    int last = -1;
    for (int at = 0; at < static_cast<int>(line.size()); ++at) {
        const bool isBreak =
            std::ranges::find(kJapaneseBreaks, line[static_cast<std::size_t>(at)]) != kJapaneseBreaks.end();
        if (!isBreak) {
            continue;
        }
        if (at + 1 > kJapaneseLength) {
            break;
        }
        last = at;
    }
    return last >= 0 ? last + 1 : kJapaneseFallbackCut;
}

}  // namespace

std::string WrapEnglish(std::string_view text, const std::function<float(std::string_view)>& measure) {
    std::string marked(text);
    for (const std::string_view marker : kEnglishMarkers) {
        BreakAfterFirstCharacter(marked, marker);
    }
    const std::vector<std::string> lines = SplitLines(marked);
    std::string wrapped = lines.front() + "\n";
    for (std::size_t index = 1; index < lines.size(); ++index) {
        std::string current;
        float width = 0;
        for (const std::string& word : SplitWords(lines[index])) {
            const std::string piece = word + std::string(kWordSeparator);
            const float pieceWidth = measure(piece);
            if (!current.empty() && width + pieceWidth > kEnglishWidth) {
                wrapped += current + "\n";
                current.clear();
                width = 0;
            }
            current += piece;
            width += pieceWidth;
        }
        if (!current.empty()) {
            wrapped += current + "\n";
        }
    }
    return wrapped;
}

std::string WrapJapanese(std::string_view text, int skill) {
    std::string marked;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(kJapaneseBreakMark, start);
        marked += text.substr(start, at == std::string_view::npos ? at : at - start);
        if (at == std::string_view::npos) {
            break;
        }
        marked += "\n";
        start = at + kJapaneseBreakMark.size();
    }
    BreakAfterFirstCharacter(marked, kJapaneseSentenceEnd);
    const std::vector<std::string> lines = SplitLines(marked);
    std::string wrapped = lines.front() + "\n";
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::u32string line = Utf8::Decode(lines[index]);
        if (static_cast<int>(line.size()) <= kJapaneseLength) {
            wrapped += lines[index] + "\n";
            continue;
        }
        const auto cut = static_cast<std::size_t>(JapaneseCut(line, skill));
        wrapped += Utf8::Encode(std::u32string_view(line).substr(0, cut)) + "\n";
        wrapped += Utf8::Encode(std::u32string_view(line).substr(cut)) + "\n";
    }
    return wrapped;
}

}  // namespace ember::help_text
