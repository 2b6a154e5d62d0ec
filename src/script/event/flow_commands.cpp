// The message and flow table: windows, speakers, choices, text conditions and system lines. Its commands live
// in one file a topic; this one hands each command to its topic.

#include "script/event/flow_commands.h"
#include "script/event/command_families.h"

namespace ember {

void RunFlowCommand(EventScriptEngine& engine, int command) {
    if (FlowCommands::RunWindowCommand(engine, command)) {
        return;
    }
    if (FlowCommands::RunChoiceCommand(engine, command)) {
        return;
    }
    FlowCommands::RunNameCommand(engine, command);
}

}  // namespace ember
