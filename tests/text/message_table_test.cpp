/*
 * Checks how messages are looked up by category, id and language, and how the tags in a text are
 * filled. Some tests go through every id in a range to hold the content itself to a rule; the last
 * two set placeholders and expand texts of their own. The current language and the placeholders
 * are shared state that outlives a call, so the tests that depend on them set them first.
 */
#include "text/sources/message_table.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include "core/game_main.h"
#include "engine/graphics/font.h"
#include "text/sources/message_category.h"

namespace ember {
namespace {

constexpr int kMenuLabel = 371;

// `ExpandTags` changes its text in place; the copy lets a test pass a literal and compare the
// result.
std::string Expanded(std::string text) {
    MessageTable::ExpandTags(text);
    return text;
}

TEST(MessageTable, GivesTheAskedLanguageOrElseTheCurrentOne) {
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    EXPECT_EQ(MessageTable::GetText(MessageCategory::System, kMenuLabel), "メニュー");
    EXPECT_EQ(MessageTable::GetText(MessageCategory::System, kMenuLabel, 1), "Menu");
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    // There is no language 7, so the current one, English, answers. In the Japanese half above, an
    // explicit 1 wins over the current language.
    EXPECT_EQ(MessageTable::GetText(MessageCategory::System, kMenuLabel, 7), "Menu");
    EXPECT_EQ(MessageTable::GetTextForLanguage(MessageCategory::System, kMenuLabel, 0), "メニュー");
}

TEST(MessageTable, TheTypefaceDrawsEveryCharacterOfEveryMessageInBothLanguages) {
    const engine::FontHandle font = engine::Font::Load();
    ASSERT_TRUE(font);
    // Ids without a message give an empty text and cost only the lookup, so gaps need no special
    // care.
    constexpr int kHighestId = 4000;
    for (int language = 0; language < 2; ++language) {
        for (int category = 0; category < kMessageCategoryCount; ++category) {
            for (int id = 0; id <= kHighestId; ++id) {
                const std::string text =
                    MessageTable::GetTextForLanguage(static_cast<MessageCategory>(category), id, language);
                for (auto it = text.begin(); it != text.end();) {
                    // `utf8::next` moves `it` past the character, which is why the loop has no
                    // step of its own. It throws on malformed UTF-8, and that fails the test too.
                    const char32_t character = utf8::next(it, text.end());
                    // Control characters such as line breaks are not drawn and need no glyph.
                    if (character >= U' ') {
                        EXPECT_TRUE(font->HasGlyph(character))
                            << "U+" << std::hex << static_cast<std::uint32_t>(character) << std::dec << " in "
                            << category << "/" << id << " (language " << language << ")";
                    }
                }
            }
        }
    }
}

TEST(MessageTable, EveryEnemyHasAJapaneseName) {
    constexpr int kHighestEnemy = 400;
    // Kana and kanji lie above this point, Latin letters and digits below it. One such character
    // is enough for a name to pass.
    constexpr char32_t kFirstJapanese = U'\u3000';
    int named = 0;
    for (int id = 1; id <= kHighestEnemy; ++id) {
        const std::string name =
            MessageTable::GetTextForLanguage(MessageCategory::Enemy, id, LanguageSetting::kJapanese);
        if (name.empty()) {
            continue;
        }
        ++named;
        bool japanese = false;
        for (auto it = name.begin(); it != name.end();) {
            const char32_t character = utf8::next(it, name.end());
            japanese = japanese || character >= kFirstJapanese;
        }
        EXPECT_TRUE(japanese) << id << " is called " << name;
    }
    // Ids without a name are skipped above, so this keeps the test from passing on a table that is
    // nearly empty.
    EXPECT_GT(named, 300);
}

TEST(MessageTable, EachWeaponArtGrowsUnderTheNameThatTheStatusPageGivesIt) {
    constexpr int kFirstArtName = 146;
    // Names and growth lines are two runs of five in the same order: art 2 pairs message 148 with
    // message 330.
    constexpr int kFirstArtGrowth = 328;
    constexpr int kWeaponArts = 5;
    for (int language = 0; language < 2; ++language) {
        for (int art = 0; art < kWeaponArts; ++art) {
            // The page names the art ("Axe", "斧術"); its growth line begins with the same word.
            const std::string name =
                MessageTable::GetTextForLanguage(MessageCategory::System, kFirstArtName + art, language);
            const std::string growth =
                MessageTable::GetTextForLanguage(MessageCategory::System, kFirstArtGrowth + art, language);
            EXPECT_TRUE(growth.starts_with(name)) << growth << " grows " << name;
        }
    }
}

TEST(MessageTable, AMessageThatDoesNotExistIsEmpty) {
    for (const auto& [category, id] : {std::pair{13, 0}, {13, -4}, {13, 10000}, {33, 1}, {35, 1}, {-1, 1}}) {
        EXPECT_EQ(MessageTable::GetText(static_cast<MessageCategory>(category), id), "") << category << " " << id;
    }
}

TEST(MessageTable, ExpandsTagsAndAlwaysComesToAnEnd) {
    struct Case {
        std::string text;
        std::map<std::string, std::string> values;
        std::string expected;
    };
    // A value may hold tags itself, as `<b>!` becomes `deep!`. One unknown tag, as `<what>`,
    // leaves the whole text as it was, even the tags that have a value. A value that leads back to
    // its own tag stops there and the tag stays: `me <a>` comes out as `<a>`, not as an endless
    // text.
    const std::vector<Case> cases{
        {"<a>と<a>と{b}", {{"a", "灯"}, {"b", "芯"}}, "灯と灯と芯"},
        {"1<br>2<blank><ellipsis>", {}, "1\n2…"},
        {"<a>", {{"a", "<b>!"}, {"b", "deep"}}, "deep!"},
        {"{a} <what> <a>", {{"a", "x"}}, "{a} <what> <a>"},
        {"1 < 2 {a}", {{"a", "x"}}, "1 < 2 x"},
        {"2 > 1 <a>", {{"a", "x"}}, "2 > 1 <a>"},
        {"<b> <a>", {{"a", "me <a>"}, {"b", "x"}}, "x <a>"},
        {"<a>", {{"a", "<b>"}, {"b", "{a}"}}, "<a>"},
        {"<a>", {{"a", "see <b>"}, {"b", "<b>"}}, "see <b>"},
        {"{a}", {{"a", "{<blank>a}"}}, "{a}"},
    };
    for (const Case& row : cases) {
        // This leaves no tag, which drops the placeholders of the row before. A row that ends with
        // a tag still in it would otherwise pass its values on.
        Expanded("");
        for (const auto& [name, value] : row.values) {
            MessageTable::SetPlaceholder(name, value);
        }
        EXPECT_EQ(Expanded(row.text), row.expected);
    }
}

TEST(MessageTable, PlaceholdersLastUntilAFetchLeavesNoTag) {
    MessageTable::SetPlaceholder("item", "Lamp");
    // The tag `<who>` stays unfilled, so `item` lives on, and fetching a message that does not
    // exist does not drop it either.
    EXPECT_EQ(Expanded("<who>"), "<who>");
    EXPECT_EQ(MessageTable::GetText(MessageCategory::System, 0), "");
    // Nothing is left to fill after this, so the placeholder is gone by the next line.
    EXPECT_EQ(Expanded("<item>"), "Lamp");
    EXPECT_EQ(Expanded("<item>"), "<item>");

    MessageTable::SetPlaceholder("item", "Lamp");
    // A message without any tag ends the placeholder as well, although it never used it.
    MessageTable::GetText(MessageCategory::System, kMenuLabel);
    EXPECT_EQ(Expanded("<item>"), "<item>");
}

}  // namespace
}  // namespace ember
