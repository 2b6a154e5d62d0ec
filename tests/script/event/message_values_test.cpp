// Names and sums of money put into the message text.

#include <gtest/gtest.h>

#include <vector>

#include "data/progress/progress_record.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventTest;
using InputState = EventScriptEngine::InputState;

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
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
        EXPECT_EQ(Engine().VisibleText(), c.expected);
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(EventTest, ThePartnerBecomesTheSubjectByTheSecondMember) {
    struct Case {
        std::vector<int> members;
        int number;  ///< The object number that the subject resolves from; 0 leaves it alone.
    };
    for (const Case& c : {Case{{0}, 0}, Case{{0, 9}, 0}, Case{{0, 1}, 129}, Case{{0, 9, 2}, 130}}) {
        SCOPED_TRACE(c.members.size());
        LoadScripts("partner|CheckPartyState\n|end\n");
        for (const int member : c.members) {
            GameMain::Progress().AddMember(member);
        }
        constexpr int kUntouched = 77;
        Engine()._subjectObject = kUntouched;
        Start("partner");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Engine()._subjectObject, c.number == 0 ? kUntouched : Engine().ResolveObjectNumber(c.number));
    }
}

}  // namespace
}  // namespace ember
