// The event scripts: a long run of commands that finish at once, and a frame in which no script runs.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kLines = 1000;

struct EventSetUp : test::GameTest {
    void TestBody() override {}

    EventSetUp() {
        BootIdle();
        GameMain::SetState(MainState::Field);
        // A script of many lines that all finish in the frame, looping back to its start.
        std::string rows = ";h|\n;|\n|end\nbusy|SetWork $01$00\n";
        for (int line = 0; line < kLines; ++line) {
            rows += line % 2 == 0 ? "|Inc $01\n" : "|IfWorkEqual $01$02\n|Nop\n";
        }
        rows += "|goto busy\n";
        EventScriptEngine::Sources sources{rows, "name,command\n,\n", "graphic,name\n0,wren\n"};
        GameRegistry::Get().events = std::make_shared<EventScriptEngine>(sources, std::make_unique<TextLineTables>());
        GameMain::Events().CreateMessageWindows();
    }
};

/// One frame of a script that runs a thousand lines before it waits.
void EventLines(benchmark::State& state) {
    EventSetUp setUp;
    GameMain::StartEventByName("busy", -1);
    for ([[maybe_unused]] auto frame : state) {
        GameMain::Events().Update();
    }
    state.counters["lines"] = kLines;
}

/// The engine's frame while no script runs.
void EventIdle(benchmark::State& state) {
    EventSetUp setUp;
    for ([[maybe_unused]] auto frame : state) {
        GameMain::Events().Update();
    }
}

BENCHMARK(EventLines)->Name("Update/EventLines")->Unit(benchmark::kMicrosecond);
BENCHMARK(EventIdle)->Name("Update/EventIdle")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember
