/*
 * Checks how help texts are broken into lines, with one table of inputs and results for English,
 * one for Japanese, and a few direct calls for single descriptions. WrapEnglish is handed a
 * function that measures text, so the tests can use simple widths in place of a real font.
 * WrapJapanese counts characters and takes a number that can give a description its own cutting
 * place. In both, the result ends with a line break, even for an empty text.
 */
#include "menu/help_text_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "core/util/utf8.h"

namespace ember::help_text {
namespace {

/// Ten pixels a character, so that a line's width is easy to count.
float TenPerCharacter(std::string_view text) {
    // Utf8::Length counts characters, not bytes: a kana takes three bytes in UTF-8 but still
    // measures 10 here.
    return 10.0F * static_cast<float>(Utf8::Length(text));
}

// The piece is repeated whole, with its trailing space, so twelve times "word " is 60 characters.
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int n = 0; n < times; ++n) {
        text += piece;
    }
    return text;
}

// The first field names the case in a failure message; the others are the input and the exact
// result.
struct Case {
    const char* what;
    std::string text;
    std::string wrapped;
};

TEST(HelpTextWrap, EnglishKeepsTheFirstSentenceAndFillsTheLinesAfterItToTheirWidth) {
    const std::string twelveWords = Repeat("word ", 12);  // 600 pixels: a thirteenth would pass 620
    // 100 characters, or 1000 pixels, far past the width at which further lines break.
    const std::string longLead = Repeat("long ", 20);
    // Two spaces after a sentence end start a new line, a single one doesn't. The first line is
    // kept as written, while words after it are set one by one, each followed by a space, which is
    // why further lines end in one. The 28 words therefore fall into lines of 12, 12 and 4.
    for (const Case& c : {
             Case{"one sentence", "Light blunt damage to one foe.", "Light blunt damage to one foe.\n"},
             Case{"two sentences in one line", "Solid piercing damage to one foe. May hinder.",
                  "Solid piercing damage to one foe. May hinder.\n"},
             Case{"a break asked for", "Solid piercing damage to one foe.  May hinder.",
                  "Solid piercing damage to one foe.\nMay hinder. \n"},
             Case{"nothing", "", "\n"},
             Case{"spaces between words", "One.  two   three", "One.\ntwo three \n"},
             Case{"both sentence ends", "Go!  Now.  Then", "Go!\nNow. \nThen \n"},
             Case{"a wide first line stands", longLead + ".  x", longLead + ".\nx \n"},
             Case{"words past the width", "Lead.  " + Repeat("word ", 28),
                  "Lead.\n" + twelveWords + "\n" + twelveWords + "\n" + Repeat("word ", 4) + "\n"},
             Case{"a written line break", "First line\nsecond line", "First line\nsecond line \n"},
         }) {
        EXPECT_EQ(WrapEnglish(c.text, TenPerCharacter), c.wrapped) << c.what;
    }
}

TEST(HelpTextWrap, JapaneseCutsALongFurtherLineOnceAtItsLastBreakWithinTwentyFiveCharacters) {
    const std::string nine = "あいうえおかきくけ";
    const std::string longLine =
        nine + "、" + nine + "こ。" + "さしすせ" + "、" + "そた";  // breaks at 10, 21 and 26 of 28
    const std::string plain30 = Repeat("あ", 30);
    // The break mark turns into a line break and disappears. In the long line the break at 21 is
    // the last within 25, so 21 characters stay and 7 move down.
    for (const Case& c : {
             Case{"one line", "敵1体に打属性の小ダメージ。", "敵1体に打属性の小ダメージ。\n"},
             Case{"nothing", "", "\n"},
             Case{"the sentence that another follows", "敵1体に。　追加効果あり。", "敵1体に。\n　追加効果あり。\n"},
             Case{"the writer's break mark", "一行目｜二行目｜三行目", "一行目\n二行目\n三行目\n"},
             Case{"a long first line stands", plain30, plain30 + "\n"},
             Case{"cut after the last break within reach", "頭｜" + longLine,
                  "頭\n" + Utf8::Substring(longLine, 0, 21) + "\n" + Utf8::Substring(longLine, 21) + "\n"},
             Case{"no break: cut after nineteen", "頭｜" + plain30,
                  "頭\n" + Repeat("あ", 19) + "\n" + Repeat("あ", 11) + "\n"},
             Case{"cut only once", "頭｜" + Repeat("あ", 60),
                  "頭\n" + Repeat("あ", 19) + "\n" + Repeat("あ", 41) + "\n"},
             Case{"twenty-five characters stand", "頭｜" + Repeat("あ", 25), "頭\n" + Repeat("あ", 25) + "\n"},
         }) {
        EXPECT_EQ(WrapJapanese(c.text, 0), c.wrapped) << c.what;
    }
}

TEST(HelpTextWrap, TwoDescriptionsCutTheirLongLinesAtTheirOwnPlaces) {
    // After the mark come 30 characters, 5 + 1 + 24, with their one break after the sixth.
    const std::string line = "頭｜" + Repeat("あ", 5) + "、" + Repeat("あ", 24);
    // Number 200 cuts after 18 characters (5 + 1 + 12) and number 177 after 19, both passing over
    // the break at 6. Number 1 follows the usual rule and cuts at that break.
    EXPECT_EQ(WrapJapanese(line, 200),
              "頭\n" + Repeat("あ", 5) + "、" + Repeat("あ", 12) + "\n" + Repeat("あ", 12) + "\n");
    EXPECT_EQ(WrapJapanese(line, 177),
              "頭\n" + Repeat("あ", 5) + "、" + Repeat("あ", 13) + "\n" + Repeat("あ", 11) + "\n");
    EXPECT_EQ(WrapJapanese(line, 1), "頭\n" + Repeat("あ", 5) + "、\n" + Repeat("あ", 24) + "\n");
}

}  // namespace
}  // namespace ember::help_text
