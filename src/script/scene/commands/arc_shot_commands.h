#pragma once

#include <array>
#include <memory>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;

/// Sprites thrown on an arc between the actor and its targets: one in a numbered sprite slot, one for each target in
/// the first slots (each setting off once the one before it has waited its delay), one of the third cached set that
/// may turn to face its flight, and a pair of mirror-image crescents in slots 0 and 1. Each waits, flies along a
/// straight line with a sine lift, stands at its end until its animation has played and is put away.
class ArcShotCommands {
public:
    /// The crescents' model, and the cue that each hands on on its tenth frame.
    static constexpr const char* kTwinArcModel = "crescent";
    static constexpr const char* kTwinArcCue = "IfHitUntagged_HitShakeAll";
    static constexpr const char* kTwinArcCueArgument = "8_0";
    static constexpr int kTwinArcCueFrame = 10;

    explicit ArcShotCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The flight's timing: a wait of `delay` frames, then the move over frames delay + 1 to `last`.
    struct Arc {
        int delay = 0;
        int last = 0;
        float height = 0;
    };
    /// One pass of an arc at frame `frame` from `from` to `to`: true once the object has stood at its end and played
    /// its animation, and has been put away. A slot without an object, or whose object draws nothing, is done.
    static bool StepArc(std::unique_ptr<DisplayObject>& object, const Arc& arc, int frame, engine::Vec2 from,
                        engine::Vec2 to);

private:
    static Arc ReadArc(const CommandArgs& args);
    void StartSlotArcShot(const CommandArgs& args);
    bool StepSlotArcShot(const CommandArgs& args);
    void StartTargetArcShots(const CommandArgs& args);
    bool StepTargetArcShots(const CommandArgs& args);
    void StartEffectArcShot(const CommandArgs& args);
    bool StepEffectArcShot(const CommandArgs& args);
    void StartTwinArc(const CommandArgs& args);
    bool StepTwinArc(const CommandArgs& args);
    /// 0 for the upper crescent, 1 for the lower, -1 for another word.
    static int TwinArcIndex(const CommandArgs& args);

    SceneScriptPlayer& _player;
    std::array<int, 2> _twinArcFrames{};
};

}  // namespace ember
