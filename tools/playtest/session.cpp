#include "playtest/session.h"

#include <sys/resource.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/tool_runner.h"
#include "core/game_bootstrap.h"
#include "engine/app/time.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "engine/platform/thread_pool.h"
#include "playtest/script.h"

namespace playtest {
namespace {

using Recording = ember::LockStepSound::Recording;

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

Session::Session(const SessionOptions& options)
    : _options(options),
      _sound(options.audioFile.empty() ? Recording::Off : Recording::On, options.seed),
      _application(options.app) {
    engine::Random::Shared().Seed(options.seed);
    _application.SetRasterizing(options.drawAll);
    ember::InstallGame();
}

void Session::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        const double start = engine::Time::GetRealTime();
        const bool running = _application.Step();
        _updateMilliseconds.push_back(static_cast<float>((engine::Time::GetRealTime() - start) * 1000));

        engine::ThreadPool::Shared().WaitUntilIdle();
        _sound.Step(engine::Time::GetDeltaTime());
        if (engine::ReportedErrorCount() > 0) {
            throw Failure("the game reported an error");
        }
        if (!running) {
            throw Failure("the game has ended");
        }
    }
}

void Session::WriteReports() const {
    if (!_options.audioFile.empty()) {
        _sound.WriteWav(_options.audioFile);
    }
    if (!_options.statsFile.empty()) {
        content::WriteIfChanged(std::filesystem::absolute(_options.statsFile), engine::AsBytes(DescribeStats()));
    }
}

std::string Session::DescribeStats() const {
    std::vector<float> times = _updateMilliseconds;
    std::ranges::sort(times);
    const auto percentile = [&](std::size_t percent) {
        return times.empty() ? 0.0f : times[(times.size() - 1) * percent / 100];
    };
    const engine::LiveCounts live = engine::GetLiveCounts();
    const nlohmann::ordered_json stats = {
        {"frames", times.size()},
        {"updateMedianMs", percentile(50)},
        {"update99thMs", percentile(99)},
        {"updateWorstMs", percentile(100)},
        {"worstFrame", std::ranges::max_element(_updateMilliseconds) - _updateMilliseconds.begin() + 1},
        {"meshes", live.meshes},
        {"materials", live.materials},
        {"textures", live.textures},
        {"peakMemoryKiB", PeakMemoryKiB()},
    };
    return stats.dump(2) + "\n";
}

}  // namespace playtest
