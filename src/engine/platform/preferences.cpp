/*
 * Keeps named strings as one JSON object in a file. Nothing is cached: a call reads and parses the
 * whole file, and a change writes it whole again. The mutex is held from the load to the store, so
 * that changes from two threads cannot overwrite each other.
 */
#include "engine/platform/preferences.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"

namespace engine::preferences {
namespace {

using nlohmann::json;

std::mutex fileMutex;

std::filesystem::path FilePath() {
    return folders::Persistent() / "preferences.json";
}

/// A missing or damaged file is an empty store.
json Load() {
    // With exceptions turned off, bad text parses to a discarded value. That is no object, and
    // neither is valid JSON such as an array, so both end as an empty store.
    json values = json::parse(ReadFile(FilePath()).value_or(Bytes{}), nullptr, false);
    return values.is_object() ? values : json::object();
}

void Store(const json& values) {
    // Text that is not valid UTF-8 gets replacement characters here, where the default handler
    // would throw.
    const std::string text = values.dump(2, ' ', false, json::error_handler_t::replace);
    if (!ReplaceFile(FilePath(), AsBytes(text), FileAccess::OwnerOnly)) {
        ReportError("cannot write " + FilePath().string());
    }
}

}  // namespace

bool Has(std::string_view key) {
    const std::scoped_lock lock(fileMutex);
    return Load().contains(key);
}

std::string Get(std::string_view key, std::string_view fallback) {
    const std::scoped_lock lock(fileMutex);
    const json values = Load();
    const auto found = values.find(key);
    // A value that is not a string yields the fallback, although Has answers true for its key.
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

void Set(std::string_view key, std::string_view value) {
    const std::scoped_lock lock(fileMutex);
    json values = Load();
    values[key] = value;
    Store(values);
}

void Remove(std::string_view key) {
    const std::scoped_lock lock(fileMutex);
    json values = Load();
    if (values.erase(key) > 0) {
        Store(values);
    }
}

}  // namespace engine::preferences
