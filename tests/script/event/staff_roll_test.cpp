// The staff roll on the real game: credit lines and title cards, and the wait until they have all gone.

#include <gtest/gtest.h>

#include "data/progress/progress_record.h"
#include "script/event/event_test.h"
#include "text/windows/captions.h"

namespace ember {
namespace {

using test::EventTest;

class StaffRoll : public EventTest {
protected:
    ~StaffRoll() override {
        CaptionSettings::Get().scrollSpeed = 4;
        CaptionSettings::Get().lineSpacing = 40;
        EventScriptEngine::_staffRollHeadingSize = 22.0f;
        EventScriptEngine::_staffRollBodySize = 30.0f;
    }
};

TEST_F(StaffRoll, LinesAndCardsRunAndTheScriptWaitsUntilAllHaveGone) {
    LoadScripts(
        "roll|BuildList scroll 20 40\n|BuildList timing 2 4 4 4\n|BuildList card 0 200 1\n|BuildList card 0 260 $4\n"
        "|BuildList lines 0 3 4\n|BuildList lines 0 90 91\n|BuildList wait\n|SetVar $<elder_answer>$1\n|end\n");
    Start("roll");
    RunFrames(3);
    CaptionSettings& settings = CaptionSettings::Get();
    EXPECT_EQ(settings.runningCaptions, 3) << "two credit lines and one card; numbers without a row make nothing";
    EXPECT_EQ(Engine()._staffRollEntries.size(), 0u) << "the wait hands the cards over";
    EXPECT_TRUE(Engine().IsEventRunning());
    EXPECT_EQ(Variable("elder_answer"), 0);

    // The lower line starts 40 below the first at 540 and rises 20 a frame until it is above the screen.
    ASSERT_TRUE(RunUntil([] { return CaptionSettings::Get().runningCaptions == 0; }, 60));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

TEST_F(StaffRoll, HeadingsAndBodiesTakeTheirSizesInEitherLanguage) {
    struct Case {
        int language;
        int line;
        std::string_view text;
        float size;
    };
    // Sizes are given for the first language; the second draws them at 24/30.
    for (const Case& c : {Case{1, 3, "Story and scripts", 20.0f}, Case{1, 4, "The Emberroad writers", 24.0f},
                          Case{0, 1, "Emberroad", 25.0f}, Case{0, 2, "", 30.0f}}) {
        SCOPED_TRACE(c.line);
        LoadScripts("sizes|BuildList sizes 25 30\n|end\n");
        GameMain::SetLanguage(c.language);
        Start("sizes");
        ASSERT_TRUE(RunToEnd());
        const auto line = EventScriptEngine::GetStaffRollLine(c.line);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->text, c.text);
        EXPECT_FLOAT_EQ(line->size, c.size);
        EXPECT_FALSE(EventScriptEngine::GetStaffRollLine(90).has_value());
    }
}

}  // namespace
}  // namespace ember
