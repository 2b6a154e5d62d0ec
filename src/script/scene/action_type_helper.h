#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

struct SceneRequest;

/// Whether an action plays on the acting side itself, and the scale that faces a sprite towards the actor's side.
class ActionTypeHelper {
public:
    /// The party's actions that are shown on a member of the party as if on a foe.
    static constexpr std::array<int, 18> kSameSideSkills{900, 901, 902, 903, 904, 905, 906, 907, 908,
                                                         909, 910, 911, 912, 913, 914, 915, 916, 917};

    /// An enemy's action on an enemy, or a listed action of the party on one of its members.
    static bool MatchesRule(const SceneRequest& request);
    /// Faces the actor's side: as drawn for an enemy actor, mirrored for a member.
    static engine::Vec2 GetFacingScale(const SceneRequest& request);
};

}  // namespace ember
