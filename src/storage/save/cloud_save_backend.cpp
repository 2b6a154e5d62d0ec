/*
 * Runs cloud operations as coroutines and leaves their outcome in the inherited status fields,
 * which the next operation overwrites. Each job first looks for the service, then hands its
 * operation to `Finish`, which polls it once a frame and translates the error. Callers read the
 * fields after the job has ended.
 */
#include "storage/save/cloud_save_backend.h"

namespace ember {
namespace cloud = engine::cloud;
namespace {

constexpr int kAvailabilityChecks = 3;

int CodeOf(cloud::Error error) {
    switch (error) {
        case cloud::Error::None:
        case cloud::Error::NotFound:
            return CloudSaveStatus::kNoError;
        case cloud::Error::Unavailable:
        case cloud::Error::AccessDenied:
            return CloudSaveStatus::kUnavailable;
        case cloud::Error::Failed:
            break;
    }
    return CloudSaveStatus::kOtherError;
}

}  // namespace

bool CloudSaveBackend::CheckAvailability() {
    Available = cloud::IsAvailable();
    ErrorCode = Available ? kNoError : kUnavailable;
    // A missing service clears an earlier success, but finding the service does not count as one.
    Succeeded = Succeeded && Available;
    return Available;
}

engine::Coroutine CloudSaveBackend::WaitAvailable() {
    // Three looks have two waits between them: at the third, `check` is 3 and the loop ends
    // without another frame.
    for (int check = 1; !CheckAvailability() && check < kAvailabilityChecks; ++check) {
        co_await engine::NextFrame{};
    }
    Succeeded = Available;
}

engine::Coroutine CloudSaveBackend::SaveDocument(std::string name, Bytes contents) {
    if (CheckAvailability()) {
        co_await Finish(cloud::WriteDocument(std::move(name), std::move(contents)));
    }
}

engine::Coroutine CloudSaveBackend::LoadDocument(std::string name) {
    ClearResult();
    if (CheckAvailability()) {
        co_await Finish(cloud::ReadDocument(std::move(name)));
    }
    // Without the service, `Finish` has not run and `_outcome` is not this load's;
    // `CheckAvailability` has then cleared `Succeeded`, so it is not touched.
    if (Succeeded) {
        Result = std::get<Bytes>(std::move(_outcome.result));
    }
}

engine::Coroutine CloudSaveBackend::IsCloudNewer(std::string name, std::filesystem::file_time_type localTime) {
    if (CheckAvailability()) {
        co_await Finish(cloud::GetModificationTime(std::move(name)));
    }
    CloudNewer = Succeeded && localTime < std::get<std::filesystem::file_time_type>(_outcome.result);
}

engine::Coroutine CloudSaveBackend::Finish(cloud::Operation operation) {
    Succeeded = false;
    // Always at least a frame, so that a seeded run does not depend on how quick the worker was.
    do {
        co_await engine::NextFrame{};
    } while (!operation.IsDone());

    _outcome = operation.Take();
    Succeeded = _outcome.error == cloud::Error::None;
    ErrorCode = CodeOf(_outcome.error);
    if (!Succeeded) {
        ErrorText = cloud::Describe(_outcome.error);
    }
}

}  // namespace ember
