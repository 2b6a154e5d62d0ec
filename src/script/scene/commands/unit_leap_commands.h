#pragma once

#include <array>
#include <memory>

#include "engine/math/vector.h"

namespace ember {

class CharacterSprite;
class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Moves of the units themselves: the actor leaps along an arc to a place named by a word, the first target is tossed
/// up, turned over and dropped and later put back, the actor runs through fixed timelines of poses that end the
/// script, and a flickering copy of a member stands beside it for a while.
class UnitLeapCommands {
public:
    /// The texts that the timelines queue: the leap of the first, and the poses and step of the second.
    static constexpr const char* kTimelineLeap = "target_16_80_0_40";
    static constexpr const char* kTimelineReadyPose = "12";
    static constexpr const char* kTimelineStep = "target_10_80_0_30";
    static constexpr const char* kTimelineSwingPose = "23";
    static constexpr const char* kTimelineStrikePose = "24";

    explicit UnitLeapCommands(SceneScriptPlayer& player);
    ~UnitLeapCommands();
    void Register(CommandTable& table);
    /// Puts away the copies that are still shown; the end of a script calls it, as its polls are dropped.
    void ReleaseDoubles();

private:
    void StartLeap(const CommandArgs& args);
    bool StepLeap(const CommandArgs& args);
    engine::Vec2 TargetLeapPoint(int target) const;
    engine::Vec2 CentreLeapPoint(int actor) const;
    void StartToss();
    bool StepToss();
    void PutTossedTargetBack();
    void StartPoseTimelineA();
    bool StepPoseTimelineA();
    void StartPoseTimelineB();
    bool StepPoseTimelineB();
    void StartDouble(const CommandArgs& args);
    bool StepDouble(const CommandArgs& args);

    /// The toss's phases: rising, turned over on the way down, landed; and the pause at the top.
    enum class TossPhase { Idle = 0, Rising = 1, Turning = 2, Pausing = 3, Falling = 4, Landed = 5 };
    struct Toss {
        TossPhase phase = TossPhase::Idle;
        int counter = 0;
        int pause = 0;
        int height = 0;
        engine::Vec2 top{};
        engine::Vec2 start{};
    };

    SceneScriptPlayer& _player;
    Toss _toss;
    int _poseClock = 0;
    int _poseClockB = 0;
    /// The flickering copies of the members, by unit.
    std::array<std::unique_ptr<CharacterSprite>, 20> _unitDoubles;
};

}  // namespace ember
