/*
 * Pins down the small helpers that the rest of the game leans on, with the stress on their edges:
 * empty and reversed ranges, places past the end, broken text and numbers that do not fit. The
 * tests are independent of each other and most need no running game. A few touch state of the
 * whole process, namely the random seed, the one CallbackBridge and the language with its text
 * size, and the language test puts its settings back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/fps_monitor.h"
#include "core/game_main.h"
#include "core/resolution_util.h"
#include "core/util/callback_bridge.h"
#include "core/util/data_error.h"
#include "core/util/ease_util.h"
#include "core/util/game_util.h"
#include "core/util/math_util.h"
#include "core/util/parse.h"
#include "core/util/ranges.h"
#include "core/util/utf8.h"
#include "engine/platform/system_language.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using namespace std::string_view_literals;

// Collects the different results of 300 draws. For a range of four values the chance of missing
// one is next to nothing, so the set can be compared exactly with the values allowed.
std::set<int> Draws(int a, int b) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(GameUtil::RandomRange(a, b));
    }
    return seen;
}

TEST(CallbackBridge, ARequestWithOneAnswerRunsItOnceForEitherAndANewRequestFromTheFirstAnswerKeepsOnlyItsSecond) {
    CallbackBridge& bridge = CallbackBridge::Instance();
    EXPECT_EQ(&bridge, &CallbackBridge::Instance());
    int answered = 0;
    // With false, the first action serves both answers and the second one is discarded. OnFirst
    // and OnSecond each run it once, which makes 2, and are then used up.
    CallbackBridge::Request(
        {}, false, [&] { ++answered; }, [] { FAIL() << "the second action is not kept"; });
    bridge.OnFirst();
    bridge.OnSecond();
    EXPECT_EQ(answered, 2);
    bridge.OnFirst();
    bridge.OnSecond();
    EXPECT_EQ(answered, 2) << "each answer runs once";

    std::vector<std::string> calls;
    // The first answer makes a new request while it is being run. The new second action takes the
    // place of "replaced", but the new first action is dropped, so the second OnFirst does
    // nothing.
    CallbackBridge::Request(
        {}, true,
        [&] {
            calls.emplace_back("first");
            CallbackBridge::Request(
                {}, true, [&] { calls.emplace_back("lost"); }, [&] { calls.emplace_back("kept"); });
        },
        [&] { calls.emplace_back("replaced"); });
    bridge.OnFirst();
    bridge.OnFirst();
    bridge.OnSecond();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "kept"}));
}

TEST(GameUtil, RandomRangeLeavesOutTheUpperBoundInEitherOrder) {
    GameUtil::Seed(7);
    EXPECT_EQ(Draws(-2, 2), (std::set{-2, -1, 0, 1}));
    // Reversed bounds are put in order first: 5 is the upper one and stays out. Equal bounds, as
    // in the next line, give that value and not an empty range.
    EXPECT_EQ(Draws(5, 2), (std::set{2, 3, 4}));
    EXPECT_EQ(Draws(7, 7), (std::set{7}));
}

TEST(GameUtil, TheGridRoundsTowardZero) {
    // The results for -1 and 1 lie evenly about 210. Rounding down would take a fraction below
    // zero one further from it.
    EXPECT_EQ(GameUtil::ToScreenX(-1), 208);
    EXPECT_EQ(GameUtil::ToScreenX(1), 212);
    EXPECT_EQ(GameUtil::ToScreenY(16), 36);
}

TEST(MathUtil, RangesIncludeBothEndsAndAreEmptyWhenReversed) {
    // A reversed range such as 9 to 5 holds nothing, not even 7. INT_MIN is there because a check
    // that subtracts the lower bound could overflow.
    const struct {
        int value, low, high;
        bool inside;
    } cases[] = {{5, 5, 5, true},  {9, 5, 9, true},   {4, 5, 9, false},      {10, 5, 9, false},
                 {7, 9, 5, false}, {-3, -4, 0, true}, {INT_MIN, 0, 9, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtil::InRange(c.value, c.low, c.high), c.inside) << c.value;
        // OutOfRange has to be the exact opposite, so for a reversed range it is true for a value
        // in between.
        EXPECT_NE(MathUtil::OutOfRange(c.value, c.low, c.high), c.inside) << c.value;
    }
}

TEST(Ranges, AShortListOrAMissingPlaceReadsAsNotSet) {
    const std::vector<bool> marks{false, true};
    const std::vector<int> slots{7, 3, 7};
    // A scene's mark lists may end before its targets do; a place that was not found is -1.
    const struct {
        int place;
        bool mark;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}, {99, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValueAt(marks, c.place), c.mark) << c.place;
    }
    EXPECT_EQ(ValueAt(slots, std::size_t{1}), 3);
    // Place 3 is one past the end of three slots and reads as 0, the value of an int that is not
    // set.
    EXPECT_EQ(ValueAt(slots, 3), 0);
    EXPECT_EQ(IndexOf(slots, 7), 0) << "the first of two";
    EXPECT_EQ(IndexOf(slots, 3), 1);
    EXPECT_EQ(IndexOf(slots, 4), -1);
    // The -1 of a failed search may go straight into ValueAt, so callers need no check in between.
    EXPECT_EQ(ValueAt(marks, IndexOf(slots, 4)), false);
    EXPECT_TRUE(Contains(slots, 3));
    EXPECT_FALSE(Contains(slots, 4));
    EXPECT_FALSE(Contains(std::vector<int>{}, 0));
}

TEST(Curves, PassThroughKnownPoints) {
    EXPECT_EQ(EaseUtil::Linear(10, 20, 0.25f), 12.5f);
    // Half way, the square of 0.5 gives a quarter of the distance, 10 + 2.5. EaseOut mirrors it
    // with three quarters, 10 + 7.5.
    EXPECT_EQ(EaseUtil::EaseIn(10, 20, 0.5f), 12.5f);
    EXPECT_EQ(EaseUtil::EaseOut(10, 20, 0.5f), 17.5f);
    // 0.25 * 0.25 * (3 - 0.5) = 0.15625, and 32 times that is 5.
    EXPECT_EQ(EaseUtil::SmoothStep(0, 32, 0.25f), 5.0f);
    EXPECT_NEAR(EaseUtil::SineWave(8, 256, 64, 0.0625f), 64.0f, 1e-3f);
    // The arguments are start, end and the two tangents. At one half the weights are 0.5, 0.5,
    // 0.125 and -0.125, so x = 2 + 1 and y = 4 - 2.
    EXPECT_EQ(MathUtil::HermiteVector2({0, 0}, {4, 8}, {8, 0}, {0, 16}, 0.5f), glm::vec2(3, 2));
}

TEST(Parse, AcceptsOnlyWholeNumbersOf32Bits) {
    // Spaces around the number and a single plus sign are accepted, as is the carriage return that
    // a line of a file may end with.
    EXPECT_EQ(TryParseDecimal(" +7 "), 7);
    EXPECT_EQ(TryParseDecimal("-2147483648"), INT_MIN);
    EXPECT_EQ(TryParseHex("1f\r"), 31);
    // Hex digits fill all 32 bits and are read as a signed number, so eight F give -1. A ninth
    // digit, as in 100000000 below, is too many.
    EXPECT_EQ(TryParseHex("FFFFFFFF"), -1);
    for (const char* bad : {"", "1.5", "0x10", "2147483648", "+-1", "1 2"}) {
        EXPECT_THROW(ParseDecimal(bad), DataError) << bad;
    }
    for (const char* bad : {"", "-1", "0x10", "100000000", "G"}) {
        EXPECT_THROW(ParseHex(bad), DataError) << bad;
    }
}

TEST(Utf8, CountsAndCutsByCharacter) {
    // Four characters in 1 + 3 + 2 + 3 = 9 bytes, so a count or a cut by bytes would give other
    // results.
    const std::string_view text = "a灯é火";
    EXPECT_EQ(Utf8::Length(text), 4);
    EXPECT_EQ(Utf8::Substring(text, 1, 2), "灯é");
    // Starting exactly at the end is allowed and gives an empty text. Prefix shortens a length
    // that is too great, while Substring throws for it, as 3 + 2 is more than 4.
    EXPECT_EQ(Utf8::Substring(text, 4), "");
    EXPECT_EQ(Utf8::Prefix(text, 9), text);
    EXPECT_EQ(Utf8::CharAt(text, 3), U'火');
    EXPECT_EQ(Utf8::IndexOf(text, "火"), 3);
    EXPECT_THROW(Utf8::Substring(text, 3, 2), std::out_of_range);
    EXPECT_THROW(Utf8::CharAt(text, -1), std::out_of_range);
}

TEST(Utf8, ABrokenSequenceIsOneReplacementCharacter) {
    // The first two bytes of a three-byte character are cut off by the z. They become one
    // replacement together, and the z itself is kept.
    EXPECT_EQ(Utf8::Decode("a\xE7\x81z\xFF"), U"a\uFFFDz\uFFFD");
}

TEST(Utf8, AByteOrderMarkSelectsTheEncoding) {
    EXPECT_EQ(Utf8::FromFileText("\xEF\xBB\xBFok"), "ok");
    // Low byte first: 6F 70 is U+706F. The literal needs the sv suffix because its zero byte would
    // otherwise end the text.
    EXPECT_EQ(Utf8::FromFileText("\xFF\xFEo\0\x6F\x70"sv), "o灯");
    // High byte first, with a pair of surrogates: D83D and DD25 join to U+1F525.
    EXPECT_EQ(Utf8::FromFileText("\xFE\xFF\xD8\x3D\xDD\x25"sv), "\U0001F525");
}

TEST(FpsMonitor, ShowsTheFramesOfTheLastFullSecond) {
    FpsMonitor monitor;
    monitor.Update(0.3f);
    // 0.3 + 0.4 is short of a second, so there is no text yet. The third update reaches 1.1 with 3
    // frames. The 0.1 left over is not carried on, or 0.95 more would complete another second and
    // show 1.
    monitor.Update(0.4f);
    EXPECT_EQ(monitor.GetText(), "");
    monitor.Update(0.4f);
    monitor.Update(0.95f);
    EXPECT_EQ(monitor.GetText(), "3 fps");
}

TEST(ResolutionUtil, ListsEachWideSizeOnce) {
    // 1366 by 768 is close to 16:9 but not exact and drops out, while 1360 by 765 is 85 times 16
    // by 9. Of the two equal sizes the first one reported stays, as the refresh rate does not make
    // a size new.
    const std::vector<engine::DisplayMode> reported{
        {1366, 768, 60}, {1360, 765, 75}, {1920, 1080, 60}, {1920, 1080, 30}};
    const std::vector<engine::DisplayMode> list = ResolutionUtil::BuildResolutionList(reported);
    EXPECT_EQ(list, (std::vector{reported[1], reported[2]}));
    EXPECT_FALSE(ResolutionUtil::IsNewResolution(list, {1920, 1080, 50}));
    EXPECT_TRUE(ResolutionUtil::IsNewResolution(list, {1280, 720, 60}));
    EXPECT_FALSE(ResolutionUtil::Is16x9(1366, 768));
    EXPECT_TRUE(ResolutionUtil::Is16x9(1920, 1080));
}

TEST(Language, TheFirstCheckDecidesTheLanguageAndItsTextSizeForTheWholeRun) {
    // Both values belong to the whole process and are restored at the end, so that later tests do
    // not run with this test's language.
    const engine::SystemLanguage system = engine::GetSystemLanguage();
    const float textSize = ScreenManager::TextBaseSize;
    // Forgets the language decided earlier. Only then does CheckLanguage ask the system again, as
    // the third check shows by turning to English.
    GameMain::ClearRegistry();
    engine::SetSystemLanguage(engine::SystemLanguage::Japanese);
    GameMain::CheckLanguage();
    EXPECT_EQ(GameMain::Language(), LanguageSetting::kJapanese);
    EXPECT_EQ(ScreenManager::TextBaseSize, 30.0f);

    engine::SetSystemLanguage(engine::SystemLanguage::English);
    GameMain::CheckLanguage();
    EXPECT_EQ(GameMain::Language(), LanguageSetting::kJapanese) << "a later change of the system is not taken";
    EXPECT_EQ(ScreenManager::TextBaseSize, 30.0f);

    GameMain::ClearRegistry();
    GameMain::CheckLanguage();
    EXPECT_EQ(GameMain::Language(), LanguageSetting::kEnglish);
    EXPECT_EQ(ScreenManager::TextBaseSize, 24.0f);

    GameMain::ClearRegistry();
    engine::SetSystemLanguage(system);
    ScreenManager::TextBaseSize = textSize;
}

}  // namespace
}  // namespace ember
