// A match of the trading game: the board and two piles with coins falling onto them, drawn every frame; the rules'
// own step of a match; and one turn of the market.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "minigame/management_game.h"
#include "minigame/match/coin_pile.h"
#include "minigame/match/match_board.h"
#include "minigame/match/match_controller.h"
#include "minigame/match_fixture.h"
#include "support/game_test.h"
#include "support/render_test.h"

namespace ember {
namespace {

// Times the trading game at three levels, each from the same random seed. MatchFrame draws a board
// and two piles that PilesSetUp owns, without a controller. MatchUpdate steps a MatchController,
// and MarketTurn advances ManagementGame alone; both start from RulesSetUp, which writes the match
// settings before a controller is built.
constexpr std::int64_t kPledge = 5'000'000'000;

struct PilesSetUp : test::RenderTest {
    void TestBody() override {}

    PilesSetUp() {
        board.Init(960, 540, true);
        player.Init(nullptr, true);
        rival.Init(nullptr, true);
        player.SetPosition(660, 320);
        rival.SetPosition(300, 320);
        // Forty frames run ahead of the timing, so the piles have already been given coins when it
        // starts.
        for (int n = 0; n < 40; ++n) {
            Frame();
        }
        App().SetRasterizing(true);
    }
    ~PilesSetUp() override {
        player.Release();
        rival.Release();
        board.Destroy();
    }

    void Frame() {
        Draw([this] {
            // Sweeps from -256 up to 255 and jumps back: frame 256 gives 0 and frame 512 gives
            // -256 again.
            board.SetGauge(gauge++ % 512 - 256);
            board.Step();
            board.Draw();
            for (CoinPile* pile : {&player, &rival}) {
                // A pile gets its next amount only once it has settled, which keeps coins coming
                // for as long as the benchmark runs.
                if (pile->IsSettled()) {
                    pile->AddAmount(kPledge);
                }
                pile->Animate();
                pile->Layout();
            }
        });
    }

    MatchBoard board;
    CoinPile player;
    CoinPile rival;
    int gauge = 0;
};

void MatchFrame(benchmark::State& state) {
    GameUtil::Seed(1);
    PilesSetUp setUp;
    for ([[maybe_unused]] auto frame : state) {
        setUp.Frame();
        glFinish();
    }
}

struct RulesSetUp : test::GameTest {
    void TestBody() override {}

    RulesSetUp() {
        BootIdle();
        ManagementGame::SetMatchMode(0);
        ManagementGame::SetMatchEntry(5);
        ManagementGame::SetRivalIndex(0);
    }
};

void MatchUpdate(benchmark::State& state) {
    GameUtil::Seed(1);
    RulesSetUp setUp;
    // Declared before the match that is built on it, and so destroyed after it.
    test::QuietSurroundings surroundings;
    MatchController match(surroundings);
    for ([[maybe_unused]] auto frame : state) {
        // Any other state means that the match has left play. It is then ended and driven round to
        // Start with the clock stopped; that loop has no other way out, so RequestEnd must lead
        // back to Start.
        if (match.GetState() != MatchState::Play && match.GetState() != MatchState::WaitForMatchScreen &&
            match.GetState() != MatchState::Intro && match.GetState() != MatchState::Start) {
            state.PauseTiming();
            match.RequestEnd();
            while (match.GetState() != MatchState::Start) {
                match.Update();
            }
            state.ResumeTiming();
        }
        // Keeps an event at hand for the steps in play; adding one only to an empty list stops the
        // list from growing.
        if (match.GetState() == MatchState::Play && match.GetEvents().empty()) {
            match.AddEvent(true, MatchEventKind::Funds, 500, -1);
        }
        match.Update();
    }
}

void MarketTurn(benchmark::State& state) {
    GameUtil::Seed(1);
    RulesSetUp setUp;
    // Nothing is reset between turns, so each goes on from the market that the last one left.
    for ([[maybe_unused]] auto turn : state) {
        ManagementGame::AdvanceTurn();
        ManagementGame::DrawChallenge();
    }
}

}  // namespace

BENCHMARK(MatchFrame)->Name("Frame/Match")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MatchUpdate)->Name("Update/Match")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MarketTurn)->Name("Update/MarketTurn")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace ember
