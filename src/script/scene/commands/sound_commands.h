#pragma once

#include <string>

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

    /// The full name of a numbered sound of the first set, as the calls that stop sounds by name take it.
    static std::string MakeNumberedSoundName(int number);

private:
    static void PlaySeCategory1(const CommandArgs& args);
    static void PlaySeCategory2(const CommandArgs& args);
    static void FadeStopSe(const CommandArgs& args);
    void PlaySeAtUnit(const CommandArgs& args);
    void QueueTargetSe(const CommandArgs& args);
    static void StopNamedSe(const CommandArgs& args);
    float SideX(const CommandArgs& args, int field) const;
    void PlaySoundPair(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
