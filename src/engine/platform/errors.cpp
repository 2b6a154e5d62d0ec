/*
 * Prints each distinct problem text once and counts errors, with one mutex guarding both the texts
 * and the count. The two kinds of report share the seen texts, so an error already printed as a
 * handled problem is counted but not printed again.
 */
#include "engine/platform/errors.h"

#include <fmt/format.h>

#include <mutex>
#include <set>
#include <string>

namespace engine {
namespace {

struct ErrorLog {
    std::mutex mutex;
    std::set<std::string, std::less<>> seen;
    int count = 0;
};

ErrorLog& Log() {
    static ErrorLog log;
    return log;
}

}  // namespace

void ReportError(std::string_view message) {
    const std::scoped_lock lock(Log().mutex);
    // Counted before the repeat test: one text three times prints once and counts 3.
    ++Log().count;
    if (Log().seen.emplace(message).second) {
        fmt::print(stderr, "emberroad: {}\n", message);
    }
}

void ReportHandledProblem(std::string_view message) {
    const std::scoped_lock lock(Log().mutex);
    if (Log().seen.emplace(message).second) {
        fmt::print(stderr, "emberroad: {}\n", message);
    }
}

int ReportedErrorCount() {
    const std::scoped_lock lock(Log().mutex);
    return Log().count;
}

void ClearReportedErrors() {
    const std::scoped_lock lock(Log().mutex);
    Log().seen.clear();
    Log().count = 0;
}

}  // namespace engine
