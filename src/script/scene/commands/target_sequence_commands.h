#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Short fixed sequences of cues on one target, named by its place in the list: a large effect that arcs to it and
/// a shake as it lands (A); a flip, a push back and a bob (B); the actor's lunge with a sway, a push, a flip and a
/// bob of the target, then the actor's return (C). Each place counts its own frames, so several targets can run the
/// same sequence at once; a target that was missed or is out of the action keeps the timing without the cues.
class TargetSequenceCommands {
public:
    static constexpr int kPlacesA = 11;
    static constexpr int kPlacesB = 10;
    static constexpr int kPlacesC = 10;
    /// The field of sequence A's argument that names the place; the whole argument is the arc shot's.
    static constexpr int kPlaceFieldA = 7;

    explicit TargetSequenceCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartTargetSequenceA(const CommandArgs& args);
    bool StepTargetSequenceA(const CommandArgs& args);
    void StartTargetSequenceB(const CommandArgs& args);
    bool StepTargetSequenceB(const CommandArgs& args);
    void StartTargetSequenceC(const CommandArgs& args);
    bool StepTargetSequenceC(const CommandArgs& args);
    /// The target at that place is still in the action.
    bool Test(int place) const;

    SceneScriptPlayer& _player;
    std::array<int, kPlacesA> _targetSequenceA{};
    std::array<int, kPlacesB> _targetSequenceB{};
    std::array<int, kPlacesC> _targetSequenceC{};
};

}  // namespace ember
