#pragma once

#include <string_view>

namespace ember {

/// Says on standard error, once for each feature, that the game was asked for a screen or mode that this build does not
/// have (the developer pages ask for the army's loadout screens, which a game may be built without). The caller then
/// carries on without it.
void ReportUnavailable(std::string_view feature);

/// How often that feature has been asked for since the program started.
int UnavailableCount(std::string_view feature);

}  // namespace ember
