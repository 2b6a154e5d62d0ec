// The actor and party table: members joining and leaving, and money.

#include "script/event/command_families.h"
#include "script/event/event_script_engine.h"

namespace ember {

void RunActorCommand(EventScriptEngine& /*engine*/, int /*command*/) {}

}  // namespace ember
