#include "playtest/session.h"

#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "content/tool_runner.h"
#include "core/game_bootstrap.h"
#include "core/game_main.h"
#include "core/game_registry.h"
#include "engine/app/time.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "engine/platform/thread_pool.h"
#include "field/destination/destination_map.h"
#include "field/tilemap/tile_map.h"
#include "playtest/probes.h"
#include "playtest/script.h"
#include "render/screen_manager.h"

namespace playtest {
namespace {

using Recording = ember::LockStepSound::Recording;

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// What the heap holds now, in the allocator's small blocks and its mapped ones: a leak makes it grow, where the peak
/// may also creep as the heap's free space scatters.
long HeapInUseKiB() {
    constexpr std::size_t kBytesPerKiB = 1024;
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / kBytesPerKiB);
}

constexpr double kMillisecondsPerSecond = 1000;

/// The time that the calling thread has run on a processor: unlike the real time, it leaves out the time that a busy
/// machine gives to other programs.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
/// How often the peak memory is noted, so that growth over a long run shows.
constexpr std::size_t kFramesPerMemorySample = 1000;
/// Frames slower than this are listed one by one.
constexpr float kSlowFrameMs = 16;

/// Changes when a map is loaded and when a battle begins or ends. It goes by the tiles loaded rather than by the
/// place's name, which the field knows before the first map of a game is loaded. The destination map loads a map of
/// its own over the field's.
/// Changes when a map is loaded anew, the same map too, as a new game on the map it was on does: each load makes the
/// first layer's materials afresh.
const void* MapLoadMark() {
    const ember::TileMap& map = ember::GameMain::GetTileMap();
    if (map.layers.empty() || map.layers.front().materials.empty()) {
        return nullptr;
    }
    return map.layers.front().materials.front().Get();
}

/// The states that draw a scene of their own in place of the field, by the name that the scene key gives them: going
/// into one or out of it changes the scene, as a new map does, and the fade or capture that closes the screen for it
/// hides its loading alike.
constexpr std::array<std::pair<ember::MainState, std::string_view>, 3> kOwnScenes{{
    {ember::MainState::Battle, "battle"},
    {ember::MainState::RulesBattle, "army battle"},
    {ember::MainState::ManagementGame, "trading game"},
}};

std::string SceneKey() {
    const ember::MainState state = ember::GameMain::State();
    if (const auto* own = std::ranges::find(kOwnScenes, state, &std::pair<ember::MainState, std::string_view>::first);
        own != kOwnScenes.end()) {
        return std::string(own->second);
    }
    const std::shared_ptr<ember::DestinationMap>& destinations = ember::GameRegistry::Get().overlay;
    if (const ember::TileMap* background = destinations ? destinations->GetBackground() : nullptr) {
        return "destinations " + background->mapName;
    }
    return ember::GameMain::GetTileMap().mapName;
}

nlohmann::ordered_json DescribeWork(const engine::FrameWork& work) {
    return {{"updateMs", work.updateMs},
            {"drawMs", work.drawMs},
            {"guiMs", work.guiMs},
            {"prepareMs", work.prepareMs},
            {"waitMs", work.waitMs},
            {"batches", work.batches},
            {"uploads", work.uploads},
            {"uploadMs", work.uploadMs},
            {"uploadedBytes", work.uploadedBytes},
            {"copies", work.copies},
            {"copyMs", work.copyMs},
            {"targetReads", work.targetReads},
            {"repaintsLeftOut", work.repaintsLeftOut},
            {"clearsLeftOut", work.clearsLeftOut},
            {"repaintQuadsLeftOut", work.repaintQuadsLeftOut}};
}

}  // namespace

Session::Session(const SessionOptions& options)
    : _options(options),
      _sound(options.audioFile.empty() ? Recording::Off : Recording::On, options.seed),
      _application(options.app),
      _windowReady(engine::Time::GetRealTime()) {
    engine::Random::Shared().Seed(options.seed);
    _application.SetRasterizing(options.drawAll);
    if (!options.emptyWindow) {
        ember::InstallGame(options.app.developer);
    }
}

