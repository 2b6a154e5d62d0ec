#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// One sprite of the second set of scene models, shown mirrored at the actor, the first target or the centre, or as a
/// beam from the actor turned towards the first target; each is put away when its animation has played.
class AnimationSpriteCommands {
public:
    explicit AnimationSpriteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartAnimation(const CommandArgs& args);
    void StartBeam(const CommandArgs& args);
    static bool PollAnimation(const CommandArgs& args) { return ReleaseWhenPlayed(args, true); }
    static bool PollBeam(const CommandArgs& args) { return ReleaseWhenPlayed(args, false); }
    /// Watches a sprite that another command shows: one follows the actor, and one ends with the struck enemy's
    /// reaction and its marks gone.
    bool PollAnimationFollow(const CommandArgs& args);
    /// The sprite that the argument names; in one plan's sweep its frame also sends the target off to the left.
    int UpdateAnimationFollow(const CommandArgs& args);
    /// True once the sprite has played; it is then released.
    static bool ReleaseWhenPlayed(const CommandArgs& args, bool resetScale);

    SceneScriptPlayer& _player;
};

}  // namespace ember
