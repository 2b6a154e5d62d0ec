#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor's own swing: a random slash in front of it while it raises its weapon and strikes.
class ActorSwingCommands {
public:
    /// Where the swing is drawn: behind the effects, in front of everything, or among the figures.
    enum class SwingVariant { Plain = 0, Front = 1, Alt = 2 };

    explicit ActorSwingCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartActorSwing(const CommandArgs& args, SwingVariant variant);
    bool StepActorSwing(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _swingPhase = 0;
};

}  // namespace ember
