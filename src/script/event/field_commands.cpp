#include "script/event/command_families.h"
#include "script/event/event_script_engine.h"

namespace ember {

void RunFieldCommand(EventScriptEngine& /*engine*/, int /*command*/) {}

}  // namespace ember
