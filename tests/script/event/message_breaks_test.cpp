// Every line that the shipped scripts show in a message window, laid out in both languages as the game lays it out:
// where the window's width breaks a line, the break falls where a reader expects one.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/utf8.h"
#include "script/event/event_script_engine.h"
#include "support/game_test.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

constexpr int kJapanese = 0;
constexpr int kEnglish = 1;
constexpr int kJapaneseColumn = 2;
constexpr int kEnglishColumn = 3;
/// A Japanese line that the window breaks leaves more than this on its last line: a word and its ending at least.
constexpr int kFewestOnALastLine = 3;

/// What a Japanese character is, for telling a break between two words from a break inside one.
enum class Glyph { Hiragana, Katakana, Kanji, Closing, Opening, Other };

Glyph Classify(char32_t c) {
    const std::u32string_view closing = U"、。，．・：；？！…）」』】〕〉》";
    const std::u32string_view opening = U"（「『【〔〈《";
    if (closing.find(c) != std::u32string_view::npos) {
        return Glyph::Closing;
    }
    if (opening.find(c) != std::u32string_view::npos) {
        return Glyph::Opening;
    }
    if (c >= U'\u3041' && c <= U'\u309F') {
        return Glyph::Hiragana;
    }
    if ((c >= U'\u30A0' && c <= U'\u30FF') || c == U'ー') {
        return Glyph::Katakana;
    }
    if ((c >= U'\u4E00' && c <= U'\u9FFF') || c == U'々') {
        return Glyph::Kanji;
    }
    return Glyph::Other;
}

