#include <benchmark/benchmark.h>

#include "core/game_registry.h"
#include "storage/save/save_file.h"
#include "support/event_engine.h"

namespace ember {
namespace {

/// A whole game to the bytes of its file and back. It has to fit into one frame's 16 ms.
void SaveRoundTrip(benchmark::State& state) {
    // The characters take their figures from the names that the event engine holds.
    test::RegisterEventEngine();
    const CharacterArray characters = CharacterArray::FromMaster();
    ProgressRecord progress;
    progress.Reset();
    progress._progressValues.fill(123'456);
    progress._storage.fill(9);

    for ([[maybe_unused]] auto round : state) {
        const Bytes file = EncodeSaveFile(SaveFileData::Capture(progress, characters).ToJson());
        SavedGame game = SaveFileData::FromJson(*DecodeSaveFile(file)).Restore();
        benchmark::DoNotOptimize(game);
    }
    GameRegistry::Get().events = nullptr;
}
BENCHMARK(SaveRoundTrip)->Name("Save/RoundTrip")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
