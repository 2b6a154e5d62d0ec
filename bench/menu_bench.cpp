// The field's menu over a party of six, drawn every frame.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kMembers = 6;

struct MenuSetUp : test::GameTest {
    void TestBody() override {}

    MenuSetUp() {
        BootIdle();
        ProgressRecord& progress = GameMain::Progress();
        // Each member and slot gets its own index, so party position 3 holds character 3 and all
        // six positions of the menu are filled.
        for (int member = 0; member < kMembers; ++member) {
            progress._members[member] = member;
            progress._formationSlots[member] = member;
        }
        progress._memberCount = kMembers;
        GameMain::SetState(MainState::Menu);
        MenuManager::GetInstance().RequestScreen(ScreenId::FieldMenu, false);
        // Opening the menu takes place in these six frames, before rasterizing is switched on and
        // before the timed loop starts, so the figure holds only the frames of the open menu.
        RunFrames(6);
        App().SetRasterizing(true);
    }

    void Frame() { RunFrames(1); }
};

void MenuFrame(benchmark::State& state) {
    GameUtil::Seed(1);
    MenuSetUp setUp;
    for ([[maybe_unused]] auto frame : state) {
        setUp.Frame();
        // OpenGL may only queue the draw calls; waiting here puts the drawing itself into the
        // frame's time.
        glFinish();
    }
    state.counters["objects"] = static_cast<double>(MenuManager::GetInstance().GetSharedObjects().size());
}

}  // namespace

BENCHMARK(MenuFrame)->Name("Frame/Menu")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace ember
