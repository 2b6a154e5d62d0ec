// Runs the benchmarks, and reads each figure as a ratio to Frame/Floor, the least that a frame costs on this machine.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFloor = "Frame/Floor";
constexpr const char* kMedian = "median";

/// The console's table, followed by each benchmark's median real time over that of the floor in the same run.
/// Each benchmark reports in its own unit, so every time is turned into seconds before two are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                Entry(run.benchmark_name()).times.push_back(Seconds(run));
            } else if (run.aggregate_name == kMedian) {
                // The name ends in the aggregate's.
                const std::string name = run.benchmark_name();
                Entry(name.substr(0, name.size() - std::string_view(kMedian).size() - 1)).median = Seconds(run);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // Real-time benchmarks carry a suffix after their own name.
        const auto floor =
            std::ranges::find_if(_entries, [](const Times& entry) { return entry.name.starts_with(kFloor); });
        if (floor == _entries.end() || floor->Median() <= 0) {
            return;
        }
        GetOutputStream() << fmt::format("\nMedian real time as a multiple of {}'s:\n", kFloor);
        for (const Times& entry : _entries) {
            GetOutputStream() << fmt::format("{:<40} {:9.4f}\n", entry.name, entry.Median() / floor->Median());
        }
    }

private:
    static double Seconds(const Run& run) {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    struct Times {
        std::string name;
        std::vector<double> times;
        double median = 0;  ///< As the library worked it out over repetitions, if it did.

        double Median() const {
            if (median > 0 || times.empty()) {
                return median;
            }
            std::vector<double> sorted = times;
            std::ranges::sort(sorted);
            return sorted[sorted.size() / 2];
        }
    };

    Times& Entry(const std::string& name) {
        const auto found = std::ranges::find(_entries, name, &Times::name);
        return found != _entries.end() ? *found : _entries.emplace_back(Times{.name = name});
    }

    std::vector<Times> _entries;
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
