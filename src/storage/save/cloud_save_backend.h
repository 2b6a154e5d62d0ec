#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/cloud/cloud_documents.h"
#include "engine/scene/coroutine.h"
#include "storage/bytes.h"

namespace ember {

/// How the last cloud operation went.
struct CloudSaveStatus {
    static constexpr int kNoError = 0;
    static constexpr int kUnavailable = 401;
    static constexpr int kOtherError = -1;

    bool Succeeded = false;
    bool Available = false;
    std::optional<Bytes> Result;  ///< What the last load read.
    bool CloudNewer = false;
    int ErrorCode = kNoError;  ///< A document that does not exist is a failure without an error.
    std::string ErrorText;

    void ClearResult() { Result.reset(); }
};

/// The cloud's documents, as jobs to step once a frame. The backend must outlive them.
class CloudSaveBackend : public CloudSaveStatus {
public:
    bool CheckAvailability();
    /// Looks on three frames in a row before it gives up.
    engine::Coroutine WaitAvailable();

    engine::Coroutine SaveDocument(std::string name, Bytes contents);
    engine::Coroutine LoadDocument(std::string name);
    engine::Coroutine IsCloudNewer(std::string name, std::filesystem::file_time_type localTime);

private:
    engine::Coroutine Finish(engine::cloud::Operation operation);

    engine::cloud::Outcome _outcome;
};

}  // namespace ember
