#include "menu/screens/tournament/tournament_screens.h"

#include <gtest/gtest.h>

#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/thread_pool.h"
#include "minigame/tournament_bracket.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "sound/sound_player_pool.h"
#include "storage/file_util.h"
#include "support/menu_screen_test.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr auto kBracket = static_cast<ScreenId>(42);
constexpr auto kPartyOrder = static_cast<ScreenId>(43);

class Tournament : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootWithAnEmptyBag();
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 3;
        for (int slot = 0; slot < 6; ++slot) {
            progress._members[slot] = slot < 3 ? slot : kNoCharacter;
            progress._formationSlots[slot] = progress._members[slot];
        }
        TournamentBracket::Start(progress);
    }

    /// From the bracket, through the curtains, to the party's order standing ready for commands.
    PartyOrderScreen* ReachPartyOrder() {
        PressKey("Return");
        auto* order = Top<PartyOrderScreen>(kPartyOrder);
        if (order) {
            RunUntil([order] { return order->GetMode() == PartyOrderScreen::Mode::Commands; }, 200);
        }
        return order;
    }
};

TEST_F(Tournament, TheFirstShowingDecidesNothingAndDecideDrawsTheCurtainsToThePartyOrder) {
    auto* bracket = Open<BracketScreen>(kBracket);
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(TournamentBracket::GetRound(), 0);
    for (const int stage : bracket->GetStages()) {
        EXPECT_EQ(stage, 0);
    }
    EXPECT_EQ(bracket->GetFinish(), BracketScreen::Finish::Pending);
    PressKey("Return");
    EXPECT_TRUE(bracket->IsClosing());
    const float before = bracket->GetCurtain(1)->GetLocalPosition().x;
    Frame();
    EXPECT_FLOAT_EQ(bracket->GetCurtain(1)->GetLocalPosition().x - before,
                    32.0F);  // 720 away, in 30 steps of 240 more.
    auto* order = Top<PartyOrderScreen>(kPartyOrder);
    ASSERT_NE(order, nullptr);
    EXPECT_NE(AudioManager::BgmPool()->Find("sound/music/tune_038.sab"), nullptr);
}

TEST_F(Tournament, TheGroundsAndStatBoxesPicturesDecodeWhileTheCurtainsCloseAndThePartyOrderTakesThemAll) {
    ASSERT_NE(Open<BracketScreen>(kBracket), nullptr);
    const std::size_t pending = FileUtil::PendingDecodeCount();
    PressKey("Return");
    // The grounds have several pages; the stat boxes have six glyphs and ten digits.
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 2 + MemberStatBox::kGlyphs.size() + MemberStatBox::kDigitCount);
    ASSERT_NE(Top<PartyOrderScreen>(kPartyOrder), nullptr);
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
}

TEST_F(Tournament, TheBracketsPicturesAreAskedForWithItsRequestAndReachTheDeviceInTheFramesBeforeItOpens) {
    App().SetRasterizing(true);
    // What the frames before the opening send must not hang on how busy the machine is.
    App().SetUploadBudget(1.0);
    const engine::FrameWork& work = engine::Renderer::Current()->GetFrameWork();
    // The field's own pictures go first.
    Frames(3);
    ASSERT_TRUE(RunUntil([&work] { return work.uploads == 0; }, 10));
    // An earlier screen loaded the backdrop, but never showed it.
    MenuResourceCache::Load(MenuManager::BackdropPath(MenuManager::kDefaultBackdrop));
    const std::size_t pending = FileUtil::PendingDecodeCount();
    Manager().RequestScreen(kBracket, false);
    // The cup, the beads, the curtains, and the decide button with its pressed twin.
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 5);
    // Each frame's decodes are done by the next, as in a frame of its full length.
    const auto frame = [this] {
        engine::ThreadPool::Shared().WaitUntilIdle();
        Frame();
    };
    int sentAhead = 0;
    frame();
    while (Manager().GetCurrentScreen() == nullptr) {
        sentAhead += work.uploads;
        ASSERT_LT(sentAhead, 1000) << "the bracket never opens";
        frame();
    }
    // Those five, the backdrop and the frames' nine pieces, which were decoded at the start but never drawn.
    EXPECT_GE(sentAhead, 5 + 1 + 9);
    // The frame that opens it sends only what the pack has no picture of: the entrants' names' glyphs, and the lead's
    // figure with its colours.
    EXPECT_LE(work.uploads, 3);
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
    App().SetRasterizing(false);
}

