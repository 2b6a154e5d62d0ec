#pragma once

#include <stdexcept>
#include <string_view>

namespace engine {

/// Thrown for a file, script or table that does not hold what it should. The frame loop reports it and goes on.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes a problem to standard error, unless the same text was reported before. Safe on any thread.
void ReportError(std::string_view message);

/// Writes a problem that the game has handled and told the player of (a file that the system would not let it write)
/// to standard error. It is not counted as an error.
void ReportHandledProblem(std::string_view message);

/// How many errors were reported, repeats included. Tests and playtests fail when it grows.
int ReportedErrorCount();

/// Forgets what was reported, for a test that provokes errors on purpose.
void ClearReportedErrors();

}  // namespace engine
