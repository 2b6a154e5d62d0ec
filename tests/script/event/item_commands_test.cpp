// Item storage, random variables and the words that do nothing, on the real game.

#include <gtest/gtest.h>

#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventTest;

TEST_F(EventTest, ItemsGoIntoStorageFromTheWorkValues) {
    LoadScripts("store|SetWork $00$03\n|SetWork $01$02\n|AddToStock\n|end\n");
    GameMain::Progress()._storage[3] = 1;
    Start("store");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Progress()._storage[3], 3);
}

TEST_F(EventTest, ARandomVariableStaysWithinItsBounds) {
    struct Case {
        std::string_view argument;
        int low;
        int high;
    };
    for (const Case& c :
         {Case{"elder_answer,5,5", 5, 5}, Case{"elder_answer,0a,0c", 10, 12}, Case{"elder_answer", 0, 15}}) {
        SCOPED_TRACE(c.argument);
        LoadScripts("roll|RandomVariable " + std::string(c.argument) + "\n|end\n");
        for (int i = 0; i < 20; ++i) {
            Start("roll");
            ASSERT_TRUE(RunToEnd());
            EXPECT_GE(Variable("elder_answer"), c.low);
            EXPECT_LE(Variable("elder_answer"), c.high);
        }
    }
}

TEST_F(EventTest, WordsWithoutEffectChangeNothingAndAMissingWordIsPassedOver) {
    LoadScripts(
        "quiet|RandomVariable no_such_name,1,1\n|QueryValue\n|NoEffect x\n|NoEffect\n|SetVar $<elder_answer>$4\n"
        "|end\n");
    Start("quiet");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 4);
}

}  // namespace
}  // namespace ember
