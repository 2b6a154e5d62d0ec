#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Plays and stops the sounds of an action, panned by where the units stand.
class SoundCommands {
public:
    /// Appended to a sound number to hear it at the action's target.
    static constexpr const char* kTargetSuffix = "_target";

    explicit SoundCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void PlaySeAtUnit(const CommandArgs& args);
    void QueueTargetSe(const CommandArgs& args);
    float SideX(const CommandArgs& args, int field) const;
    void PlaySoundPair(const CommandArgs& args);

    SceneScriptPlayer& _player;
    /// The action's own sounds are silent while set.
    bool _muteActionSounds = false;
};

}  // namespace ember
