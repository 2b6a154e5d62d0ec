#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// One effect that plays once and ends its command: on the actor by the kind of its action, in the middle of the
/// screen, a burst on every target, or on the actor held on one frame for a while.
class ActorEffectCommands {
public:
    explicit ActorEffectCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    static constexpr const char* kKindEffectModel = "models/effects/kind_mark.mdl";
    static constexpr const char* kCentreEffectModel = "models/effects/sparkles.mdl";
    static constexpr const char* kBurstModel = "models/effects/burst.mdl";

private:
    void StartKindEffect();
    bool PollKindEffect();
    void StartCentreEffect();
    bool PollCentreEffect();
    void StartTargetBursts();
    bool PollTargetBursts();
    void StartHeldEffect();
    bool PollHeldEffect();
    /// The animation of the kind-marked effects by the action's first effect kind.
    int KindAnimation() const;

    SceneScriptPlayer& _player;
    int _holdCounter = 0;
    /// Passes during which the held effect stays on its fifth frame.
    int _holdFrames = 50;
};

}  // namespace ember