void Session::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        const double start = engine::Time::GetRealTime();
        const double startCpu = ThreadCpuSeconds();
        const bool running = _application.Step();
        RecordFrame(start, engine::Time::GetRealTime(), ThreadCpuSeconds() - startCpu);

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

void Session::RecordFrame(double start, double end, double cpuSeconds) {
    const bool fading = !_options.emptyWindow && ember::ScreenManager::IsScreenCovered();
    std::string sceneKey = _options.emptyWindow ? std::string() : SceneKey();
    const void* loadMark = _options.emptyWindow ? nullptr : MapLoadMark();
    const bool sceneChanged = sceneKey != _sceneKey || loadMark != std::exchange(_mapLoadMark, loadMark);
    _sceneKey = std::move(sceneKey);
    const int firstDraws = engine::Renderer::Current()->GetPreparations().onFirstDraw;
    const int newFirstDraws = firstDraws - std::exchange(_firstDrawsSoFar, firstDraws);
    if (_startupMs < 0) {
        _startupMs = (end - _windowReady) * kMillisecondsPerSecond;
        _startupFirstDraws = newFirstDraws;
        _startupWork = engine::Renderer::Current()->GetFrameWork();
        return;
    }
    // Until the first draw call the screen stays as the window opened it, so a frame that prepares the driver's
    // combinations then holds up nothing that a player sees move.
    const engine::FrameWork& work = engine::Renderer::Current()->GetFrameWork();
    _drawnYet = _drawnYet || work.batches > 0;
    const bool startLoad = !_drawnYet && work.prepareMs > 0;
    _frames.push_back({static_cast<float>((end - start) * kMillisecondsPerSecond),
                       static_cast<float>(cpuSeconds * kMillisecondsPerSecond), fading, sceneChanged, startLoad,
                       newFirstDraws});
    if (_frames.back().updateMs > kSlowFrameMs && !_options.emptyWindow) {
        _slowFrames.Add(_frames.size() - 1,
                        fmt::format("{}, state {}, screen {}", _sceneKey, Probe("state"), Probe("screen")), work);
    }
    if (_frames.size() % kFramesPerMemorySample == 0) {
        _peakMemoryTrend.push_back(PeakMemoryKiB());
        _heapTrend.push_back(HeapInUseKiB() - RecordsKiB());
    }
}

long Session::RecordsKiB() const {
    constexpr std::size_t kBytesPerKiB = 1024;
    const std::size_t bytes = _frames.capacity() * sizeof(FrameRecord) + _slowFrames.HeapBytes() +
                              (_peakMemoryTrend.capacity() + _heapTrend.capacity()) * sizeof(long);
    return static_cast<long>(bytes / kBytesPerKiB);
}

std::vector<bool> Session::ExcusedFrames() const {
    std::vector<bool> excused(_frames.size());
    for (std::size_t index = 0; index < _frames.size(); ++index) {
        excused[index] = _frames[index].startLoad;
    }
    for (std::size_t first = 0; first < _frames.size();) {
        if (!_frames[first].fading) {
            ++first;
            continue;
        }
        std::size_t end = first;
        while (end < _frames.size() && _frames[end].fading) {
            ++end;
        }
        // A fade starts in the frame before the first that it covers, and the map may load in the frame after.
        const std::size_t from = first > 0 ? first - 1 : 0;
        const std::size_t to = std::min(end + 1, _frames.size());
        const auto span = std::span(_frames).subspan(from, to - from);
        if (std::ranges::any_of(span, &FrameRecord::sceneChanged)) {
            std::fill(excused.begin() + static_cast<std::ptrdiff_t>(from),
                      excused.begin() + static_cast<std::ptrdiff_t>(to), true);
        }
        first = end;
    }
    return excused;
}

