#include "menu/screens/tournament/tournament_screens.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <vector>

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
#include "text/widgets/ui_label.h"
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

TEST_F(Tournament, ThePartysBandIsCalledAfterTheHeroAndTheOthersByTheirOwnNames) {
    GameMain::Progress()._heroName = "Bram";
    for (const auto& [language, band] : {std::pair{LanguageSetting::kEnglish, " Bram's Company "},
                                         std::pair{LanguageSetting::kJapanese, " Bramの隊 "}}) {
        GameMain::SetLanguage(language);
        auto* bracket = Open<BracketScreen>(kBracket);
        ASSERT_NE(bracket, nullptr);
        const auto& seats = TournamentBracket::GetSeats();
        for (int seat = 0; seat < TournamentBracket::kSeats; ++seat) {
            const auto label = bracket->FindChild<UiLabel>(fmt::format("msg_system_none_Seat{}", seat + 1));
            ASSERT_NE(label, nullptr);
            if (seats[static_cast<std::size_t>(seat)] == TournamentBracket::kPlayer) {
                EXPECT_EQ(label->GetText(), band);
            } else {
                EXPECT_EQ(label->GetText().find('<'), std::string::npos) << label->GetText();
            }
        }
    }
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

TEST_F(Tournament, TheLinesGildEachBoutsWinnerFromItsBoxAndFadeTheLoser) {
    using Kind = BracketScreen::BracketLine::Kind;
    TournamentBracket::AdvanceRound();
    TournamentBracket::AdvanceRound();  // The first round is played.
    const auto lines = BracketScreen::ComputeLines(TournamentBracket::GetRound());
    // Two strokes a side for ten bouts, one a side for the final.
    ASSERT_EQ(lines.size(), 42U);
    const auto& winners = TournamentBracket::GetMatchWinners();
    for (int match = 0; match < TournamentBracket::kMatches; ++match) {
        std::vector<BracketScreen::BracketLine> own;
        std::ranges::copy_if(lines, std::back_inserter(own), [match](const auto& line) { return line.match == match; });
        const int won = static_cast<int>(std::ranges::count(own, Kind::Won, &BracketScreen::BracketLine::kind));
        const int lost = static_cast<int>(std::ranges::count(own, Kind::Lost, &BracketScreen::BracketLine::kind));
        if (match > 3) {
            EXPECT_EQ(won + lost, 0) << "bout " << match << " is still to be fought";
            continue;
        }
        EXPECT_EQ(won, 2) << "bout " << match;
        EXPECT_EQ(lost, 2) << "bout " << match;
        // The gold leaves the winner's box at the middle of its row.
        const int seat = winners[static_cast<std::size_t>(match)];
        const float edge = seat < 6 ? 370.0F : 590.0F;
        const float middle = 54.0F + 74.0F * static_cast<float>(seat % 6) + 32.0F;
        EXPECT_TRUE(std::ranges::any_of(own,
                                        [&](const auto& line) {
                                            return line.kind == Kind::Won && (line.top + line.bottom) / 2 == middle &&
                                                   line.left <= edge && line.right >= edge &&
                                                   line.right - line.left > line.bottom - line.top;
                                        }))
            << "bout " << match << ", seat " << seat;
    }
}

TEST_F(Tournament, TheChampionsGoldReachesTheCupFromItsSide) {
    using Kind = BracketScreen::BracketLine::Kind;
    for (int showing = 0; showing < 5; ++showing) {
        TournamentBracket::AdvanceRound();
    }
    const auto lines = BracketScreen::ComputeLines(TournamentBracket::GetRound());
    const int champion = TournamentBracket::GetMatchWinners()[TournamentBracket::kMatches - 1];
    int reached = 0;
    for (const auto& line : lines) {
        EXPECT_NE(line.kind, Kind::Open) << "every bout is fought";
        if (line.match == TournamentBracket::kMatches - 1 && line.kind == Kind::Won) {
            // The champion's stroke runs from its half of the screen to the cup in the middle.
            EXPECT_EQ(champion < 6, line.right < 480.0F);
            ++reached;
        }
    }
    EXPECT_EQ(reached, 1);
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
