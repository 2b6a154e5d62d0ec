#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
struct SceneRequest;

/// Moves one member of the party (slot 0 to 4) for a joint action, along a straight line with a sine arc: to a place
/// and an offset, beside the first target, lined up at the target by the size of the group, up off the screen, back
/// to its column, or back home. Several members move at once, each on its own counter.
class MemberPlacementCommands {
public:
    enum class Variant { Place = 0, Beside = 1, LineUp = 2, Raise = 3, Column = 4, Home = 5 };

    /// The ring on which the members stand about the target in the plan that surrounds it.
    static constexpr int kRingPlan = 6;
    static constexpr engine::Vec2 kRingCentre{384, 0};
    static constexpr float kRingRadius = 60;
    /// In the plans of these actions the member number counts from the fourth of the scene's actors.
    static constexpr int kFirstActorRelative = 55;
    static constexpr int kLastActorRelative = 63;

    explicit MemberPlacementCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The member slot that a member number of a plan's argument names; throws ScriptError outside slots 0 to 4.
    int MemberSlot(int number) const;
    /// The unit that a unit number names: in the pair plans one of the scene's actors counted from 3, else the
    /// number itself. Throws ScriptError for a number that names no actor.
    static int ActorRelativeUnit(const SceneRequest& scene, int number);

private:
    void StartMemberMove(const CommandArgs& args, Variant variant);
    bool StepMemberMove(const CommandArgs& args);
    void LineUpAtTarget(int member, int target);

    SceneScriptPlayer& _player;
};

}  // namespace ember
