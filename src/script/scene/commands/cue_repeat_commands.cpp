// Cues on a rhythm, the actor's model motion, and a target's recoil and shake.

#include "script/scene/commands/cue_repeat_commands.h"

#include <string>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kRepeatCount = 5;
constexpr float kJitterStep = 5;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

/// The recoil's path, one entry a pass; entry 0 is never used.
constexpr std::array<glm::ivec2, 10> kRecoilPath{
    {{0, 0}, {18, 16}, {49, 30}, {29, 26}, {47, 30}, {0, 0}, {9, 0}, {0, 0}, {2, 0}, {0, 0}}};
// Equal to the length of kRecoilPath: the step increments before it reads, so it uses entries 1 to
// 9 and stops before index 10. The last entry is zero, which leaves the target on its base
// position.
constexpr int kRecoilPasses = 10;
constexpr std::array<glm::ivec2, 9> kShakePath{
    {{0, 0}, {36, 0}, {0, 0}, {29, 0}, {0, 0}, {18, 0}, {0, 0}, {12, 0}, {0, 0}}};
// The length of kShakePath, which likewise ends on a zero offset.
constexpr int kShakePasses = 9;
constexpr int kShakePlaces = 10;

}  // namespace

// DelayedCueStep has no start command of its own; StartActorMotion queues it.
void CueRepeatCommands::Register(CommandTable& table) {
    table.AddOnce(Jitter, [this](const CommandArgs& args) { StartJitter(args); });
    table.AddPolled(JitterStep, [this](const CommandArgs& args) { return StepJitter(args); });
    table.AddOnce(RepeatCue, [this](const CommandArgs& args) { StartRepeatCue(args); });
    table.AddPolled(RepeatCueStep, [this](const CommandArgs& args) { return StepRepeatCue(args); });
    table.AddOnce(FiveCues, [this](const CommandArgs& args) { StartFiveCues(args); });
    table.AddPolled(FiveCuesStep, [this](const CommandArgs& args) { return StepFiveCues(args); });
    table.AddOnce(TargetCues, [this](const CommandArgs& args) { StartTargetCues(args); });
    table.AddPolled(TargetCuesStep, [this](const CommandArgs& args) { return StepTargetCues(args); });
    table.AddOnce(ActorMotion, [this](const CommandArgs& args) { StartActorMotion(args); });
    table.AddOnce(ActorMotionStop, [this](const CommandArgs&) { StopActorMotion(); });
    table.AddPolled(DelayedCueStep, [this](const CommandArgs& args) { return StepDelayedCue(args); });
}

void CueRepeatCommands::QueueMove(const char* lead, const std::string& middle) {
    _player.QueueCommand(Text(MoveActor), lead + middle + kMoveEnd);
}

void CueRepeatCommands::StartJitter(const CommandArgs& args) {
    args.Int(0);
    _jitterFrame = 0;
    _player.QueueCommand(Text(JitterStep), args.Text());
}

// One cycle is four frames: a move with the back step, one with both steps, the back step again,
// and home. Frame 1 is held for two more polls, so 2 cycles take frames 1 to 7 and go home on
// frame 8, in 10 polls.
bool CueRepeatCommands::StepJitter(const CommandArgs& args) {
    const int cycles = args.Int(0);
    if (_jitterFrame == 1 && _jitterHold < 2) {
        ++_jitterHold;
        return false;
    }
    const int f = ++_jitterFrame;
    if (f < 4 * cycles) {
        const std::string back = CommandArgs::FormatFloat(-kJitterStep);
        switch (f % 4) {
            case 0:
                _player.QueueCommand(Text(MoveActor), kHome);
                break;
            case 2:
                QueueMove(kMoveLead, CommandArgs::FormatFloat(kJitterStep) + kSeparator + back);
                break;
            default:
                QueueMove(kMoveLead, back);
                break;
        }
        return false;
    }
    _player.QueueCommand(Text(MoveActor), kHome);
    _jitterFrame = 0;
    // The hold must go back to 0 as well, or the next jitter would skip the pause on its first
    // frame.
    _jitterHold = 0;
    return true;
}

