#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor draws its targets in one after another, flings each towards the left middle of the stage and lets it
/// fall back home, cueing the sounds and reactions on the way; once the last is home, a closing chain ends the
/// action. The targets move by their points on the stage; a marked one stays where it is.
class PullThrowCommands {
public:
    /// The passes of a target: drawn in until 18, flung until 22, carried home until 26.
    static constexpr int kDrawnInPass = 18;
    static constexpr int kFlungPass = 22;
    static constexpr int kHomePass = 26;
    /// The cue of the pass on which a target is nearly in.
    static constexpr int kCuePass = 14;
    /// Where the closing chain fades the sound and the screen, and where it ends the action.
    static constexpr int kClosingFade = 24;
    static constexpr int kClosingEnd = 35;
    /// Second-set scene model whose frame the sequence moves on, which an earlier command must have made.
    static constexpr int kSequenceModel = 145;

    explicit PullThrowCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void Start(const CommandArgs& args);
    bool Step();
    /// One pass of the target at `place`; false when it goes straight on to the next target.
    bool StepTarget(int place);
    /// True once the closing chain has ended the action.
    bool StepClosing();

    SceneScriptPlayer& _player;
    /// How many targets, from the first, are moving; and the closing chain.
    int _activeCount = 0;
    bool _finaleStarted = false;
    int _finaleCounter = 0;
};

}  // namespace ember
