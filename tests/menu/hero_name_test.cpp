// A hero's name made of whatever keys the name screen offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/util/utf8.h"
#include "menu/menu_data.h"
#include "menu/screens/new_game/hero_name_screen.h"
#include "script/event/event_test.h"
#include "storage/save/save_manager.h"
#include "support/played_game.h"
#include "text/sources/help_text_table.h"
#include "text/sources/text_placeholder_expander.h"

namespace ember {
namespace {

using InputState = EventScriptEngine::InputState;

// The save slot that is written, loaded and read back for each name; a later name replaces the
// earlier one.
constexpr int kSlot = 1;

TEST(HeroNameKeys, TheSecondKanaPageIsTheFirstInTheOtherScript) {
    const std::vector<std::string_view> katakana{
        "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",  //
        "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト",  //
        "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ",  //
        "マ", "ミ", "ム", "メ", "モ", "ラ", "リ", "ル", "レ", "ロ",  //
        "ヤ", "ユ", "ヨ", "ャ", "ュ", "ョ", "ッ", "ダ", "デ", "ド",  //
        "ガ", "ギ", "グ", "ゲ", "ゴ", "ザ", "ジ", "ズ", "ゼ", "ゾ",  //
        "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ", "プ", "ペ", "ポ",  //
        "ァ", "ィ", "ゥ", "ェ", "ォ", "ヴ", "ワ", "ン", "ヵ", "ー",  //
    };
    // The sizes are compared first because at() throws past the end, which would end the test
    // without naming a key.
    ASSERT_EQ(katakana.size(), HeroNameScreen::PageB.size());
    for (std::size_t key = 0; key < katakana.size(); ++key) {
        EXPECT_EQ(HeroNameScreen::PageB.at(key), katakana.at(key)) << key;
    }
    // The page tables hold what a key shows and the input tables what it types. Here they differ:
    // key 78 shows a middle dot but types the full-width space. The single page's key 60 types the
    // ordinary narrow one.
    EXPECT_EQ(HeroNameScreen::InputA.at(78), "　") << "the pad mark's key types a space";
    EXPECT_EQ(HeroNameScreen::SingleInput.at(60), " ");
    EXPECT_EQ(HeroNameScreen::PageA.at(78), "・");
}

/// The keys read as the player would look for them: each half of the single page, five columns wide, holds one
/// alphabet read row by row; the kana that belong together (a row of five, the small ones of a glide, the voiced
/// ones of a row) stand side by side in one row, in their order, on either kana page.
TEST(HeroNameKeys, EachRowOfTheKeyboardReadsInOrder) {
    constexpr int kHalf = HeroNameScreen::kColumns / 2;
    // The column picks the half: key 13 is in column 3, and 3 / 5 gives the left half, while key
    // 17 is in column 7 and gives the right. Signs that aren't a single-byte letter are passed
    // over, so digits, marks and empty keys between the letters don't disturb the result.
    const auto readHalf = [](const HeroNameScreen::KeyTable& page, int half) {
        std::string text;
        for (int key = 0; key < HeroNameScreen::kKeyCount; ++key) {
            const std::string& sign = page.at(static_cast<std::size_t>(key));
            if (key % HeroNameScreen::kColumns / kHalf == half && sign.size() == 1 && std::isalpha(sign[0]) != 0) {
                text += sign;
            }
        }
        return text;
    };
    EXPECT_EQ(readHalf(HeroNameScreen::SinglePage, 0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(readHalf(HeroNameScreen::SinglePage, 1), "abcdefghijklmnopqrstuvwxyz");

    const std::vector<std::vector<std::string_view>> together{
        {"あ", "い", "う", "え", "お"},
        {"か", "き", "く", "け", "こ"},
        {"さ", "し", "す", "せ", "そ"},
        {"た", "ち", "つ", "て", "と"},
        {"な", "に", "ぬ", "ね", "の"},
        {"は", "ひ", "ふ", "へ", "ほ"},
        {"ま", "み", "む", "め", "も"},
        {"ら", "り", "る", "れ", "ろ"},
        {"や", "ゆ", "よ"},
        {"ゃ", "ゅ", "ょ"},
        {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"},
        {"が", "ぎ", "ぐ", "げ", "ご"},
        {"ざ", "じ", "ず", "ぜ", "ぞ"},
        {"だ", "で", "ど"},
        {"ば", "び", "ぶ", "べ", "ぼ"},
        {"ぱ", "ぴ", "ぷ", "ぺ", "ぽ"},
        {"わ", "ん"},
    };
    // The hiragana page alone is searched; the order of the other page is fixed by the literal
    // table in the first test.
    for (const auto& run : together) {
        const auto first = std::ranges::find(HeroNameScreen::PageA, run.front());
        ASSERT_NE(first, HeroNameScreen::PageA.end()) << run.front();
        const auto at = static_cast<int>(first - HeroNameScreen::PageA.begin());
        for (int step = 0; step < static_cast<int>(run.size()); ++step) {
            const int key = at + step;
            // A run may not cross the edge of the keyboard: five kana starting at key 7 would
            // reach key 11, which is in row 1 and not row 0.
            EXPECT_EQ(key / HeroNameScreen::kColumns, at / HeroNameScreen::kColumns) << run.front() << " runs on";
            EXPECT_EQ(HeroNameScreen::PageA.at(static_cast<std::size_t>(key)), run.at(static_cast<std::size_t>(step)))
                << run.front() << " is followed by another key";
        }
    }
}

TEST(HeroNameKeys, NamesFromAbroadCanBeTypedInEitherKanaScript) {
    for (const std::string_view name : {"フェイ", "ウォルト", "ヴィクトル", "ティア", "デュオ", "ふぇい", "うぉると"}) {
        // The name is split into code points and each is encoded again by itself, since the tables
        // hold keys as UTF-8 strings. A sign may come from either page, so a name passes even if
        // the player has to change pages while typing it.
        for (const char32_t character : Utf8::Decode(name)) {
            const std::string sign = Utf8::Encode(std::u32string(1, character));
            const bool offered = std::ranges::find(HeroNameScreen::InputA, sign) != HeroNameScreen::InputA.end() ||
                                 std::ranges::find(HeroNameScreen::PageB, sign) != HeroNameScreen::PageB.end();
            EXPECT_TRUE(offered) << name << " needs " << sign;
        }
    }
}

/// Every key that types something, as names of the longest length the screen takes.
std::vector<std::string> NamesOf(const HeroNameScreen::KeyTable& keys) {
    // Starting with one empty name keeps back() valid on the first key.
    std::vector<std::string> names(1);
    for (const std::string& key : keys) {
        if (key.empty()) {
            continue;
        }
        // The length is checked before a key is added, so a full last name leaves no empty one
        // behind it. With a limit of 6, for instance, 14 keys would give names of 6, 6 and 2
        // characters. The test for equality relies on a key typing a single character; a longer
        // one could step over the limit.
        if (Utf8::Length(names.back()) == HeroNameScreen::kMaxLength) {
            names.emplace_back();
        }
        names.back() += key;
    }
    return names;
}

// Sends a name through a save and a load and then through the places that print it. The two tests
// differ in the language and in the key tables from which they build the names.
class HeroNames : public test::EventTest {
protected:
    // The two scripts are started by their titles in Shown: one prints the whole name, the other
    // its first character.
    void SetUp() override {
        LoadScripts(
            "name|CharacterNameMessage $0\n|show\n|end\n"
            "initial|VariableNameMessage #initial\n|show\n|end\n");
        test::MakePlayed(GameMain::Progress());
    }

    // Runs a script and returns its message. The text is read once the engine waits for a key,
    // before Return dismisses it, and the script is then run to its end so that the next Start
    // doesn't meet a running one. EXPECT is used since ASSERT can't return from a function with a
    // result.
    std::string Shown(std::string_view script) {
        Start(script);
        EXPECT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
        std::string text = Engine().VisibleText();
        PressKey("Return");
        EXPECT_TRUE(RunToEnd());
        return text;
    }

    void SaveAndLoad() {
        ASSERT_NO_FATAL_FAILURE(SaveInto(kSlot));
        // The name in memory is spoilt after saving, so the right name afterwards can have come
        // from the slot alone.
        GameMain::Progress()._heroName = "?";
        SaveManager::RequestLoad(kSlot);
        // The load is a request that finishes over later frames, so its success can be asked only
        // when the manager is no longer busy.
        ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
        ASSERT_TRUE(SaveManager::StoreSucceeded());
    }

    /// English scripts begin a name with a capital, as they begin any sentence; nothing else may change.
    static std::string AsTold(std::string name) {
        if (GameMain::Language() == LanguageSetting::kEnglish) {
            // "abc" becomes "Abc". A name that starts with a digit or a mark stays as it is.
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        }
        return name;
    }

    void ExpectEveryMessageShows(const std::string& name) {
        SCOPED_TRACE(name);
        GameMain::Progress()._heroName = name;
        SaveAndLoad();
        // A fatal failure inside SaveAndLoad leaves that method but not this one, so a load that
        // failed also shows here, as a name that is still "?".
        EXPECT_EQ(GameMain::Progress()._heroName, name);
        ASSERT_NE(SaveManager::Summary(kSlot), nullptr);
        EXPECT_EQ(SaveManager::Summary(kSlot)->Progress.LeaderName, name) << "as the slot list shows it";

        EXPECT_EQ(Shown("name"), AsTold(name));
        // Prefix counts characters, so the initial of a kana name is all three bytes of its first
        // sign.
        EXPECT_EQ(Shown("initial"), AsTold(std::string(Utf8::Prefix(name, 1)))) << "one whole character";
        // From here on the plain name is expected, not AsTold: help texts, labels and the owner's
        // name don't raise the first letter.
        EXPECT_EQ(HelpTextTable::ReplaceTags("{hero}"), name);
        EXPECT_EQ(TextPlaceholderExpander::Parse("msg_character_0_Lead").text, name) << "a label of the hero";
        EXPECT_TRUE(MenuData::GetOwnerNameWithSuffix().starts_with(name));
    }
};

TEST_F(HeroNames, ANameOfAnyKeysTheEnglishScreenOffersSurvivesASaveAndEveryMessage) {
    // The language must be set before the names are tried, as AsTold reads it to decide on the
    // capital.
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    for (const std::string& name : NamesOf(HeroNameScreen::SingleInput)) {
        ExpectEveryMessageShows(name);
    }
}

TEST_F(HeroNames, ANameOfAnyKeysTheJapaneseScreenOffersSurvivesASaveAndEveryMessage) {
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    // The input tables are used, not the page that is shown, so the names contain the typed space
    // and not the dot.
    for (const HeroNameScreen::KeyTable* page : {&HeroNameScreen::InputA, &HeroNameScreen::PageB}) {
        for (const std::string& name : NamesOf(*page)) {
            ExpectEveryMessageShows(name);
        }
    }
}

}  // namespace
}  // namespace ember
