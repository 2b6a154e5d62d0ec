#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Starts the stage's sprite effects for the action being shown, and ends the script once they have played: a burst
/// for each acting unit, one every fourth frame, and the landing volley, the plain volley and the aimed shots.
class EffectRunnerCommands {
public:
    explicit EffectRunnerCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartSpawn();
    bool StepSpawn();
    /// Ends the script when the sequence in that slot is done, and empties it.
    template <typename Sequence>
    bool PollSequence(Sequence& slot);

    SceneScriptPlayer& _player;
    bool _spawnActive = false;
    int _spawnCounter = 0;
    int _spawnIndex = 0;
};

}  // namespace ember
