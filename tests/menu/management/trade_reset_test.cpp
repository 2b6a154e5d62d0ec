#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../minigame/management_fixture.h"
#include "core/game_main.h"
#include "engine/object/live_count.h"
#include "menu/screens/management/match_screens.h"
#include "menu/screens/management/trade_screen.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"
#include "support/live_counts.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// A place in the trading ledger or its bidding, and the keys that reach it from the hub.
struct TradeMoment {
    const char* name;
    std::vector<std::string> keys;
    /// What stands once the keys are pressed ("wait N" lets frames go by, "mash" presses Return until it stands).
    std::function<bool()> reached;
};

class TradeReset : public test::MenuScreenTest {
protected:
    /// Frames for the title to stand after a reset.
    static constexpr int kTitleSettling = 60;

    void SetUp() override {
        BootWithAnEmptyBag();
        test::UseShippedManagementTables();
        TakeErrorCount();
    }
    void TearDown() override { ManagementGame::DropState(); }

    static MatchController& Match() { return GameMain::Match(); }
    static bool Shows(ScreenId id) { return Manager().GetIdleScreen() && Manager().GetTopScreenId() == id; }

    /// A new ledger's hub, then the keys, each given time to take effect.
    bool Reach(const TradeMoment& moment) {
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        ManagementGame::ScenarioIndex = 0;
        // Over the title that the last reset reached, as the ledger opens over the field.
        RunFrames(kTitleSettling);
        GameMain::SetState(MainState::Menu);
        if (Open<MenuScreen>(TradeScreenId::kHubAgain) == nullptr) {
            return false;
        }
        for (const std::string& key : moment.keys) {
            if (key.starts_with("wait ")) {
                RunFrames(std::stoi(key.substr(5)));
            } else if (key == "mash") {
                for (int press = 0; press < 60 && !moment.reached(); ++press) {
                    PressKey("Return");
                    RunFrames(15);
                }
            } else {
                PressKey(key);
                RunFrames(20);
            }
        }
        return RunUntil(moment.reached, 600);
    }

    /// What stands, for a failure's message.
    static std::string Where() {
        return "main state " + std::to_string(static_cast<int>(GameMain::State())) + ", screen " +
               std::to_string(static_cast<int>(Manager().GetTopScreenId())) + ", match " +
               std::to_string(static_cast<int>(Match().GetState()));
    }

    /// The title, after the fade that a reset runs.
    bool ResetToTitle() {
        GameMain::RequestReset();
        const bool atTitle = RunUntil(MainState::Title, 600);
        RunFrames(10);
        return atTitle && !GameMain::Flags().resetRequested;
    }
};

