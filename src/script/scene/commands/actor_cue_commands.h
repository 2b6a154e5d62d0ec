#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The end of a member's sequence: the member turns, runs home and stands ready, and the script ends some frames
/// later by the cue's type. A cue for an enemy actor does nothing.
class ActorCueCommands {
public:
    /// The frame on which each type of cue ends the script.
    static constexpr std::array<int, 6> kEndFrames{10, 12, 15, 16, 18, 70};

    explicit ActorCueCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartActorCue(int type);
    bool StepActorCue(int type);

    SceneScriptPlayer& _player;
    int _actorCueFrame = 0;
};

}  // namespace ember
