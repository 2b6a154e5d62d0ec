#include "script/event/command_families.h"
#include "script/event/event_script_engine.h"

namespace ember {

void RunSoundCommand(EventScriptEngine& /*engine*/, int /*command*/) {}

}  // namespace ember