TEST_F(TradeReset, AResetAnywhereInTheLedgerOrABiddingReachesTheTitleAndLeavesNothingBehind) {
    const std::vector<std::string> toTheBoard{"Down", "Return", "Return", "Left", "Return"};
    const auto onBoard = [](std::vector<std::string> more) {
        std::vector<std::string> keys{"Down", "Return", "Return", "Left", "Return", "wait 260"};
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const auto inPlay = [] { return Match().GetState() == MatchState::Play; };
    const std::vector<TradeMoment> moments{
        {"the hub", {}, [] { return Shows(TradeScreenId::kHubAgain); }},
        {"the ledger's holdings", {"Return", "Return"}, [] { return Shows(TradeScreenId::kOwned); }},
        {"a holding's page", {"Return", "Return", "Return"}, [] { return Shows(TradeScreenId::kOwnedDetail); }},
        {"the guilds", {"Return", "Right", "Return"}, [] { return Shows(TradeScreenId::kGroups); }},
        {"the roll", {"Return", "Down", "Return"}, [] { return Shows(TradeScreenId::kRanking); }},
        {"the companions", {"Up", "Return", "Down", "Return"}, [] { return Shows(TradeScreenId::kCompanion); }},
        {"the biddings on offer", {"Down", "Return"}, [] { return Shows(TradeScreenId::kDestinations); }},
        {"the question", {"Down", "Return", "Return"}, [] { return Shows(TradeScreenId::kConfirmMove); }},
        {"the board's opening", toTheBoard,
         [] { return GameMain::State() == MainState::ManagementGame && Match().GetState() != MatchState::Start; }},
        {"the bidding", onBoard({}), inPlay},
        {"the holdings to call on", onBoard({"Return"}), [] { return Shows(TradeScreenId::kHoldings); }},
        {"the guilds to call on", onBoard({"Down", "Return"}), [] { return Shows(TradeScreenId::kGuilds); }},
        {"the pledge", onBoard({"Down", "Down", "Return"}), [] { return Shows(TradeScreenId::kPledge); }},
        {"the withdrawal's question", onBoard({"c"}), inPlay},
        {"the result", onBoard({"c", "Return", "wait 200"}), [] { return Match().GetState() != MatchState::Play; }},
        {"the season's turn", onBoard({"c", "Return", "wait 200", "mash"}), [] { return Shows(TradeScreenId::kTurn); }},
    };

    // A bidding played to its result and a reset make whatever a bidding keeps for the next.
    ASSERT_TRUE(Reach(moments.back())) << "the warm-up never reached the season's turn: " << Where();
    ASSERT_TRUE(ResetToTitle());
    const engine::LiveCounts before = test::LiveCountsBeyondCaches();

    for (const TradeMoment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ASSERT_TRUE(Reach(moment)) << "never reached: " << Where();
        ASSERT_TRUE(ResetToTitle());
        EXPECT_EQ(Match().GetState(), MatchState::Start);
        EXPECT_FALSE(Match().GetBoard().IsBuilt());
        const engine::LiveCounts after = test::LiveCountsBeyondCaches();
        EXPECT_LE(after.meshes, before.meshes);
        EXPECT_LE(after.materials, before.materials);
        EXPECT_LE(after.textures, before.textures);
        EXPECT_LE(after.sceneObjects, before.sceneObjects);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A caption set twice as wide takes twice its width, once: the width that a widget reports carries its scale.
TEST_F(TradeReset, AWidgetsDrawnWidthCountsItsScaleOnce) {
    UiLabel caption("Caption", "Worth", {0, 0, 120, 30});
    caption.SetScale(2, 1);
    EXPECT_FLOAT_EQ(DrawnWidth(caption), 240.0F);
    caption.Release();
}

/// A bidding's words, pushed towards a side of the screen with their cloth, stop where their drawn ends meet the
/// screen's margin, however the label is scaled: a label twice as wide reaches twice as far, not four times.
TEST_F(TradeReset, WordsOnAScaledLabelStopAtTheMarginOnEitherSide) {
    constexpr float kEdge = 470;
    UiLabel words("Words", "Worth", {0, 0, 120, 30});
    words.SetScale(2, 1);
    const float width = words.MeasureWidth();
    ASSERT_GT(width, 0.0F);
    ASSERT_LT(width, 240.0F) << "the words are narrower than their box";
    struct Case {
        TextAlign align;
        float pushed;
        float stops;
    };
    for (const Case c :
         {Case{TextAlign::Right, 1000, kEdge - 120}, Case{TextAlign::Left, -1000, -kEdge + 120},
          Case{TextAlign::Centre, -1000, -kEdge + width / 2}, Case{TextAlign::Centre, 1000, kEdge - width / 2}}) {
        words.SetAlignment(c.align);
        EXPECT_FLOAT_EQ(KeepWordsWithin(words, c.pushed, kEdge), c.stops)
            << static_cast<int>(c.align) << " " << c.pushed;
    }
    words.SetAlignment(TextAlign::Right);
    EXPECT_FLOAT_EQ(KeepWordsWithin(words, 10, kEdge), 10) << "words clear of the margin stay where their cloth is";
    words.Release();
}

}  // namespace
}  // namespace ember
