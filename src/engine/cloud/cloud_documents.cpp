/*
 * Runs reads, writes and time queries on cloud files as pool tasks, each giving an Outcome through
 * a future. The three operations differ only in the work they hand to Start, which checks the
 * folder and the name before that work gets a path. Describe turns the resulting Error into text.
 */
#include "engine/cloud/cloud_documents.h"

#include <chrono>

#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/thread_pool.h"

namespace engine::cloud {
namespace fs = std::filesystem;
namespace {

bool IsFolder(const fs::path& folder) {
    std::error_code ignored;
    return !folder.empty() && fs::is_directory(folder, ignored);
}

Error ErrorOf(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) {
        return Error::NotFound;
    }
    return error == std::errc::permission_denied ? Error::AccessDenied : Error::Failed;
}

Operation Start(std::string name, std::function<Outcome(const fs::path&)> work) {
    // The folder's path is looked up on the calling thread but tested in the task, where a slow
    // folder does not hold up the caller.
    auto task = std::make_shared<std::packaged_task<Outcome()>>(
        [folder = folders::Cloud(), name = std::move(name), work = std::move(work)]() -> Outcome {
            if (!IsFolder(folder)) {
                return {Error::Unavailable};
            }
            return IsContainedName(name) ? work(folder / name) : Outcome{Error::Failed};
        });
    Operation operation(task->get_future());
    // The shared pointer keeps the task alive until it has run and lets the lambda be copied,
    // which a packaged_task itself cannot be.
    ThreadPool::Shared().Run([task] { (*task)(); });
    return operation;
}

Outcome TimeOf(const fs::path& file) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(file, error);
    return error ? Outcome{ErrorOf(error)} : Outcome{Error::None, time};
}

}  // namespace

bool Operation::IsDone() const {
    // A wait of zero only polls. Take empties the future, so this must not be asked afterwards.
    return _outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool IsAvailable() {
    return IsFolder(folders::Cloud());
}

Operation WriteDocument(std::string name, Bytes contents) {
    return Start(std::move(name), [contents = std::move(contents)](const fs::path& file) {
        return Outcome{ReplaceFile(file, contents) ? Error::None : Error::Failed};
    });
}

Operation ReadDocument(std::string name) {
    return Start(std::move(name), [](const fs::path& file) -> Outcome {
        if (std::optional<Bytes> contents = ReadFile(file)) {
            return {Error::None, std::move(*contents)};
        }
        // ReadFile gives no reason, so the file's time is asked for: a missing file gives
        // NotFound. If that works, the reading itself went wrong, hence Failed.
        const Error reason = TimeOf(file).error;
        return {reason == Error::None ? Error::Failed : reason};
    });
}

Operation GetModificationTime(std::string name) {
    return Start(std::move(name), TimeOf);
}

const char* Describe(Error error) {
    switch (error) {
        case Error::None:
            return "";
        case Error::NotFound:
            return "no such document";
        case Error::Unavailable:
            return "the cloud folder is not there";
        case Error::AccessDenied:
            return "the cloud folder may not be used";
        case Error::Failed:
            break;
    }
    return "the document could not be read or written";
}

}  // namespace engine::cloud
