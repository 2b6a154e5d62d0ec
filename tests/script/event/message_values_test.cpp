// Names and sums of money put into the message text.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "script/event/event_test.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventTest;
using InputState = EventScriptEngine::InputState;

// Sums are cut, never rounded. ScaledValueMessage4 divides by 10000, so 123456789 shows 12345, and
// ScaledValueMessage8 by 100000000. MoneyGroupMessage1 counts in millions with two decimals:
// 123.456789 shows 123.45, and 5000, being 0.005, shows a plain 0. MoneyGroupMessage2 counts in
// thousands of millions with one decimal. The argument $100 is hexadecimal, hence 256.
TEST_F(EventTest, MoneyAndNamesAreShownInTheirUnits) {
    struct Case {
        std::string_view command;
        int money;
        std::string expected;
    };
    const Case cases[] = {
        {"ScaledValueMessage4", 123456789, "12345"}, {"ScaledValueMessage8", 1234567890, "12"},
        {"MoneyGroupMessage1", 123456789, "123.45"}, {"MoneyGroupMessage1", 5000, "0"},
        {"MoneyGroupMessage2", 1234567890, "1.2"},   {"NumberMessage $100", 0, "place 256"},
        {"ValueMessage $100", 0, "register 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        LoadScripts("show|" + std::string(c.command) + "\n|show\n|end\n");
        GameMain::Progress().SetMoney(c.money);
        Start("show");
        // The text is read while the script waits for the key, since it is gone from view once the
        // message is confirmed.
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
        EXPECT_EQ(Engine().VisibleText(), c.expected);
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventTest, ThePartnerBecomesTheSubjectByTheSecondMember) {
    struct Case {
        std::vector<int> members;
        int number;  ///< The object number that the subject resolves from; 0 leaves it alone.
    };
    // The object number is 128 plus the member's: 1 gives 129 and 2 gives 130. Member 9 does not
    // count as a partner, so in {0, 9, 2} the choice falls on 2, and in {0, 9} there is nobody to
    // choose.
    for (const Case& c : {Case{{0}, 0}, Case{{0, 9}, 0}, Case{{0, 1}, 129}, Case{{0, 9, 2}, 130}}) {
        SCOPED_TRACE(c.members.size());
        LoadScripts("partner|CheckPartyState\n|end\n");
        for (const int member : c.members) {
            GameMain::Progress().AddMember(member);
        }
        // A value of its own shows whether the command left the subject alone or set it.
        constexpr int kUntouched = 77;
        Engine()._subjectObject = kUntouched;
        Start("partner");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Engine()._subjectObject, c.number == 0 ? kUntouched : Engine().ResolveObjectNumber(c.number));
    }
}

TEST_F(EventTest, NoticesStandCentredInTheFirstWindowUntilTheConfirmKeyAfterTheirDelay) {
    struct Case {
        int language;
        bool byName;
        int value;
        std::string expected;
        int textWidth;  ///< 0: the measured width of the text + 32.
    };
    // Only a count of 1 takes the singular; 0 and 2 both read "items". The article follows the
    // name's first letter, as in "an Oath Blade".
    const Case cases[] = {
        {1, false, 1, "Received 1 item.", 600},      {1, false, 2, "Received 2 items.", 600},
        {1, false, 0, "Received 0 items.", 600},     {0, false, 3, "3個", 600},
        {1, true, 3, "Received a Cure-all.", 0},     {1, true, 9, "Received a Road Sword.", 0},
        {1, true, 13, "Received an Oath Blade.", 0},
    };
    LoadScripts("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        GameMain::SetLanguage(c.language);
        // A pending balloon of another speaker is cleared first.
        Engine()._activeWindow = 1;
        if (c.byName) {
            Engine().ShowNameNotice(c.value);
        } else {
            Engine().ShowCountNotice(c.value);
        }
        EXPECT_EQ(Engine()._activeWindow, 0);
        EXPECT_EQ(Engine().GetInputState(), InputState::FieldMessage);
        MessageWindow& window = Engine().Window(0);
        EXPECT_EQ(window.lines[0].text, c.expected);
        const int textWidth = c.textWidth != 0 ? c.textWidth : ScreenManager::MeasureText(c.expected) + 32;
        EXPECT_EQ(window.windowWidth, 50 + textWidth);
        EXPECT_EQ(window.windowHeight, 90);
        // The window is centred on x = 480 but never starts left of 125. At a text width of 600 it
        // is 650 wide and starts at 480 - 325 = 155; the limit takes hold above a width of 710.
        EXPECT_EQ(window.windowX, std::max(125, 480 - window.windowWidth / 2));
        EXPECT_EQ(window.windowY, 225);
        EXPECT_EQ(Engine()._windowX, 0);
        EXPECT_EQ(Engine()._windowY, 0);
        EXPECT_EQ(Engine().GetWindowState(0), EventScriptEngine::WindowState::Confirming);

        // A key held from before the notice does not close it at once.
        PressKey("Return");
        EXPECT_EQ(Engine().GetInputState(), InputState::FieldMessage);
        // Six frames are enough for the delay to pass, after which the same key closes the notice
        // and empties the window.
        for (int frame = 0; frame < 6; ++frame) {
            Frame();
        }
        PressKey("Return");
        EXPECT_EQ(Engine().GetInputState(), InputState::None);
        EXPECT_TRUE(Engine().Window(0).IsIdle());
    }
    // The language is set on the game as a whole, not on this fixture, so it is put back to
    // English whichever case comes last.
    GameMain::SetLanguage(1);
}

}  // namespace
}  // namespace ember
