// Narration and the game's own notices in the shipped scripts: a line that nobody speaks stands in a window without a
// tail, so that it never seems to come from whoever stands nearest.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/game_main.h"
#include "script/event/event_script_engine.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kCommandColumn = 1;
constexpr int kEnglishColumn = 3;
constexpr int kTailAutomatic = 5;
constexpr int kTailNone = 0;
/// The command that hands the next lines to nobody, in the other balloon.
constexpr std::string_view kNarration = "SwapWindow";

class ShippedNarration : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        TakeErrorCount();
        Engine().CreateMessageWindows();
    }

    static EventScriptEngine& Engine() { return GameMain::Events(); }

    static std::string_view Keyword(int row) {
        const std::string& cell = Engine().Cell(row, kCommandColumn);
        return std::string_view(cell).substr(0, cell.find(' '));
    }

    /// A text row, or a command that shows a text it makes (a name, a number).
    static bool ShowsText(int row) {
        const bool textRow = Engine().Cell(row, kCommandColumn).empty() && !Engine().Cell(row, kEnglishColumn).empty();
        return textRow || Keyword(row).ends_with("Message");
    }

    /// Runs the rows from a narration up to its first text, as the game would, from a window that points its tail at
    /// a speaker; the row of that text, or -1 when the script shows none before another label starts.
    static int RunUpToItsText(int narration) {
        Engine()._windowPlacement = {kTailAutomatic, 0};
        for (int row = narration; row < Engine().RowCount(); ++row) {
            if (row > narration && !Engine().Cell(row, 0).empty()) {
                return -1;
            }
            if (ShowsText(row)) {
                return row;
            }
            Engine().ExecuteLine(Engine().Cell(row, kCommandColumn), Engine().Cell(row, kEnglishColumn));
        }
        return -1;
    }
};

TEST_F(ShippedNarration, EveryNarratedLineStandsInAWindowWithoutATail) {
    int narrations = 0;
    for (int row = 0; row < Engine().RowCount(); ++row) {
        if (Keyword(row) != kNarration) {
            continue;
        }
        const int text = RunUpToItsText(row);
        if (text < 0) {
            continue;
        }
        ++narrations;
        EXPECT_EQ(Engine()._windowPlacement[0], kTailNone)
            << "the narration of row " << row << " points a tail at a figure: " << Engine().Cell(text, kCommandColumn)
            << Engine().Cell(text, kEnglishColumn);
    }
    EXPECT_GT(narrations, 20) << "the shipped scripts' narration is found";
}

}  // namespace
}  // namespace ember