// The channel is field 2 when there are at least three fields, else 0. A start is ignored while
// that channel's frame is above 0, so a running rhythm is not restarted; otherwise both channels
// are cleared, not only this one.
void CueRepeatCommands::StartRepeatCue(const CommandArgs& args) {
    const int channel = args.Count() >= 3 ? args.Index(2, 2) : 0;
    args.Int(1);
    if (_repeatCueFrames[static_cast<std::size_t>(channel)] > 0) {
        return;
    }
    _repeatCueFrames.fill(0);
    _repeatCueCounts.fill(0);
    _player.QueueCommand(Text(RepeatCueStep), args.Text());
}

// With a period of 6 the cues fall on frames 0, 6, 12, 18 and 24, and the step ends with that last
// one, on its 25th poll. A period of 0 ends after the first cue.
bool CueRepeatCommands::StepRepeatCue(const CommandArgs& args) {
    const auto channel = static_cast<std::size_t>(args.Count() >= 3 ? args.Index(2, 2) : 0);
    const int period = args.Int(1);
    int& frame = _repeatCueFrames[channel];
    int& count = _repeatCueCounts[channel];
    if (frame == period * count) {
        _player.QueueCommand(Text(HitSound), args.Field(0) + kSeparator + std::to_string(count) + kCueEnd);
        ++count;
    }
    if (frame < (kRepeatCount - 1) * period) {
        ++frame;
        return false;
    }
    frame = 0;
    count = 0;
    return true;
}

// The interval is field 2; with fewer than three fields no step is queued and nothing happens.
void CueRepeatCommands::StartFiveCues(const CommandArgs& args) {
    if (args.Count() >= 3) {
        args.Int(2);
        _fiveCuesFrame = 0;
        _player.QueueCommand(Text(FiveCuesStep), args.Text());
    }
}

// An interval of 8 gives reactions on passes 1, 9, 17, 25 and 33, the last of which ends the step;
// an interval of 0 queues all five on pass 1.
bool CueRepeatCommands::StepFiveCues(const CommandArgs& args) {
    const int interval = args.Int(2);
    const int f = ++_fiveCuesFrame;
    for (int i = 0; i < kRepeatCount; ++i) {
        if (f == i * interval + 1) {
            _player.QueueCommand(Text(HitReaction),
                                 args.Field(0) + kSeparator + args.Field(1) + kSeparator + std::to_string(i));
            if (i == kRepeatCount - 1) {
                _fiveCuesFrame = 0;
                return true;
            }
        }
    }
    return false;
}

void CueRepeatCommands::StartTargetCues(const CommandArgs& args) {
    _targetCuesFrame = 0;
    _player.QueueCommand(Text(TargetCuesStep), args.Text());
}

// Queues one GuardMarks per target, with the target's place as its argument. An interval of 10 and
// three targets give passes 1, 11 and 21. A field 0 that is no integer counts as 0, and all
// targets then come on pass 1.
bool CueRepeatCommands::StepTargetCues(const CommandArgs& args) {
    const int interval = args.IsInt(0) ? args.Int(0) : 0;
    const int f = ++_targetCuesFrame;
    const int targets = static_cast<int>(_player.Stage().Current()._targetSlots.size());
    for (int i = 0; i < targets; ++i) {
        if (f == interval * i + 1) {
            _player.QueueCommand(Text(GuardMarks), std::to_string(i));
        }
    }
    // Without targets there is nothing to wait for.
    if (targets == 0 || f >= interval * (targets - 1) + 1) {
        _targetCuesFrame = 0;
        return true;
    }
    return false;
}

