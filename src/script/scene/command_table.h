#pragma once

#include <array>
#include <functional>
#include <vector>

#include "script/scene/command_args.h"
#include "script/scene/scene_command.h"

namespace ember {

/// Whether the dispatcher reports a command finished at once, or passes on what its handler says.
enum class CommandKind { RunsOnce, Polled };

/// The handler of every command that has one. Each family of commands registers its own rows.
class CommandTable {
public:
    /// True when the command has finished; a command that runs once may return anything.
    using Handler = std::function<bool(const CommandArgs&)>;

    /// A command has one row; a second is a mistake of the family that adds it.
    void Add(SceneCommand command, CommandKind kind, Handler handler);
    void AddOnce(SceneCommand command, const std::function<void(const CommandArgs&)>& handler);
    void AddPolled(SceneCommand command, Handler handler) { Add(command, CommandKind::Polled, std::move(handler)); }

    bool Has(SceneCommand command) const;
    /// Runs the command's handler once; true when the command has finished.
    bool Run(SceneCommand command, const CommandArgs& args) const;
    std::vector<SceneCommand> Registered() const;

private:
    struct Row {
        CommandKind kind = CommandKind::RunsOnce;
        Handler handler;
    };
    std::array<Row, kSceneCommandCount> _rows;
};

}  // namespace ember
