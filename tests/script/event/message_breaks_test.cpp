// Every line that the shipped scripts show in a message window, laid out in both languages as the game lays it out:
// where the window's width breaks a line, the break falls where a reader expects one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/utf8.h"
#include "script/event/event_keywords.h"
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

/// The lines over which the window shows one row of a script: the first opens with what already stood on the window's
/// row before it, a name or a value that a command put there.
struct ShownRow {
    int row = 0;
    std::vector<std::string> lines;
};

/// The commands that place, clear or fill a message window; the walk through the scripts runs them as the game does.
constexpr std::array<std::string_view, 23> kWindowCommands{
    "ClearWindows",         "ClearWindow",        "Speaker",
    "SwapWindow",           "ClearActiveWindow",  "NextWindowLine",
    "WindowOptions",        "WindowPlacement1",   "WindowPlacement2",
    "WindowPlacement3",     "HoldWindow",         "SkipLineIfMessages",
    "VariableMessage",      "ValueMessage",       "NumberMessage",
    "NameMessage",          "NameMessage2",       "VariableNameMessage",
    "CharacterNameMessage", "ScaledValueMessage", "ScaledValueMessage4",
    "ScaledValueMessage8",  "WorkValueMessage"};

/// A choice ends its list: the lines after it stand at the window's left again.
constexpr std::array<std::string_view, 4> kChoiceCommands{"WaitChoiceJump", "WaitChoiceCall", "ChoiceJump",
                                                          "ChoiceCall"};

std::string Keyword(std::string_view command) {
    return std::string(command.substr(0, command.find_first_of(" ;")));
}

std::string Lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Without its spaces: a break in English drops the space that it falls on, and nothing else.
std::string Unspaced(std::string_view text) {
    std::string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](char c) { return c != ' '; });
    return kept;
}

class ShippedMessageBreaks : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        TakeErrorCount();
        Engine().CreateMessageWindows();
    }

    static EventScriptEngine& Engine() { return GameMain::Events(); }

    /// The lines into which the game breaks one text at the width of the engine's windows, in an empty window.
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

    /// Runs one row through the engine, as a frame of the game would, until the row is done: a text is typed out
    /// in full before the script goes on.
    static void RunRow(const std::string& command, const std::string& text) {
        EventScriptEngine& engine = Engine();
        for (int pass = 0; pass < 4; ++pass) {
            engine._lineDone = 1;
            engine.ExecuteLine(command, text);
            if (engine._lineDone != 0) {
                return;
            }
            engine.RevealAllWindowText();
        }
        ADD_FAILURE() << "the row never finishes: " << command << " " << text;
    }

    /// The sections whose rows a title card reads, drawn without a window.
    static std::set<std::string> CardSections() {
        std::set<std::string> names;
        for (int row = 0; row < Engine().RowCount(); ++row) {
            const std::string& command = Engine().Cell(row, 1);
            if (Keyword(command) == "CallIfScript") {
                const std::string rest = command.substr(std::min(command.size(), command.find(' ') + 1));
                names.insert(Lowered(Keyword(rest)));
            }
        }
        return names;
    }

    /// Every row of the script table that a message window shows, laid out by the engine itself: section by section,
    /// in row order, the window commands run as the game runs them, so that each text is broken on the width, the
    /// indent and after the text already on its row that the running window gives it. Conditions and jumps are not
    /// followed; a section starts with both windows closed.
    static std::vector<ShownRow> LayOutScripts(int column) {
        EventScriptEngine& engine = Engine();
        const std::set<std::string> cards = CardSections();
        std::vector<ShownRow> shown;
        bool card = false;
        for (int row = 0; row < engine.RowCount(); ++row) {
            const std::string& label = engine.Cell(row, 0);
            if (!label.empty()) {
                engine.ResetMessageWindows();
                engine._inputState = EventScriptEngine::InputState::None;
                card = cards.contains(Lowered(label));
            }
            const std::string& command = engine.Cell(row, 1);
            const std::string& text = engine.Cell(row, column);
            const std::string keyword = Keyword(command);
            if (card) {
                continue;
            }
            if (std::ranges::find(kWindowCommands, keyword) != kWindowCommands.end()) {
                RunRow(command, {});
                continue;
            }
            if (std::ranges::find(kChoiceCommands, keyword) != kChoiceCommands.end()) {
                engine.Window(engine._activeWindow).lineIndent = 0;
                continue;
            }
            if (!command.empty() || text.empty() || text.front() == EventSyntax::kComment ||
                text.front() == EventSyntax::kTextCommand) {
                continue;
            }
            MessageWindow& window = engine.Window(engine._activeWindow);
            const std::string whole = (window.IsIdle() ? std::string() : window.lines[window.lineIndex].text) + text;
            RunRow({}, text);
            shown.push_back({row, RowLines(window, whole)});
        }
        engine.ResetMessageWindows();
        return shown;
    }

    /// The window's lines, back from the one being written, that hold `whole`.
    static std::vector<std::string> RowLines(const MessageWindow& window, std::string_view whole) {
        std::vector<std::string> lines;
        std::size_t held = 0;
        const std::size_t wanted = Unspaced(whole).size();
        for (int index = window.lineIndex; index >= 0 && held < wanted; --index) {
            const std::string& line = window.lines[static_cast<std::size_t>(index)].text;
            lines.insert(lines.begin(), line);
            held += Unspaced(line).size();
        }
        return lines;
    }

    /// Where a laid-out English row leaves a word alone on its last line.
    static std::vector<std::string> EnglishFaults(const std::vector<ShownRow>& rows) {
        std::vector<std::string> faults;
        for (const ShownRow& shown : rows) {
            if (shown.lines.size() > 1 && shown.lines.back().find(' ') == std::string::npos) {
                faults.push_back(fmt::format("row {} leaves one word alone: {}", shown.row, Shown(shown.lines)));
            }
        }
        return faults;
    }

    /// Where a laid-out Japanese row is broken inside a word, or leaves a scrap alone on its last line.
    static std::vector<std::string> JapaneseFaults(const std::vector<ShownRow>& rows) {
        std::vector<std::string> faults;
        for (const ShownRow& shown : rows) {
            const std::vector<std::string>& lines = shown.lines;
            for (std::size_t k = 1; k < lines.size(); ++k) {
                const std::string& before = lines[k - 1];
                if (before.empty() || lines[k].empty()) {
                    continue;
                }
                const char32_t last = Utf8::CharAt(before, Utf8::Length(before) - 1);
                const char32_t first = Utf8::CharAt(lines[k], 0);
                if (CutsAJapaneseWord(last, first)) {
                    faults.push_back(fmt::format("row {} breaks inside a word: {}", shown.row, Shown(lines)));
                }
            }
            if (lines.size() > 1 && Utf8::Length(lines.back()) <= kFewestOnALastLine) {
                faults.push_back(
                    fmt::format("row {} leaves a scrap alone on its last line: {}", shown.row, Shown(lines)));
            }
        }
        return faults;
    }

    static std::string Shown(const std::vector<std::string>& lines) {
        return fmt::format("{}", fmt::join(lines, " / "));
    }
};

