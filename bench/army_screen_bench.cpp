// An army battle on its screen: eighty figures, sixty-four effect sprites in flight, the field scrolling and the strip
// with both armies' bars.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/effects/effect_parts.h"
#include "battle/rules/view/battle_screen.h"
#include "core/util/game_util.h"
#include "effects/panels/battle_side_panel.h"
#include "support/game_test.h"

namespace ember {
namespace {

// Fills both sides of a BattleState, gives it a screen, effects and a backdrop, and times how long
// it takes to draw. The constructor of the set-up brings these up in order, and its Frame wraps
// one DrawFrame in an engine frame. RunArmyScreen then warms up and runs the timed loop for both
// benchmarks, which differ only in whether frames are rasterized and waited for.
constexpr int kPerSide = 40;
constexpr int kHeldFrames = 100000;
/// The field's first scrolling frames prepare what it draws with; they run before the timing, as they would settle
/// the count of timed frames on a busy machine.
constexpr int kWarmUpFrames = 30;

struct ArmyScreenSetUp : test::GameTest {
    void TestBody() override {}

    ArmyScreenSetUp() {
        BootIdle();
        battle = std::make_unique<BattleState>();
        for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
            BattleSide& side = battle->SideOf(id);
            for (int i = 0; i < kPerSide; ++i) {
                CombatantRecord& unit = side.combatants[static_cast<std::size_t>(i)];
                // Eight columns by five rows: unit 13 is in column 5 of row 1, so side A puts it
                // at 210, 58 and side B at 90, 58.
                unit.x = (id == RuleSide::A ? 170 : 50) + 8 * (i % 8);
                unit.y = 40 + 18 * (i / 8);
                unit.homeY = unit.y;
                unit.graphic = i % 8;
                unit.animPeriod = 8;
                unit.frameCount = 2;
                unit.facing = id == RuleSide::A ? 1 : 0;
            }
            side.recordCount = kPerSide;
        }
        battle->SetUpScreen();
        battle->CreateEffectManager();
        battle->backdrop = std::make_shared<BattleSidePanel>();
        battle->backdrop->Setup();
        battle->screen->battleField.SetScrollSpeed(3);
        // Sixty-four marks that rise over the figures and stay.
        for (int slot = 0; slot < BattleEffectManager::kPoolSize; ++slot) {
            const auto mark = battle->effectManager->Spawn<RisingMarkPart>();
            // Slots 0 to 39 go to side A, one for each unit, and the rest start again at unit 0 of
            // side B: slot 45 gives unit 5.
            mark->Setup(slot % kPerSide, 5 + slot % 3, 2, slot < kPerSide ? EffectSide::A : EffectSide::B, 0,
                        kHeldFrames);
        }
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
        }
        battle->screen->battleField.StartEndlessScroll();
    }

    ~ArmyScreenSetUp() override {
        battle->backdrop->Release();
        battle->ReleaseScreen();
    }

    void Frame() {
        // The qualified name is needed, as this Frame hides the inherited one.
        EngineTest::Frame([&] { battle->DrawFrame(); });
    }

    void SetRasterizing(bool rasterize) { App().SetRasterizing(rasterize); }

    std::unique_ptr<BattleState> battle;
};

void RunArmyScreen(benchmark::State& state, bool rasterize) {
    GameUtil::Seed(1);
    ArmyScreenSetUp setUp;
    setUp.SetRasterizing(rasterize);
    // Checked after the set-up's ten frames: with fewer sprites in use the benchmark would time a
    // lighter scene, so it reports an error instead.
    if (setUp.battle->effectManager->SpritesInUse() != BattleEffectManager::kPoolSize) {
        state.SkipWithError("the pool does not lend all its sprites");
        return;
    }
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        setUp.Frame();
        if (rasterize) {
            // Finishes the warm-up's drawing here, so that none of it spills into the first timed
            // frame.
            glFinish();
        }
    }
    for ([[maybe_unused]] auto frame : state) {
        setUp.Frame();
        if (rasterize) {
            glFinish();
        }
    }
}

void ArmyFrame(benchmark::State& state) {
    RunArmyScreen(state, true);
}

void ArmyUpdate(benchmark::State& state) {
    RunArmyScreen(state, false);
}

BENCHMARK(ArmyFrame)->Name("Frame/Army")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArmyUpdate)->Name("Update/Army")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
