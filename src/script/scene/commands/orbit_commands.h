#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor moves about a centre: an orbit of three and a half turns on an ellipse, a half circle from one side of
/// the centre to the other, or a circle about the first target on which it passes behind the target and in front of it
/// on fixed frames. The centre is where the actor stands, or the home point of the actor or of the first target.
class OrbitCommands {
public:
    enum class Motion { Orbit = 0, Swing = 1, Circle = 2 };

    /// The frames of a circle on which the actor comes in front of the target and goes behind it, for a circle of 24
    /// frames: every half turn of the three and a half.
    static constexpr std::array<int, 3> kCircleFrontFrames{7, 14, 21};
    static constexpr std::array<int, 4> kCircleBehindFrames{4, 11, 18, 25};

    explicit OrbitCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartCircleMotion(const CommandArgs& args, Motion motion);
    bool StepCircleMotion(const CommandArgs& args, Motion motion);
    bool StepOrbit(const CommandArgs& args, int k, int frames);
    bool StepSwing(int k, int frames);
    bool StepCircle(int k, int frames);
    /// The actor's draw order while it circles.
    void SetActorQueue(int queue);

    SceneScriptPlayer& _player;
    /// Half the width of a swing.
    float _swingWidth = 0;
};

}  // namespace ember
