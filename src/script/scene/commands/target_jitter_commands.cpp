// The targets' tremble in place.

#include "script/scene/commands/target_jitter_commands.h"

#include <algorithm>
#include <string>

#include "data/battle/scene_request.h"
#include "engine/platform/random.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The actions that carry their targets away from home before they tremble them: some of the party's and one
/// plan.
constexpr std::array kAwayAllyActions{78, 79, 101, 186, 202};
constexpr int kAwayPlan = 25;

}  // namespace

// The start queues the step with its own argument text, so both read the same fields through
// ReadJitter, and a bad argument throws before a counter or a position changes.
void TargetJitterCommands::Register(CommandTable& table) {
    table.AddOnce(TargetJitter, [this](const CommandArgs& args) { StartTargetJitter(args); });
    table.AddPolled(TargetJitterStep, [this](const CommandArgs& args) { return StepTargetJitter(args); });
}

// Decides where the tremble takes its rest points: the stage's base positions when true, the
// points caught by the start when false. Kinds other than Plan and AllySkill count as at home.
bool TargetJitterCommands::SlotsAtHome(const SceneRequest& scene) {
    if (scene._kind == SceneKind::Plan) {
        return scene._code != kAwayPlan;
    }
    if (scene._kind == SceneKind::AllySkill) {
        return std::ranges::find(kAwayAllyActions, scene._code) == kAwayAllyActions.end();
    }
    return true;
}

// One field gives the frames alone, with a random tremble on both axes; two fields throw; a range
// of zero or less keeps the default. Without a fifth field the jitter covers every target and uses
// counter 0, which it shares with the jitter of index 0.
TargetJitterCommands::Jitter TargetJitterCommands::ReadJitter(const CommandArgs& args) {
    Jitter jitter;
    jitter.frames = args.Int(0);
    if (args.Count() >= 3) {
        jitter.amplitudeX = args.Int(1);
        jitter.amplitudeY = args.Int(2);
    } else if (args.Count() == 2) {
        throw ScriptError("a jitter's amplitudes come in pairs");
    }
    if (args.Count() >= 4 && args.Int(3) > 0) {
        jitter.range = args.Int(3);
    }
    if (args.Count() >= 5) {
        jitter.only = args.Index(4, kJitterCount);
        jitter.index = jitter.only;
    }
    return jitter;
}

void TargetJitterCommands::StartTargetJitter(const CommandArgs& args) {
    const Jitter jitter = ReadJitter(args);
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    _jitterFrames[static_cast<std::size_t>(jitter.index)] = 0;
    if (!SlotsAtHome(scene)) {
        for (const int slot : scene._targetSlots) {
            if (slot >= 0 && slot < SceneStage::kSlotCount) {
                _jitterBases[static_cast<std::size_t>(slot)] = stage._slotPositions[static_cast<std::size_t>(slot)];
            }
        }
    }
    _player.QueueCommand(std::string(SceneCommandText(TargetJitterStep)), args.Text());
}

// A negative amplitude draws at random from the range, a positive one ignores the range and swings
// by frame, and zero keeps the axis still. Amplitude 5 gives -5 on frame 1 and 5 on frame 2.
int TargetJitterCommands::Offset(int amplitude, int range, int frame) {
    if (amplitude < 0) {
        return engine::Random::Shared().Range(-range, range);
    }
    if (amplitude > 0) {
        return frame % 2 == 1 ? -amplitude : amplitude;
    }
    return 0;
}

bool TargetJitterCommands::StepTargetJitter(const CommandArgs& args) {
    const Jitter jitter = ReadJitter(args);
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const bool atHome = SlotsAtHome(scene);
    int& counter = _jitterFrames[static_cast<std::size_t>(jitter.index)];
    // Raised before use: with 12 frames, passes 1 to 12 tremble, and pass 13 puts the targets back
    // and ends the step.
    const int frame = ++counter;
    const auto rest = [&](int slot, engine::Vec2 offset) {
        const auto index = static_cast<std::size_t>(slot);
        if (atHome) {
            // The offset is added to the rest point, not to the last position, so the shifts of
            // successive frames never pile up.
            stage._slotPositions[index] = engine::Vec2(stage._slotBasePositions[index]) + offset;
        } else if (_jitterBases[index] != engine::Vec2{}) {
            stage._slotPositions[index] = _jitterBases[index] + offset;
        }
    };
    const int count = static_cast<int>(scene._targetSlots.size());
    for (int place = 0; place < count; ++place) {
        if (jitter.only >= 0 && place != jitter.only) {
            continue;
        }
        const int slot = scene._targetSlots[static_cast<std::size_t>(place)];
        if (slot < 0 || slot >= SceneStage::kSlotCount) {
            continue;
        }
        // Putting back comes before the test for a miss, so on the last pass missed targets are
        // set to their rest points too.
        if (frame > jitter.frames) {
            rest(slot, {});
            continue;
        }
        const int x = Offset(jitter.amplitudeX, jitter.range, frame);
        const int y = Offset(jitter.amplitudeY, jitter.range, frame);
        const bool missed = static_cast<std::size_t>(place) < scene._targetMarkA.size() &&
                            scene._targetMarkA[static_cast<std::size_t>(place)];
        if (!missed) {
            rest(slot, {static_cast<float>(x), static_cast<float>(y)});
        }
    }
    if (frame <= jitter.frames) {
        return false;
    }
    counter = 0;
    _jitterBases.fill({});
    return true;
}

}  // namespace ember
