#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor hops to a point high on the left, dives right along the ground and on through the targets at 32 pixels a
/// frame, striking them as it passes their point, runs off the right of the screen and slides back home from the left.
/// It is drawn in front of the effects meanwhile.
class DashAttackCommands {
public:
    /// Where the hop lands, and how far the dive carries on to the right.
    static constexpr engine::Vec2 kDashPoint{244, 108};
    static constexpr float kDiveLength = 300;
    static constexpr float kRunSpeed = 32;
    static constexpr float kReturnFrom = 512;
    /// The lift added during the hop (frames 1 to 8) and the dive (25 to 30); negative is up.
    static constexpr std::array<float, 8> kHopCurve{-10, -18, -24, -27, -27, -24, -18, -10};
    static constexpr std::array<float, 6> kDiveCurve{-6, -10, -12, -12, -10, -6};
    static constexpr int kLastFrame = 68;

    explicit DashAttackCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartDashAttack(const CommandArgs& args);
    bool StepDashAttack();

    SceneScriptPlayer& _player;
    int _dashFrame = 0;
};

}  // namespace ember
