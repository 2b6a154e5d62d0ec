#pragma once

#include <memory>
#include <string_view>

namespace ember {
class EventScriptEngine;
}

namespace ember::test {

/// An event engine over a script table of the test's own, with the game's figure names and name tables; no window is
/// needed. Rows are written as in content/scripts/, and the table gets the headers and the `end` that the content
/// builder gives it. `objectRows` are rows of the field objects' scripts, as in content/scripts/objects.csv.
std::shared_ptr<EventScriptEngine> MakeEventEngine(std::string_view rows = {}, std::string_view objectRows = {});

/// Registers an engine without scripts: the character records take their figures from its names.
void RegisterEventEngine();

}  // namespace ember::test