void Session::WriteReports() const {
    if (!_options.audioFile.empty()) {
        _sound.WriteWav(_options.audioFile);
    }
    if (!_options.statsFile.empty()) {
        content::WriteIfChanged(std::filesystem::absolute(_options.statsFile), engine::AsBytes(DescribeStats()));
    }
    if (!_options.drawCombinationsFile.empty()) {
        std::string list;
        for (const engine::DrawCombination& combination : engine::Renderer::Current()->GetFirstDrawnCombinations()) {
            list += engine::FormatDrawCombination(combination) + "\n";
        }
        content::WriteIfChanged(std::filesystem::absolute(_options.drawCombinationsFile), engine::AsBytes(list));
    }
}

std::string Session::DescribeStats() const {
    // Read before the report's own lists are built: thousands of slow frames make them megabytes, which are the
    // tool's and not the game's.
    const long peakMemoryKiB = PeakMemoryKiB();
    const std::vector<bool> excused = ExcusedFrames();
    std::vector<float> times;
    std::vector<float> processorTimes;
    nlohmann::ordered_json slowFrames = nlohmann::ordered_json::array();
    nlohmann::ordered_json firstDrawFrames = nlohmann::ordered_json::array();
    int unexcusedFirstDraws = 0;
    float worst = 0;
    std::size_t worstFrame = 0;
    double startLoadMs = 0;
    for (std::size_t index = 0; index < _frames.size(); ++index) {
        const float milliseconds = _frames[index].updateMs;
        startLoadMs += _frames[index].startLoad ? milliseconds : 0;
        // The first frame is start-up, so the frames counted here are numbered from 2.
        const std::size_t frame = index + 2;
        if (milliseconds > kSlowFrameMs) {
            const SlowFrameLog::Entry slow = _slowFrames.Find(index);
            slowFrames.push_back({{"frame", frame},
                                  {"ms", milliseconds},
                                  {"processorMs", _frames[index].processorMs},
                                  {"excused", bool(excused[index])},
                                  {"startLoad", _frames[index].startLoad},
                                  {"scene", std::string(slow.scene)},
                                  {"work", DescribeWork(slow.work)}});
        }
        if (const int firstDraws = _frames[index].firstDraws; firstDraws > 0) {
            firstDrawFrames.push_back(
                {{"frame", frame}, {"combinations", firstDraws}, {"excused", bool(excused[index])}});
            unexcusedFirstDraws += excused[index] ? 0 : firstDraws;
        }
        if (excused[index]) {
            continue;
        }
        times.push_back(milliseconds);
        processorTimes.push_back(_frames[index].processorMs);
        if (milliseconds > worst) {
            worst = milliseconds;
            worstFrame = frame;
        }
    }
    std::ranges::sort(times);
    std::ranges::sort(processorTimes);
    const auto percentile = [](const std::vector<float>& sorted, std::size_t percent) {
        return sorted.empty() ? 0.0f : sorted[(sorted.size() - 1) * percent / 100];
    };
    const engine::LiveCounts live = engine::GetLiveCounts();
    const engine::Renderer::Preparations preparations = engine::Renderer::Current()->GetPreparations();
    const nlohmann::ordered_json stats = {
        {"frames", _frames.size() + 1},
        {"startupMs", _startupMs},
        {"startupWork", DescribeWork(_startupWork)},
        {"startLoadMs", startLoadMs},
        {"excusedFrames", std::ranges::count(excused, true)},
        {"updateMedianMs", percentile(times, 50)},
        {"update99thMs", percentile(times, 99)},
        {"updateProcessor99thMs", percentile(processorTimes, 99)},
        {"updateWorstMs", worst},
        {"worstFrame", worstFrame},
        {"slowFrames", slowFrames},
        {"drawCombinationsPreparedAhead", preparations.ahead},
        {"drawCombinationsFirstDrawnAtStartup", _startupFirstDraws},
        {"drawCombinationsFirstDrawnUnexcused", unexcusedFirstDraws},
        {"drawCombinationsFirstDrawn", firstDrawFrames},
        {"meshes", live.meshes},
        {"materials", live.materials},
        {"textures", live.textures},
        {"peakMemoryKiB", peakMemoryKiB},
        {"peakMemoryKiBEveryThousandFrames", _peakMemoryTrend},
        {"heapInUseKiBEveryThousandFrames", _heapTrend},
    };
    return stats.dump(2) + "\n";
}

}  // namespace playtest