/// Small kana, the long-vowel mark and the repeat mark belong to the character before them.
bool ClingsToWhatPrecedes(char32_t c) {
    return std::u32string_view(U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー々").find(c) !=
           std::u32string_view::npos;
}

/// A break the window made between `before` and `after` that cuts a word or tears a particle or an ending from it:
/// a kanji from the kana that follow it, kana from kana, a katakana word from what follows it.
bool CutsAJapaneseWord(char32_t before, char32_t after) {
    if (ClingsToWhatPrecedes(after)) {
        return true;
    }
    const Glyph a = Classify(before);
    const Glyph b = Classify(after);
    if (a == Glyph::Opening || b == Glyph::Closing) {
        return true;
    }
    const bool kanjiThenKana = a == Glyph::Kanji && b == Glyph::Hiragana;
    const bool kanaThenKana = a == Glyph::Hiragana && b == Glyph::Hiragana;
    const bool insideKatakana = a == Glyph::Katakana && (b == Glyph::Katakana || b == Glyph::Hiragana);
    const bool insideKanji = a == Glyph::Kanji && b == Glyph::Kanji;
    return kanjiThenKana || kanaThenKana || insideKatakana || insideKanji;
}

class ShippedMessageBreaks : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        TakeErrorCount();
        Engine().CreateMessageWindows();
    }

    static EventScriptEngine& Engine() { return GameMain::Events(); }

    /// The lines into which the game breaks one text at the width of the engine's windows.
    static std::vector<std::string> LayOut(std::string_view text) {
        MessageWindow& window = Engine().Window(0);
        window.Clear();
        window.wrapWidth = Engine()._textWidth;
        window.lineIndent = 0;
        Engine().AppendWrappedText(0, text);
        std::vector<std::string> lines;
        for (const MessageWindow::Line& line : window.lines) {
            if (!line.text.empty()) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    /// The rows of the script table that a message window shows; a section whose label row is a comment holds the
    /// rows of a title card or a roll, which are drawn without a window.
    static std::vector<int> WindowTextRows() {
        std::vector<int> rows;
        bool drawnWithoutWindow = false;
        for (int row = 0; row < Engine().RowCount(); ++row) {
            if (!Engine().Cell(row, 0).empty()) {
                drawnWithoutWindow = Engine().Cell(row, 1).starts_with(';');
            }
            const bool text = Engine().Cell(row, 1).empty() && !Engine().Cell(row, kEnglishColumn).empty();
            if (text && !drawnWithoutWindow) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    static std::string Shown(const std::vector<std::string>& lines) {
        return fmt::format("{}", fmt::join(lines, " / "));
    }
};

TEST_F(ShippedMessageBreaks, AnEnglishLineThatTheWindowBreaksLeavesNoWordAloneOnItsLastLine) {
    GameMain::SetLanguage(kEnglish);
    const std::vector<int> rows = WindowTextRows();
    ASSERT_GT(rows.size(), 100U) << "the shipped scripts' lines are found";
    int broken = 0;
    for (const int row : rows) {
        const std::vector<std::string> lines = LayOut(Engine().Cell(row, kEnglishColumn));
        if (lines.size() < 2) {
            continue;
        }
        ++broken;
        EXPECT_NE(lines.back().find(' '), std::string::npos)
            << "row " << row << " leaves one word alone: " << Shown(lines);
    }
    EXPECT_GT(broken, 0) << "some lines are long enough that the window breaks them";
}

/// A sentence that a script carries on to a new line by hand, with no stop or comma before the break, is broken so
/// only where it would not fit on one line of the window.
TEST_F(ShippedMessageBreaks, AnEnglishSentenceIsBrokenByHandOnlyWhereTheWindowHasNoRoomForIt) {
    GameMain::SetLanguage(kEnglish);
    constexpr std::string_view kPauses = ".,;:!?)\"'";
    int handBreaks = 0;
    for (int row = 0; row + 2 < Engine().RowCount(); ++row) {
        const std::string& line = Engine().Cell(row, kEnglishColumn);
        const std::string& next = Engine().Cell(row + 2, kEnglishColumn);
        const bool textRows = Engine().Cell(row, 1).empty() && Engine().Cell(row + 2, 1).empty();
        if (!textRows || Engine().Cell(row + 1, 1) != "SkipLineIfMessages" || line.empty() || next.empty() ||
            !Engine().Cell(row + 2, 0).empty()) {
            continue;
        }
        // A sentence goes on where the next line opens in lower case; the rows of a choice each open in capitals.
        const bool goesOn = std::islower(static_cast<unsigned char>(next.front())) != 0;
        if (kPauses.find(line.back()) != std::string_view::npos || !goesOn) {
            continue;
        }
        ++handBreaks;
        const std::vector<std::string> joined = LayOut(line + " " + next);
        EXPECT_GT(joined.size(), 1U) << "row " << row << " breaks a sentence that fits on one line: " << line << " / "
                                     << next;
    }
    EXPECT_GT(handBreaks, 0) << "the scripts break some sentences by hand";
}

TEST_F(ShippedMessageBreaks, AJapaneseLineThatTheWindowBreaksIsBrokenBetweenWordsAndLeavesNoScrapAlone) {
    GameMain::SetLanguage(kJapanese);
    int broken = 0;
    for (const int row : WindowTextRows()) {
        const std::vector<std::string> lines = LayOut(Engine().Cell(row, kJapaneseColumn));
        for (std::size_t k = 1; k < lines.size(); ++k) {
            ++broken;
            const std::string& before = lines[k - 1];
            const char32_t last = Utf8::CharAt(before, Utf8::Length(before) - 1);
            const char32_t first = Utf8::CharAt(lines[k], 0);
            EXPECT_FALSE(CutsAJapaneseWord(last, first)) << "row " << row << " breaks inside a word: " << Shown(lines);
        }
        if (lines.size() > 1) {
            EXPECT_GT(Utf8::Length(lines.back()), kFewestOnALastLine)
                << "row " << row << " leaves a scrap alone on its last line: " << Shown(lines);
        }
    }
    EXPECT_GT(broken, 0) << "some lines are long enough that the window breaks them";
}

TEST(JapaneseBreaks, ABreakIsJudgedByTheCharactersOnEitherSideOfIt) {
    struct Case {
        char32_t before;
        char32_t after;
        bool cuts;
    };
    const std::vector<Case> cases{
        {U'続', U'い', true},   // a verb torn from its ending
        {U'そ', U'ろ', true},   // inside a word of kana
        {U'え', U'を', true},   // a particle torn from its word
        {U'リ', U'ス', true},   // inside a katakana name
        {U'ス', U'は', true},   // a particle torn from a katakana name
        {U'海', U'霧', true},   // inside a word of two kanji
        {U'ャ', U'ー', true},   // the long-vowel mark opens no line
        {U'「', U'火', true},   // an opening bracket ends no line
        {U'火', U'。', true},   // nor does a full stop open one
        {U'、', U'薬', false},  // after a comma
        {U'で', U'傷', false},  // from a particle to the next word
        {U'を', U'リ', false},  // from a particle to a katakana word
        {U'。', U'「', false},  // between two sentences
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutsAJapaneseWord(c.before, c.after), c.cuts)
            << Utf8::Encode(std::u32string(1, c.before)) << " / " << Utf8::Encode(std::u32string(1, c.after));
    }
}

}  // namespace
}  // namespace ember
