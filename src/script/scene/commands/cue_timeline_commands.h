#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Fixed timelines of cues. The first is a plan's leap: the leader braces and hops in, the second of the line springs
/// up in a high arc and drops onto the foe, both come home, the struck foes shake and reel under a bloom, and the pair
/// settle; it ends its script on its 154th frame. The second is a flurry: the screen dims, the actor strikes again
/// and again while crescents fly at the target, one pair every seven frames as many times as the argument says, the
/// targets reel and shake, the screen clears, and a member is sent home by its cue.
class CueTimelineCommands {
public:
    static constexpr int kStrikeEvery = 7;
    static constexpr int kTimelineAFrames = 154;

    explicit CueTimelineCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartCueTimelineA();
    bool StepCueTimelineA();
    void StartCueTimelineB(const CommandArgs& args);
    bool StepCueTimelineB(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _cueTimelineAFrame = 0;
    int _cueTimelineBFrame = 0;
};

}  // namespace ember