TEST_F(ShippedMessageBreaks, AnEnglishLineThatTheWindowBreaksLeavesNoWordAloneOnItsLastLine) {
    GameMain::SetLanguage(kEnglish);
    const std::vector<ShownRow> rows = LayOutScripts(kEnglishColumn);
    ASSERT_GT(rows.size(), 100U) << "the shipped scripts' lines are found";
    EXPECT_GT(std::ranges::count_if(rows, [](const ShownRow& shown) { return shown.lines.size() > 1; }), 0)
        << "some lines are long enough that the window breaks them";
    const std::vector<std::string> faults = EnglishFaults(rows);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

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
    const std::vector<ShownRow> rows = LayOutScripts(kJapaneseColumn);
    ASSERT_GT(rows.size(), 100U) << "the shipped scripts' lines are found";
    EXPECT_GT(std::ranges::count_if(rows, [](const ShownRow& shown) { return shown.lines.size() > 1; }), 0)
        << "some lines are long enough that the window breaks them";
    const std::vector<std::string> faults = JapaneseFaults(rows);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

/// The walk lays a row out where the running window puts it: in a section whose label carries a note, on the row
/// after the one before it, in the window that the section's commands opened, and after a name on the same row.
TEST_F(ShippedMessageBreaks, AScriptsRowsAreLaidOutAsTheRunningWindowLaysThemOut) {
    const std::vector<std::string_view> script{
        "header|",
        "first_steps|;the first steps",
        "|SwapWindow",
        "|WindowOptions centre,down",
        "||矢印キーかドラッグで歩きます。|Walk with the arrow keys or a drag.",
        "|SkipLineIfMessages",
        "||走るときは、キャンセルを押しながら歩きます。|To run, hold Cancel as you walk.",
        "|show",
        "|ClearWindow",
        "joined|SwapWindow",
        "|VariableMessage $01",
        "||が仲間に加わった。| joins the party, and walks along with the others from here on.",
        "|show",
        "|ClearWindow",
        "|end",
    };
    Engine().ParseScriptTable(script);
    GameMain::SetLanguage(kJapanese);
    const std::vector<ShownRow> japanese = LayOutScripts(kJapaneseColumn);
    ASSERT_EQ(japanese.size(), 3U);
    EXPECT_EQ(japanese[1].lines, (std::vector<std::string>{"走るときは、キャンセルを押しな", "がら歩きます。"}));
    const std::vector<std::string> faults = JapaneseFaults(japanese);
    ASSERT_EQ(faults.size(), 1U) << fmt::format("{}", fmt::join(faults, "\n"));
    EXPECT_NE(faults[0].find("row 6 breaks inside a word"), std::string::npos) << faults[0];

    GameMain::SetLanguage(kEnglish);
    const std::vector<ShownRow> english = LayOutScripts(kEnglishColumn);
    ASSERT_EQ(english.size(), 3U);
    ASSERT_FALSE(english[2].lines.empty());
    EXPECT_TRUE(english[2].lines.front().starts_with("Corin joins the party,")) << Shown(english[2].lines);
    EXPECT_EQ(Unspaced(fmt::format("{}", fmt::join(english[2].lines, ""))),
              Unspaced("Corin joins the party, and walks along with the others from here on."));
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
