#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ember {

/// A command that has started and not yet finished.
struct PendingCommand {
    std::string name;
    std::string argument;
};

/// The commands of a scene script that are running. Each frame the player appends the commands of the next cell and
/// runs one pass, which hands every pending command, in order, to the dispatcher and drops those that finished.
/// Commands queued during a pass run in the same pass. Priority commands move to the front when a cell is fetched,
/// and ordered commands that a handler registered move directly behind the command that registered them.
class CommandQueue {
public:
    /// Runs one command once; true when it has finished.
    using Dispatcher = std::function<bool(const std::string& name, const std::string& argument)>;

    CommandQueue();

    void QueueCommand(std::string name, std::string argument);
    /// Moves the priority commands, then the registered ordered commands, to `position`.
    void PromoteCommands(int position);
    /// Moves the first command of that name to `position` when it stands behind it.
    void MoveCommandTo(int position, std::string_view name);
    /// Moves the registered commands of that name at or behind `position` to it.
    void MoveOrderedCommands(std::string_view name, int position);
    /// Moves the first command of that name to the end of the queue. The command that stood behind it then takes its
    /// place, so a pass that is under way meets that one only on the next pass.
    void MoveCommandToBack(std::string_view name);
    /// A pending command of that name whose argument begins with `number` is to move forward.
    void RegisterOrderedCommand(std::string name, int number);
    void ClearOrderedRegistrations() { _orderedRegistrations.clear(); }
    /// Asks the pass to promote the commands behind the one being dispatched, once it has finished.
    void RequestRestart() { _restartPending = true; }

    /// Dispatches every pending command once. A dispatcher that empties the queue ends the pass.
    void RunPass(const Dispatcher& dispatch);

    /// Drops every pending command, as the end of a script does.
    void Clear() { _pending.clear(); }

    const std::vector<PendingCommand>& Pending() const { return _pending; }
    bool Empty() const { return _pending.empty(); }
    bool RestartPending() const { return _restartPending; }
    const std::vector<std::string>& PriorityCommands() const { return _priorityCommands; }

private:
    void Move(std::size_t from, std::size_t to);
    bool IsRegistered(std::string_view name, std::string_view argument) const;

    std::vector<PendingCommand> _pending;
    /// The command being dispatched, copied out of the queue, which its handler may change; the texts keep their room
    /// from pass to pass.
    std::string _runName;
    std::string _runArgument;
    bool _restartPending = false;
    std::vector<std::string> _priorityCommands;
    std::vector<std::string> _orderedCommands;
    std::vector<std::pair<std::string, int>> _orderedRegistrations;
};

}  // namespace ember
