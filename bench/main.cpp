// Runs the benchmarks, and reads each figure as a ratio to Frame/Floor, the least that a frame costs on this machine.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFloor = "Frame/Floor";

/// The console's table, followed by each benchmark's real time over that of the floor in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                _times.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // Real-time benchmarks carry a suffix after their own name.
        const auto floor =
            std::ranges::find_if(_times, [](const auto& entry) { return entry.first.starts_with(kFloor); });
        if (floor == _times.end() || floor->second <= 0) {
            return;
        }
        GetOutputStream() << fmt::format("\nReal time as a multiple of {}:\n", kFloor);
        for (const auto& [name, time] : _times) {
            GetOutputStream() << fmt::format("{:<40} {:6.2f}\n", name, time / floor->second);
        }
    }

private:
    std::vector<std::pair<std::string, double>> _times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
