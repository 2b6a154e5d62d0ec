#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Throws and the loop over the targets: a script runs part of itself once for each target, jumping back to a frame
/// while targets remain; within it a cached effect of the first set is thrown on an arc between the actor and the
/// target served, and its landing shows a hit of the second set on that target and cues its reactions. One more
/// command sends the scene on to another script.
class ThrowCommands {
public:
    /// The script of the scene's own table that the switch goes on with, from its first frame.
    static constexpr int kSwitchScript = 61;

    explicit ThrowCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void SwitchScript();
    void NextTarget(const CommandArgs& args);
    void StartThrow(const CommandArgs& args);
    bool StepThrow(const CommandArgs& args);
    /// What the landing cues: a sound stopped, the hit on the target, its guard mark and a member's flinch.
    void QueueLanding();
    void StartHit(const CommandArgs& args);
    static bool WaitHit(const CommandArgs& args);
    /// The target that the hit shows on, by the loop's cursor.
    int HitTarget() const;

    SceneScriptPlayer& _player;
};

}  // namespace ember