TEST_F(Tournament, CurtainsStartJustOutOfSightOnNarrowScreens) {
    EXPECT_FLOAT_EQ(BracketScreen::CurtainDistance(1.0F), 720.0F);
    EXPECT_FLOAT_EQ(BracketScreen::CurtainDistance(1.2F), 720.0F);
    EXPECT_FLOAT_EQ(BracketScreen::CurtainDistance(0.75F), 600.0F);
}

TEST_F(Tournament, SwappingTwiceRestoresTheOrderAndFightingWritesItAndNamesTheOpponent) {
    ASSERT_NE(Open<BracketScreen>(kBracket), nullptr);
    PartyOrderScreen* order = ReachPartyOrder();
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->GetMode(), PartyOrderScreen::Mode::Commands);
    const auto swapFirstTwo = [&] {
        PressKey("Return");  // The first member...
        EXPECT_TRUE(order->IsPicking());
        PressKey("Down");
        PressKey("Return");  // ...trades places with the second.
        EXPECT_EQ(order->GetMode(), PartyOrderScreen::Mode::Swapping);
        RunUntil([order] { return order->GetMode() == PartyOrderScreen::Mode::Members; }, 200);
    };
    PressKey("Down");
    PressKey("Return");  // Change the order.
    ASSERT_EQ(order->GetMode(), PartyOrderScreen::Mode::Members);
    swapFirstTwo();
    EXPECT_EQ(order->GetOrder()[0], 1);
    EXPECT_EQ(order->GetOrder()[1], 0);
    EXPECT_EQ(GameMain::Progress()._formationSlots[0], 0);  // Nothing is written before the fight.
    swapFirstTwo();                                         // The cursor went back to the first pick.
    EXPECT_EQ(order->GetOrder()[0], 0);
    swapFirstTwo();
    // Picking one and deciding on it again lets it go.
    PressKey("Return");
    EXPECT_TRUE(order->IsPicking());
    PressKey("Return");
    EXPECT_FALSE(order->IsPicking());
    PressKey("Escape");
    ASSERT_EQ(order->GetMode(), PartyOrderScreen::Mode::Commands);
    PressKey("Up");
    PressKey("Return");  // Fight.
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_EQ(progress._formationSlots[0], 1);
    EXPECT_EQ(progress._formationSlots[1], 0);
    EXPECT_EQ(progress._formationSlots[2], 2);
    EXPECT_EQ(progress._formationSlots[3],
              kNoCharacter);  // Places past the party hold nobody, not the first character.
    EXPECT_EQ(GameMain::Events()._menuResult, PartyOrderScreen::kFight);
    EXPECT_EQ(progress._progressValues[PartyOrderScreen::kOpponentVariable], TournamentBracket::GetNextOpponent());
    EXPECT_TRUE(RunUntil(MainState::Field, 200));
}

TEST_F(Tournament, StandingDownAnswersTwoAndKeepsTheOrder) {
    ASSERT_NE(Open<BracketScreen>(kBracket), nullptr);
    PartyOrderScreen* order = ReachPartyOrder();
    ASSERT_NE(order, nullptr);
    PressKey("Up");  // Round to the last command.
    PressKey("Return");
    EXPECT_EQ(GameMain::Events()._menuResult, PartyOrderScreen::kStandDown);
    EXPECT_EQ(GameMain::Progress()._formationSlots[3], kNoCharacter);
}

TEST_F(Tournament, TheFifthShowingLetsTheBeadsRunThenShowsTheWinnerAndLeaves) {
    for (int showing = 0; showing < 4; ++showing) {
        TournamentBracket::AdvanceRound();
    }
    auto* bracket = Open<BracketScreen>(kBracket);
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(TournamentBracket::GetRound(), TournamentBracket::kDecided);
    int champions = 0;
    for (const int stage : bracket->GetStages()) {
        champions += stage == 4 ? 1 : 0;
    }
    EXPECT_EQ(champions, 1);
    EXPECT_EQ(bracket->GetFinish(), BracketScreen::Finish::Moving);
    PressKey("Return");  // The beads still run: nothing yet.
    EXPECT_FALSE(Manager().IsClosing());
    ASSERT_TRUE(RunUntil([bracket] { return bracket->GetFinish() == BracketScreen::Finish::Shown; }, 400));
    PressKey("Return");
    EXPECT_TRUE(RunUntil(MainState::Field, 200));
}

}  // namespace
}  // namespace ember