void CueRepeatCommands::StartActorMotion(const CommandArgs& args) {
    const int motion = args.Int(0);
    const int delay = args.IntOr(1, 0);
    SceneStage& stage = _player.Stage();
    // The remainder turns slot 13 into entry 3. The entry may hold no model; a delay is then still
    // counted.
    if (MapModel* model = stage._slotModels[static_cast<std::size_t>(stage.ActorSlot() % 10)].get()) {
        model->PlayMotion(motion);
    }
    // Only a delay above 0 queues the timed stop; otherwise the motion is left to a separate
    // ActorMotionStop.
    if (delay > 0) {
        _delayFrame = 0;
        _player.QueueCommand(Text(DelayedCueStep), std::to_string(delay));
    }
}

void CueRepeatCommands::StopActorMotion() {
    if (MapModel* model =
            _player.Stage()._slotModels[static_cast<std::size_t>(_player.Stage().ActorSlot() % 10)].get()) {
        model->StopMotion();
    }
}

// A delay of 3 waits through polls 1 to 3 and queues the stop on poll 4.
bool CueRepeatCommands::StepDelayedCue(const CommandArgs& args) {
    const int wait = args.Int(0);
    const int f = ++_delayFrame;
    if (wait >= f) {
        return false;
    }
    _player.QueueCommand(Text(ActorMotionStop), "");
    _delayFrame = 0;
    return true;
}

void TargetRecoilCommands::Register(CommandTable& table) {
    table.AddOnce(Recoil, [this](const CommandArgs&) { StartRecoil(); });
    table.AddPolled(RecoilStep, [this](const CommandArgs&) { return StepRecoil(); });
    table.AddOnce(TargetShake, [this](const CommandArgs& args) { StartTargetShake(args); });
    table.AddPolled(TargetShakeStep, [this](const CommandArgs& args) { return StepTargetShake(args); });
}

void TargetRecoilCommands::StartRecoil() {
    _recoilFrame = 0;
    _player.QueueCommand(Text(RecoilStep), "");
}

// Each pass sets the target to its base position plus one entry of the path, so the offsets do not
// add up and any other displacement is replaced. Without a target it ends at once.
bool TargetRecoilCommands::StepRecoil() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    const int k = ++_recoilFrame;
    if (k >= kRecoilPasses || target < 0) {
        _recoilFrame = 0;
        return true;
    }
    const auto slot = static_cast<std::size_t>(SceneStage::CheckedSlot(target));
    const glm::ivec2 offset = kRecoilPath[static_cast<std::size_t>(k)];
    // Members are pushed to the right and enemies to the left: pass 2 moves a member by (49, 30)
    // and an enemy by (-49, 30).
    const int dx = target < SceneStage::kSideSlots ? offset.x : -offset.x;
    stage._slotPositions[slot] = engine::Vec2(stage._slotBasePositions[slot] + glm::ivec2{dx, offset.y});
    return false;
}

void TargetRecoilCommands::StartTargetShake(const CommandArgs& args) {
    const int place = args.Int(0);
    if (place < 0 || place >= kShakePlaces) {
        return;
    }
    // Each place has its own frame, so several targets can shake at once, each from its own start.
    _targetShakeFrames[static_cast<std::size_t>(place)] = 0;
    _player.QueueCommand(Text(TargetShakeStep), args.Text());
    _player.Queue().RequestRestart();
}

bool TargetRecoilCommands::StepTargetShake(const CommandArgs& args) {
    const int place = args.Int(0);
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    // The start checks only the fixed limit of places; the list of targets may be shorter, and a
    // place beyond its end finishes here.
    if (place < 0 || place >= kShakePlaces || place >= static_cast<int>(targets.size())) {
        return true;
    }
    int& frame = _targetShakeFrames[static_cast<std::size_t>(place)];
    const int k = ++frame;
    if (k >= kShakePasses) {
        frame = 0;
        return true;
    }
    const auto slot = static_cast<std::size_t>(SceneStage::CheckedSlot(targets[static_cast<std::size_t>(place)]));
    // Sideways only, and to the right for members and enemies alike: 36, 29, 18 and 12 pixels on
    // passes 1, 3, 5 and 7, with the base position between them.
    stage._slotPositions[slot] = engine::Vec2(stage._slotBasePositions[slot] + kShakePath[static_cast<std::size_t>(k)]);
    return false;
}

}  // namespace ember
