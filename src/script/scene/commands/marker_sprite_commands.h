#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A heavy blow's ground burst: a burst on the road below the middle of the stage in a numbered sprite slot, and
/// with it the targets' reactions, the clean hits knocked back and the others trembling; the step waits until the
/// burst has played.
class MarkerSpriteCommands {
public:
    /// The burst of slot 0, and of every other slot.
    static constexpr const char* kFirstBurstModel = "models/effects/smash.mdl";
    static constexpr const char* kBurstModel = "models/effects/burst.mdl";

    explicit MarkerSpriteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartGroundBurst(const CommandArgs& args);
    bool PollGroundBurst(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
