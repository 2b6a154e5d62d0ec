// The rows of the scene command table.

#include "script/scene/command_table.h"

#include <stdexcept>

#include "script/scene/scene_command_names.h"

namespace ember {

// Keeps one row per scene command, indexed by the command's numeric value, and runs handlers
// through it. Families fill the rows through Add, on which AddOnce and AddPolled rest, before
// anything is run. A filled row is refused, and at() throws std::out_of_range for a value past the
// table.
void CommandTable::Add(SceneCommand command, CommandKind kind, Handler handler) {
    Row& row = _rows.at(static_cast<std::size_t>(command));
    if (row.handler) {
        throw std::logic_error("the scene command " + std::string(SceneCommandText(command)) + " has two handlers");
    }
    row = {kind, std::move(handler)};
}

void CommandTable::AddOnce(SceneCommand command, const std::function<void(const CommandArgs&)>& handler) {
    Add(command, CommandKind::RunsOnce, [handler](const CommandArgs& args) {
        handler(args);
        return true;
    });
}

bool CommandTable::Has(SceneCommand command) const {
    return static_cast<bool>(_rows.at(static_cast<std::size_t>(command)).handler);
}

bool CommandTable::Run(SceneCommand command, const CommandArgs& args) const {
    const Row& row = _rows.at(static_cast<std::size_t>(command));
    // The row must have a handler, since calling an empty std::function throws
    // std::bad_function_call; Has tells beforehand.
    const bool finished = row.handler(args);
    return row.kind == CommandKind::RunsOnce || finished;
}

std::vector<SceneCommand> CommandTable::Registered() const {
    std::vector<SceneCommand> commands;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i].handler) {
            commands.push_back(static_cast<SceneCommand>(i));
        }
    }
    return commands;
}

}  // namespace ember
