#include <benchmark/benchmark.h>

#include "battle/flow/battle_flow_manager.h"
#include "core/util/game_util.h"
#include "support/battle_test.h"

namespace ember {
namespace {

/// A new game with five members against five enemies, as the tests make it.
struct RoundSetUp : test::BattleTest {
    void TestBody() override {}

    void Prepare() {
        SetUpParty({0, 1, 2, 3, 4});
        SetUpEnemies({0, 1, 2, 3, 0});
        GameState::BattleOutcome = BattleResult::Undecided;
        Battle().FlowManager->Begin();
        GameState::SceneParticipants.clear();
        GameState::ResultListA.clear();
        for (int position = 0; position < slots::kFieldPositions; ++position) {
            BattleUnit& ally = Ally(position);
            GameState::ResultListA.push_back(
                {ally.GetSlotId(), slots::kFirstEnemy + position, ally.ChooseRandomAction(), 0, 0});
        }
        Battle().FlowManager->SetState(1);
    }
};

/// One round of five allies against five enemies: commands chosen and resolved, nothing drawn.
void Round(benchmark::State& state) {
    RoundSetUp setUp;
    GameUtil::Seed(1);
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        setUp.Prepare();
        state.ResumeTiming();
        GameMain::Preset().FlowManager->RunRound();
        benchmark::DoNotOptimize(GameState::SceneParticipants.data());
    }
}
BENCHMARK(Round)->Name("Battle/Round")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember
