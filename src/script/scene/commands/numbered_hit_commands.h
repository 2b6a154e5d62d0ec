#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A hit effect chosen by its number shows on every target of the action: on all of them at once, waited for until
/// the first has played, or one target a pass in turn (or all together), placed and faced as the action needs.
/// Missed targets show nothing.
class NumberedHitCommands {
public:
    /// The first sprite slot of each form: one slot a target from there.
    static constexpr int kAllAtOnceSlots = 50;
    static constexpr int kInTurnSlots = 5;

    explicit NumberedHitCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartAllAtOnce(const CommandArgs& args);
    bool PollAllAtOnce();
    void StartInTurn(const CommandArgs& args);
    bool StepInTurn(const CommandArgs& args);
    /// Effect `effect` of the third set on the target at place `place`, moved by `offset`, at `scale`.
    void StartTargetEffect(int effect, int place, engine::Vec2 offset, engine::Vec2 scale);

    SceneScriptPlayer& _player;
    /// The next target to start, in turn; it counts passes while all play at once.
    int _targetEffectStep = 0;
};

}  // namespace ember
