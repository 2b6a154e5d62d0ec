#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A fixed timeline of cues for a flurry: the screen dims, the actor strikes again and again while crescents fly at
/// the target, one pair every seven frames as many times as the argument says, the targets reel and shake, the screen
/// clears, and a member is sent home by its cue.
class CueTimelineCommands {
public:
    static constexpr int kStrikeEvery = 7;

    explicit CueTimelineCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartCueTimelineB(const CommandArgs& args);
    bool StepCueTimelineB(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _cueTimelineBFrame = 0;
};

}  // namespace ember
