#pragma once

#include <string_view>

namespace ember {

/// Says on standard error, once for each feature, that the game was asked for a mode that it does not have (army
/// battles, the management mini-game, the tournament, the developer overlay). The caller then carries on without it.
void ReportUnavailable(std::string_view feature);

/// How often that feature has been asked for since the program started.
int UnavailableCount(std::string_view feature);

}  // namespace ember
