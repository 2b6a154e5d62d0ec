// The pending commands of a scene script, and the order in which they run.

#include "script/scene/command_queue.h"

#include <algorithm>
#include <charconv>

#include "script/scene/scene_command_names.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Moves that must see the positions before anything else of the frame reads them.
constexpr std::array kPriority{
    MoveActor,      MoveActorStep, HitHandOver,      HitHandOverPoll, MoveTarget,         IfHit,
    MoveTargetStep, DashToTarget,  DashToTargetStep, CircleTarget,    CircleTargetStep,   OrbitLoopA,
    OrbitLoopAStep, HitPerTarget,  HitPerTargetPoll, IfHitNoDodge,    MoveTargetMirrored, MoveTargetMirroredStep};
// Unlike the priority commands, these move only when a registration matches both their name and
// their leading number.
constexpr std::array kOrdered{FigureHopBStep, FigureHopCStep, FigureHopA,  FigureHopAStep,
                              OrbitLoopB,     OrbitLoopBStep, TargetShake, TargetShakeStep};

/// The conditional commands are promoted by the name that carries a hand-over.
std::string PriorityName(SceneCommand command) {
    // Pending names are compared as whole strings, so an IfHit that carries any command other than
    // HitHandOver keeps its place.
    if (command == IfHit) {
        return std::string("IfHit_") + std::string(SceneCommandText(HitHandOver));
    }
    if (command == IfHitNoDodge) {
        return std::string("IfHitNoDodge_") + std::string(SceneCommandText(HitPerTarget));
    }
    return std::string(SceneCommandText(command));
}

// Reads the number before the first separator, or the whole argument when there is none: "12_left"
// gives 12. Spaces and a leading plus are not accepted here.
bool LeadingNumber(std::string_view argument, int& number) {
    const std::string_view field = argument.substr(0, argument.find(kFieldSeparator));
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    return error == std::errc{} && end == field.data() + field.size() && !field.empty();
}

}  // namespace

CommandQueue::CommandQueue() {
    for (SceneCommand command : kPriority) {
        _priorityCommands.push_back(PriorityName(command));
    }
    for (SceneCommand command : kOrdered) {
        _orderedCommands.emplace_back(SceneCommandText(command));
    }
}

void CommandQueue::QueueCommand(std::string name, std::string argument) {
    _pending.push_back({std::move(name), std::move(argument)});
}

// The index `to` counts positions after the removal. Callers pass a `to` no greater than `from`,
// so taking the entry out does not shift the destination.
void CommandQueue::Move(std::size_t from, std::size_t to) {
    PendingCommand command = std::move(_pending[from]);
    _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(from));
    _pending.insert(_pending.begin() + static_cast<std::ptrdiff_t>(to), std::move(command));
}

// Each name is inserted at the same position, so a later name in the list ends up ahead of an
// earlier one. With position 0, X, MoveActor, MoveTarget becomes MoveActor, X, MoveTarget and then
// MoveTarget, MoveActor, X. Ordered commands come last and so land in front of both.
void CommandQueue::PromoteCommands(int position) {
    for (const std::string& name : _priorityCommands) {
        MoveCommandTo(position, name);
    }
    if (_orderedRegistrations.empty()) {
        return;
    }
    for (const std::string& name : _orderedCommands) {
        MoveOrderedCommands(name, position);
    }
}

void CommandQueue::MoveCommandTo(int position, std::string_view name) {
    const auto found = std::ranges::find(_pending, name, &PendingCommand::name);
    if (found == _pending.end() || position < 0) {
        return;
    }
    const auto from = static_cast<std::size_t>(found - _pending.begin());
    // Only the first entry of the name counts: if it stands at or ahead of the position, a second
    // one further back stays put too. The test also keeps a position past the end from reaching
    // Move.
    if (from <= static_cast<std::size_t>(position)) {
        return;
    }
    Move(from, static_cast<std::size_t>(position));
}

void CommandQueue::MoveCommandToBack(std::string_view name) {
    const auto found = std::ranges::find(_pending, name, &PendingCommand::name);
    if (found != _pending.end()) {
        // Rotating by one keeps the relative order of the other entries.
        std::rotate(found, found + 1, _pending.end());
    }
}

bool CommandQueue::IsRegistered(std::string_view name, std::string_view argument) const {
    int number = 0;
    // An argument that does not begin with a number cannot match a registration.
    if (!LeadingNumber(argument, number)) {
        return false;
    }
    // A match does not use up the registration, so one registration can move several pending
    // commands until the list is cleared.
    return std::ranges::any_of(_orderedRegistrations,
                               [&](const auto& entry) { return entry.first == name && entry.second == number; });
}

void CommandQueue::MoveOrderedCommands(std::string_view name, int position) {
    if (position < 0) {
        return;
    }
    const auto target = static_cast<std::size_t>(position);
    auto findFrom = [&](std::size_t start) {
        for (std::size_t i = start; i < _pending.size(); ++i) {
            if (_pending[i].name == name) {
                return i;
            }
        }
        return _pending.size();
    };
    std::size_t i = findFrom(target);
    if (i >= _pending.size() || i == 0) {
        return;
    }
    // Counts the entries already gathered at the target, so that the search resumes behind them.
    // With target 1 and both F entries registered, A, X, F3, Y, F7 becomes A, F3, X, Y, F7 and the
    // search goes on from 2; F7 then goes to 1, giving A, F7, F3, X, Y. Moved entries thus end in
    // reverse order.
    std::size_t moved = 0;
    while (i < _pending.size()) {
        std::size_t next = i + 1;
        if (IsRegistered(name, _pending[i].argument)) {
            Move(i, target);
            ++moved;
            next = target + moved;
        }
        i = findFrom(next);
    }
}

void CommandQueue::RegisterOrderedCommand(std::string name, int number) {
    _orderedRegistrations.emplace_back(std::move(name), number);
}

void CommandQueue::RunPass(const Dispatcher& dispatch) {
    // The size is read anew on each turn because handlers may grow or empty the queue. The index
    // is signed since removing entry 0 steps it back to -1.
    for (int i = 0; i < static_cast<int>(_pending.size()); ++i) {
        // A handler may queue, move or clear commands, so the entry is copied before it runs.
        _runName.assign(_pending[static_cast<std::size_t>(i)].name);
        _runArgument.assign(_pending[static_cast<std::size_t>(i)].argument);
        // An unfinished command keeps its place for the next pass. A restart it requested stays
        // set until a later dispatch returns true.
        if (!dispatch(_runName, _runArgument)) {
            continue;
        }
        // Removal goes by index, not by name, so a handler that returns true must not have left
        // another command at i. The bounds test covers a handler that cleared the queue.
        if (!_pending.empty() && i < static_cast<int>(_pending.size())) {
            _pending.erase(_pending.begin() + i);
            // The successor has slid into this slot; stepping back lets the loop's increment land
            // on it instead of skipping it.
            --i;
        }
        if (_restartPending) {
            _restartPending = false;
            // After the step back, i + 1 is the next entry to be dispatched: if entry 2 finished,
            // i is 1 and promoted commands go to 2, so they run next in this same pass.
            PromoteCommands(i + 1);
        }
    }
}

}  // namespace ember
