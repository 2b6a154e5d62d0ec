#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A stream of copies of one effect, one every few frames, each gliding from the actor or the first target to the
/// other (or to the same) over a window of frames and put away after its life or when it has played. The copies take
/// sprite slots 20 and up.
class EffectStreamCommands {
public:
    static constexpr int kFirstSlot = 20;
    static constexpr int kCopyQueue = 5000;

    explicit EffectStreamCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartEffectStream(const CommandArgs& args);
    bool StepEffectStream(const CommandArgs& args);
    /// The number of copies, checked against the sprite slots.
    static int CopyCount(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _streamFrame = 0;
};

}  // namespace ember
