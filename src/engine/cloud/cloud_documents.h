#pragma once

#include <filesystem>
#include <future>
#include <string>
#include <variant>

#include "engine/platform/bytes.h"

/// Documents that follow the player from one machine to the next. They are files in `folders::Cloud()`, which the
/// player's own sync program mirrors. That folder may be slow, so operations run on the thread pool.
namespace engine::cloud {

enum class Error { None, NotFound, Unavailable, AccessDenied, Failed };

struct Outcome {
    Error error = Error::None;
    std::variant<std::monostate, Bytes, std::filesystem::file_time_type> result;
};

/// An operation under way. Dropping it does not stop it.
class Operation {
public:
    explicit Operation(std::future<Outcome> outcome) : _outcome(std::move(outcome)) {}

    bool IsDone() const;
    /// Once, when it is done.
    Outcome Take() { return _outcome.get(); }

private:
    std::future<Outcome> _outcome;
};

/// Whether the folder is set and there, at this moment.
bool IsAvailable();

/// Replaces the document whole, or not at all.
Operation WriteDocument(std::string name, Bytes contents);
Operation ReadDocument(std::string name);
Operation GetModificationTime(std::string name);

const char* Describe(Error error);

}  // namespace engine::cloud
