#include <benchmark/benchmark.h>

#include "storage/save/save_file.h"

namespace ember {
namespace {

/// A whole game to the bytes of its file and back. It has to fit into one frame's 16 ms.
void SaveRoundTrip(benchmark::State& state) {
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
}
BENCHMARK(SaveRoundTrip)->Name("Save/RoundTrip")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
