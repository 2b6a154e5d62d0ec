#include "content/builder.h"

#include <fmt/format.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/files.h"
#include "engine/platform/thread_pool.h"

namespace content {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Location, file, line, column)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Symbol, kind, name, where)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(JobRecord, sources, listings, outputs, definitions, references)

namespace {

using Records = std::map<std::string, JobRecord>;

/// What the last build left behind.
struct Memory {
    std::uint64_t version = 0;
    Records records;
    std::set<std::string> outputs;  ///< Every file that a job wrote and that was not removed since.
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Memory, version, records, outputs)

Memory LoadMemory(const std::filesystem::path& path) {
    try {
        return nlohmann::json::parse(engine::ReadFile(path).value_or(engine::Bytes{})).get<Memory>();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

/// Runs a job and returns its error, or an empty text.
std::string Attempt(const std::string& name, const Builder::Work& work, Job& job) {
    try {
        work(job);
        return {};
    } catch (const ContentError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return ContentError({name}, error.what()).what();
    }
}

/// Checks the names of the kept records and of those that ran to their end with mistakes reported.
std::vector<std::string> CheckSymbols(const Records& kept, const Records& reported) {
    std::vector<std::string> errors;
    std::map<std::pair<std::string_view, std::string_view>, const Location*> defined;
    for (const Records* records : {&kept, &reported}) {
        for (const auto& [name, record] : *records) {
            for (const Symbol& symbol : record.definitions) {
                const auto [first, isNew] = defined.try_emplace({symbol.kind, symbol.name}, &symbol.where);
                if (!isNew) {
                    const std::string message =
                        fmt::format("{} '{}' is also defined in {}", symbol.kind, symbol.name, first->second->file);
                    errors.emplace_back(ContentError(symbol.where, message).what());
                }
            }
        }
    }
    for (const Records* records : {&kept, &reported}) {
        for (const auto& [name, record] : *records) {
            for (const Symbol& symbol : record.references) {
                if (!defined.contains({symbol.kind, symbol.name})) {
                    const std::string message = fmt::format("there is no {} '{}'", symbol.kind, symbol.name);
                    errors.emplace_back(ContentError(symbol.where, message).what());
                }
            }
        }
    }
    return errors;
}

void RemoveStaleOutputs(Memory& memory) {
    std::set<std::string> current;
    for (const auto& [name, record] : memory.records) {
        current.insert(record.outputs.begin(), record.outputs.end());
    }
    for (const std::string& output : memory.outputs) {
        if (!current.contains(output)) {
            std::filesystem::remove(output);
        }
    }
    memory.outputs = std::move(current);
}

}  // namespace

Builder::Builder(BuildFolders folders, std::uint64_t version) : _folders(std::move(folders)), _version(version) {}

void Builder::Add(std::string name, Work work) {
    if (!_jobs.try_emplace(name, std::move(work)).second) {
        throw std::logic_error("two content jobs are named " + name);
    }
}

void Builder::AddForEach(std::string_view folder, std::string_view suffix, const FileWork& work) {
    for (const std::string& file : _folders.ListSources(folder, suffix)) {
        Add(file, [work, file](Job& job) { work(job, file); });
    }
}

BuildResult Builder::Build() {
    const std::filesystem::path memoryPath = _folders.work / "jobs.json";
    Memory last = LoadMemory(memoryPath);
    Memory next{.version = _version, .outputs = std::move(last.outputs)};
    BuildResult result;
    std::mutex mutex;
    int thrown = 0;    ///< Jobs that stopped at a mistake.
    Records reported;  ///< Jobs that ran to their end, but reported mistakes; they run again next time.

    const auto bringUpToDate = [&](const std::string& name, const Work& work) {
        const auto known = last.records.find(name);
        if (last.version == _version && known != last.records.end() && known->second.IsUpToDate(_folders)) {
            const std::scoped_lock lock(mutex);
            next.records[name] = std::move(known->second);
            return;
        }
        Job job(name, _folders);
        std::string error = Attempt(name, work, job);

        const std::scoped_lock lock(mutex);
        ++result.jobsRun;
        next.outputs.insert(job.Record().outputs.begin(), job.Record().outputs.end());
        result.errors.insert(result.errors.end(), job.Reported().begin(), job.Reported().end());
        if (!error.empty()) {
            ++thrown;
            result.errors.push_back(std::move(error));
        } else if (!job.Reported().empty()) {
            reported[name] = job.Record();
        } else {
            next.records[name] = job.Record();
        }
    };
    engine::ThreadPool pool(std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
    for (const auto& entry : _jobs) {
        pool.Run([&] { bringUpToDate(entry.first, entry.second); });
    }
    pool.WaitUntilIdle();

    // A job that stopped at a mistake defines nothing, and the references that it breaks would bury the real
    // mistake. One that only reported its mistakes defined all that it would have.
    if (thrown == 0) {
        const bool clean = result.errors.empty();
        const std::vector<std::string> symbols = CheckSymbols(next.records, reported);
        result.errors.insert(result.errors.end(), symbols.begin(), symbols.end());
        if (clean) {
            RemoveStaleOutputs(next);
        }
    }
    // Jobs that read the same source find the same mistake in it, which is one mistake.
    std::ranges::sort(result.errors);
    const auto repeated = std::ranges::unique(result.errors);
    result.errors.erase(repeated.begin(), repeated.end());
    if (result.jobsRun > 0 || next.records.size() != last.records.size()) {
        WriteIfChanged(memoryPath, engine::AsBytes(nlohmann::json(next).dump()));
    }
    return result;
}

}  // namespace content
