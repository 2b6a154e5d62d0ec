/*
 * Checks how placeholder names are taken apart into kind, key, index, number, text and alignment,
 * how counters and character values become digits, and how the help library picks, lists, loads
 * and validates its topics. Tests write into the records reached through GameMain and then read
 * the outcome from the static functions under test. That state is shared by the whole process, so
 * the fixture clears the registry around each of its tests, and the tests that load the help
 * library reset its instance first. The colour and debug box tests need no registry and do without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "minigame/management_game.h"
#include "storage/file_util.h"
#include "support/event_engine.h"
#include "text/panels/behaviour_util.h"
#include "text/panels/debug_box_overlay.h"
#include "text/sources/help_text_table.h"
#include "text/sources/message_table.h"
#include "text/sources/text_placeholder_expander.h"

namespace ember {
namespace {

// The registry is cleared on both sides of a test, so that funds, members and gauges written by
// one test do not reach the next. Language and event engine are set up after the clear, which
// would otherwise come too late to leave them alone.
class TextSource : public ::testing::Test {
protected:
    TextSource() {
        GameMain::ClearRegistry();
        GameMain::SetLanguage(LanguageSetting::kEnglish);
        test::RegisterEventEngine();
    }
    ~TextSource() override { GameMain::ClearRegistry(); }
};

// Parsing also resolves the text at once: message 371 of system already reads "Menu" and the
// values read "0". Unknown words do not throw but get a key of their own, such as 35 for a
// message, 48 for a value and 25 for a counter, which shows "?".
TEST_F(TextSource, NamesAreTakenApart) {
    using enum TextSourceKind;
    // The fields stand in the order in which they are compared below. A key is numbered within its
    // kind: 3 is item for a message but expense for a counter.
    struct Case {
        const char* name;
        TextSourceKind kind;
        int key;
        int index;
        int number;
        std::string text;
        int alignment;
    };
    // A message whose index is missing or "none" gets 10000, while a value or counter without one
    // gets 0. In msg_item_right_5 the alignment word stands where the index would, so the index is
    // 0 and the 5 is not taken as number. Of two alignment words the last counts: right_center
    // gives 2. A picture's name gives up only its first number, so pic_a_12_b_1234_right yields 12
    // and the text a_b_1234_right, and its "right" is part of the name, not an alignment.
    const std::vector<Case> cases{
        {"Anchor", Literal, 0, 0, 1, "", 0},
        {"right", Literal, 0, 0, 1, "", 1},
        {"msg_system_371_4_right_center", Message, 13, 371, 4, "Menu", 2},
        {"msg_item", Message, 3, 10000, 1, "", 0},
        {"msg_item_none_7", Message, 3, 10000, 7, "", 0},
        {"msg_item_right_5", Message, 3, 0, 1, "", 1},
        {"msg_none_1", Message, 33, 1, 1, "", 0},
        {"msg_what_1", Message, 35, 1, 1, "", 0},
        {"msg_character_0", Message, 0, 0, 1, "Wren", 0},  // the hero, by the name the progress record holds
        {"val_number_12_right", Value, 46, 12, 12, "0", 1},
        {"val_zeroG", Value, 38, 0, 1, "0", 0},
        {"val_what", Value, 48, 0, 1, "", 0},
        {"count_expense", Counter, 3, 0, 1, "0", 0},
        {"count_what", Counter, 25, 0, 1, "?", 0},
        {"icon", PartyIcon, 10000, 0, 1, "", 0},
        {"icon_none_3", PartyIcon, 0, 0, 3, "", 0},
        {"icon_6", PartyIcon, 10000, 0, 1, "", 0},
        {"pic_a_12_b_1234_right", Sprite, 0, 0, 12, "a_b_1234_right", 0},
        {"btn_none_5", Button, 10000, 0, 1, "", 0},
        {"stage_2_right", ScrollSprite, 0, 0, 1, "", 1},
    };
    for (const Case& row : cases) {
        const TextPlaceholderExpander source = TextPlaceholderExpander::Parse(row.name);
        EXPECT_EQ(std::tie(source.kind, source.key, source.index, source.number, source.text, source.alignment),
                  std::tie(row.kind, row.key, row.index, row.number, row.text, row.alignment))
            << row.name;
    }
}

// The funds are divided by 100 as whole numbers: 1'234'567'899 gives 12'345'678 and drops the
// remaining 99. The digits carry no separators, as std::to_string writes none.
TEST_F(TextSource, TheAssetsCounterCountsTheOwnedValuesAndAHundredthOfTheFundsInPlainDigits) {
    ManagementGame::ResetNewGame(GameMain::Progress());
    // Read once, before the funds are set. Both expectations reuse it and so hold only if the sum
    // itself leaves the funds out.
    const std::int64_t owned = ManagementGame::GetOwnedValueSum();
    GameMain::Progress()._funds = 1'234'567'899;
    EXPECT_EQ(TextPlaceholderExpander::Parse("count_assets").text, std::to_string(owned + 12'345'678));
    // 199 / 100 gives 1, where rounding would give 2.
    GameMain::Progress()._funds = 199;
    EXPECT_EQ(TextPlaceholderExpander::Parse("count_assets").text, std::to_string(owned + 1)) << "truncated";
}

// Parse fills the text from character 0 whatever the name's index says; only ResolveValue goes to
// the character named. For val_hp_2 the text is "1" and the resolved value "201".
TEST_F(TextSource, AValueIsFirstResolvedForCharacterZeroAndThenForItsOwn) {
    // Every slot gets its own number, so a mix-up of character, gauge or maximum shows in the
    // digits: the maximum of gauge 3 is 14 for character 0 and 214 for character 2. Currents and
    // maxima stay apart as long as there are no more than ten gauges.
    for (const int character : {0, 2}) {
        CharacterRecord& record = GameMain::Character(character);
        for (int gauge = 0; gauge < CharacterRecord::kGaugeCount; ++gauge) {
            record.GaugeCurrent(gauge) = character * 100 + gauge + 1;
            record.GaugeMax(gauge) = character * 100 + gauge + 11;
        }
        for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
            record.Stat(stat) = character * 100 + stat + 21;
        }
    }
    // Stat words count from one and slots from zero: stat3 reads slot 2, which holds 2 + 21 = 23.
    const std::map<std::string, int> cases{{"hp", 1},     {"life", 2},        {"pointsA", 3}, {"pointsB", 4},
                                           {"maxHp", 11}, {"maxPointsB", 14}, {"stat1", 21},  {"stat3", 23},
                                           {"stat5", 25}, {"stat6", 26}};
    for (const auto& [word, value] : cases) {
        const TextPlaceholderExpander source = TextPlaceholderExpander::Parse("val_" + word + "_2");
        EXPECT_EQ(source.text, std::to_string(value)) << word;
        EXPECT_EQ(source.ResolveValue(), std::to_string(200 + value)) << word;
    }
    // An index without a character is an error, not an empty text or a zero.
    EXPECT_THROW(TextPlaceholderExpander::Parse("val_hp_42").ResolveValue(), std::out_of_range);
}

// An unknown tag such as {what} vanishes, while a brace that is never closed stays as written.
TEST_F(TextSource, HelpTagsAreReplacedOnceAndUnknownOnesRemoved) {
    ProgressRecord& progress = GameMain::Progress();
    // The name is itself a tag, so a second pass over text already put in would show up in the
    // result.
    progress._heroName = "{hero}";
    progress._members[0] = 4;
    // With member 0 set to 4, {character4} gives the hero's own name, whereas {character3} below
    // gives message 4 of the characters.
    EXPECT_EQ(HelpTextTable::ReplaceTags("{hero}{arrow}{character4}{what}. {open"), "{hero}→{hero}. {open");
    EXPECT_EQ(HelpTextTable::ReplaceTags("{character3}"), MessageTable::GetText(MessageCategory::Character, 4));
}

// A flag's place is not the hero's number: flag 5 answers for hero 1 and not for hero 5. Heroes 8
// and 255 lie beyond the eight flags and must give false.
TEST_F(TextSource, AHelpTopicIsForTheHeroesWhoseFlagsItHas) {
    HelpEntry entry;
    entry.heroFlags[5] = true;
    for (const int hero : {0, 1, 5, 7, 8, 255}) {
        GameMain::Progress()._members[0] = hero;
        EXPECT_EQ(HelpTextTable::IsEntryForCurrentHero(entry), hero == 1) << hero;
    }
}

TEST_F(TextSource, TheHelpLibraryListsWhatIsUnlockedAndHasPagesOnlyWhileOpen) {
    HelpTextTable::ResetInstance();
    HelpTextTable::Initialize();
    const HelpEntry entry = HelpTextTable::FindEntry(1).value();
    // An unknown id gives an empty optional and does not throw.
    EXPECT_FALSE(HelpTextTable::FindEntry(-1));

    ProgressRecord& progress = GameMain::Progress();
    progress._libraryUnlocked.fill(false);
    // Everything is marked new while all is locked, which shows that a topic counts as unread only
    // when it is both unlocked and new.
    progress._libraryNew.fill(true);
    EXPECT_FALSE(HelpTextTable::HasUnreadInCategory(entry.category));
    progress._libraryUnlocked[1] = true;
    EXPECT_TRUE(HelpTextTable::HasUnreadInCategory(entry.category));
    EXPECT_TRUE(HelpTextTable::ListUnlockedEntries(entry.category, entry.subcategory + 1).empty());
    // Topic 1 is the only one unlocked, so the list kept for GetLastList holds just its id.
    HelpTextTable::SelectUnlockedEntries(entry.category, 0);
    EXPECT_EQ(HelpTextTable::GetLastList(), std::vector{1});

    // Page texts are there only between Open and Close; before that a valid key gives an empty
    // text. The library is closed and opened again around the change of language, because it is
    // the opening that loads the pages.
    EXPECT_EQ(HelpTextTable::GetText(entry.firstKey), "");
    HelpTextTable::Open();
    const std::string english = HelpTextTable::GetText(entry.firstKey);
    EXPECT_NE(english, "");
    HelpTextTable::Close();
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    HelpTextTable::Open();
    EXPECT_NE(HelpTextTable::GetText(entry.firstKey), english);
    HelpTextTable::Close();
}

/// Damaged copies of the shipped topics and pages. Each was taken at start: a topic outside the five categories, in
/// a group or at a place that the messages lack, or for no hero never showed or showed an empty name, and a page that
/// only the other language lacked stopped the viewer once the player switched to it.
TEST_F(TextSource, AShippedHelpLibraryWhoseTopicsLeadNowhereIsRefusedAtStartWithItsFile) {
    HelpTextTable::ResetInstance();
    EXPECT_NO_THROW(HelpTextTable::Initialize());
    const engine::Bytes entries = FileUtil::ReadBytes(kHelpEntryFile).value();
    const char* const otherLanguage = kHelpTextFiles.at(LanguageSetting::kJapanese);
    const engine::Bytes otherTexts = FileUtil::ReadBytes(otherLanguage).value();
    // The first topic's record follows the count: its id, category, group, place, eight hero flags and first page.
    constexpr std::size_t kCategory = 4 + 2;
    // Each of these fields is one byte, so category, group and place lie at 6, 7 and 8, and the
    // hero flags fill 9 to 16.
    constexpr std::size_t kGroup = kCategory + 1;
    constexpr std::size_t kPlace = kGroup + 1;
    constexpr std::size_t kHeroFlags = kPlace + 1;
    // The file decides which of the two byte buffers is damaged; the other is passed on intact.
    struct Case {
        const char* story;
        const char* file;
        std::function<void(engine::Bytes&)> damage;
    };
    // Categories 6 and 0 lie just outside either end of the valid 1 to 5. The single bytes are set
    // with at(), so a file that is too short throws here, outside the try block, and cannot pass
    // for a refusal.
    const Case cases[] = {
        {"a sixth category", kHelpEntryFile, [](engine::Bytes& b) { b.at(kCategory) = 6; }},
        {"no category", kHelpEntryFile, [](engine::Bytes& b) { b.at(kCategory) = 0; }},
        {"a group that the messages lack", kHelpEntryFile, [](engine::Bytes& b) { b.at(kGroup) = 250; }},
        {"a place that the messages lack", kHelpEntryFile, [](engine::Bytes& b) { b.at(kPlace) = 250; }},
        {"no hero", kHelpEntryFile,
         [](engine::Bytes& b) { std::fill_n(b.begin() + kHeroFlags, kHelpHeroCount, std::uint8_t{0}); }},
        // The pages' count comes first, then each page's key and end; the first page is given another key.
        {"a page only the other language lacks", otherLanguage, [](engine::Bytes& b) { b.at(2 + 3) = 0x40; }},
    };
    const engine::Bytes english = FileUtil::ReadBytes(kHelpTextFiles.at(LanguageSetting::kEnglish)).value();
    // The topics are always decoded against the intact English texts, so a page missing from the
    // Japanese file alone is left for CheckEntries to find.
    const auto check = [&english](const engine::Bytes& entryFile, const engine::Bytes& japaneseFile) {
        const HelpTexts japaneseTexts = HelpTexts::Decode(japaneseFile);
        const HelpTexts englishTexts = HelpTexts::Decode(english);
        HelpTextTable::CheckEntries(DecodeHelpEntries(entryFile, englishTexts), {&japaneseTexts, &englishTexts});
    };
    // The undamaged files must pass first; otherwise the refusals below would prove nothing about
    // the damage.
    EXPECT_NO_THROW(check(entries, otherTexts));
    for (const Case& c : cases) {
        // This compares pointers, not characters. It works because the rows hold the very pointer
        // that otherLanguage holds.
        engine::Bytes damaged = c.file == otherLanguage ? otherTexts : entries;
        c.damage(damaged);
        try {
            c.file == otherLanguage ? check(entries, damaged) : check(damaged, otherTexts);
            // Reached only if nothing was thrown. An exception of another type than DataError is
            // not caught here and fails the test as well.
            ADD_FAILURE() << c.story << ": it is taken";
        } catch (const engine::DataError& error) {
            // The message must start with the topics' file even when the Japanese texts were
            // damaged, since it is the topic that leads nowhere.
            EXPECT_TRUE(std::string_view(error.what()).starts_with(kHelpEntryFile)) << c.story << ": " << error.what();
        }
    }
    HelpTextTable::ResetInstance();
    EXPECT_NO_THROW(HelpTextTable::Initialize());
}

TEST(BehaviourUtil, ReadsSixHexadecimalDigitsAsAColour) {
    // Each channel takes two digits: FF is 255 / 255 = 1, 80 is 128 / 255 and 00 is 0. What
    // follows the sixth digit is ignored, but five digits or a leading # throw.
    EXPECT_EQ(BehaviourUtil::ParseHexColor("FF8000zz"), engine::Color(1.0f, 128 / 255.0f, 0.0f));
    EXPECT_THROW(BehaviourUtil::ParseHexColor("ff800"), engine::DataError);
    EXPECT_THROW(BehaviourUtil::ParseHexColor("#ff8000"), engine::DataError);
}

// The boxes are kept in one static list in the order they were added, so the test clears it before
// and after.
TEST(DebugBoxOverlay, PointsAndBarsAreTwelveWideAndABoxGoesWithEveryOtherOfItsText) {
    DebugBoxOverlay::Clear();
    DebugBoxOverlay::AddPoint(100, 50);
    DebugBoxOverlay::AddVerticalBar(100, 50, 30);
    DebugBoxOverlay::AddHorizontalBar(100, 50, 30);
    DebugBoxOverlay::AddRect("mark", {10.7f, -0.5f, 4, 4});
    DebugBoxOverlay::AddBox(0, 0, 8, 8, "mark");
    DebugBoxOverlay::AddBox(1, 1, 8, 8, "other");
    // Points and bars are centred across their width of 12: 100 - 6 = 94 and 50 - 6 = 44. Along
    // its length a bar starts at the given point, so the vertical one keeps y 50 and the
    // horizontal one x 100.
    const std::vector<engine::Rect> expected{{94, 44, 12, 12},     {94, 50, 12, 30}, {100, 44, 30, 12},
                                             {10.7f, -0.5f, 4, 4}, {0, 0, 8, 8},     {1, 1, 8, 8}};
    ASSERT_EQ(DebugBoxOverlay::GetBoxes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(DebugBoxOverlay::GetBoxes()[i].rect, expected[i]) << i;
    }

    // Removal goes by text and takes both "mark" entries, whichever call added them: 6 - 2 = 4. A
    // text that no box has changes nothing.
    DebugBoxOverlay::Remove("mark");
    ASSERT_EQ(DebugBoxOverlay::GetBoxes().size(), 4U);
    EXPECT_EQ(DebugBoxOverlay::GetBoxes().back().text, "other");
    DebugBoxOverlay::Remove("none such");
    EXPECT_EQ(DebugBoxOverlay::GetBoxes().size(), 4U);
    DebugBoxOverlay::Clear();
    DebugBoxOverlay::Clear();
    EXPECT_TRUE(DebugBoxOverlay::GetBoxes().empty());
}

}  // namespace
}  // namespace ember
