#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Moves the acting unit to a named place on the stage: home, up to the first target, the centre, or further along.
/// Every start works out the destination and queues one of three steps, which differ only in their curve.
class ActorMoveCommands {
public:
    /// A small correction that a start makes to its destination or to its step's argument.
    enum class MoveVariant {
        Plain = 0,
        InPlace = 1,
        EaseOut = 2,
        EaseIn = 3,
        QuickA = 4,
        QuickB = 5,
        UnlessSkipping = 6,
        QuickC = 7,
        BackEaseOut = 8,
        QuickD = 9,
        StepForward = 10,
        SizeAdjusted = 11,
        BackEaseIn = 12,
        QuickE = 13,
        PastSmall = 14,
        NearOffset = 15,
    };
    enum class MoveCurve { Arc = 0, EaseOut = 2, EaseIn = 3 };

    /// Script numbers whose last party member stays put while a move lock is set.
    static constexpr std::array<int, 8> kLockedScriptNumbers{250, 251, 252, 253, 254, 255, 249, 248};

    explicit ActorMoveCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartActorMove(const CommandArgs& args, MoveVariant variant);
    /// Where the actor goes: a named place, moved by the anchor of the side that the command names.
    void AimActorMove(const CommandArgs& args);
    /// The move's step, as the variant shapes it.
    void QueueActorMove(const CommandArgs& args, MoveVariant variant);
    bool StepActorMove(const CommandArgs& args, MoveCurve curve);
    bool CanActorMove() const;
    void AimAtTarget(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
