// The attack that grows with its level.

#include "script/scene/commands/multi_hit_commands.h"

#include <algorithm>
#include <span>
#include <string>

#include <fmt/format.h>

#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The burst form's keyword.
constexpr std::string_view kBurst = "burst";
// These pieces are joined to an effect or sound number to form a command's argument text: effect
// 68 with this one gives "68_0_target".
constexpr const char* kAtTarget = "_0_target";
constexpr const char* kAtTargetPlace = "_0_target_0_";
constexpr const char* kCharge = "14_self";
constexpr const char* kChargeStop = "14_40";
constexpr const char* kCrackle = "18_target";
constexpr const char* kCrackleStop = "18";
constexpr const char* kOrderHead = "";
constexpr const char* kOrderTail = "_4";
constexpr const char* kFinale = "19_target";
constexpr const char* kHitStop = "_40";
constexpr const char* kHitAt = "_target";
// Caps the charge sounds of the burst form: hit counts of 2, 4 and 6 give 2, 4 and 4 charges.
constexpr int kPatternLimit = 4;
constexpr int kPlainCrackleFrame = 12;
constexpr int kPlainFinaleFrame = 43;
/// The frames of each level's hits.
constexpr std::array<int, 1> kLevelOneHits{40};
constexpr std::array<int, 2> kLevelTwoHits{50, 58};
constexpr std::array<int, 2> kLevelThreeHits{59, 73};

// Takes the level's index, one below the script's level, so 0 is level 1 and the default case is
// level 3. The spans point at constants with static storage and stay valid after the return.
std::span<const int> HitFrames(int level) {
    switch (level) {
        case 0:
            return kLevelOneHits;
        case 1:
            return kLevelTwoHits;
        default:
            return kLevelThreeHits;
    }
}

}  // namespace

void MultiHitCommands::Register(CommandTable& table) {
    table.AddOnce(MultiHit, [this](const CommandArgs& args) { StartMultiHit(args); });
    table.AddPolled(MultiHitStep, [this](const CommandArgs& args) { return StepMultiHit(args); });
}

void MultiHitCommands::StartMultiHit(const CommandArgs& args) {
    // The level is read here without being kept; the step gets the same text and reads it again on
    // each pass.
    args.Int(1);
    _multiHitFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(MultiHitStep)), args.Text());
}

bool MultiHitCommands::StepMultiHit(const CommandArgs& args) {
    const bool burst = args.Field(0) == kBurst;
    // Levels outside 1 to 3 are pulled to the nearest end, which keeps the index within the
    // tables: 0 gives index 0, 5 gives index 2.
    const auto b = static_cast<std::size_t>(std::clamp(args.Int(1) - 1, 0, 2));
    const LevelTable& levels = burst ? kBurstLevels : kPlainLevels;
    const int f = _multiHitFrame;
    const int target = _player.Stage().FirstTarget();
    // True for a member as target. A negative slot, meaning no target, takes the same branches as
    // an enemy.
    const bool own = target >= 0 && target < SceneStage::kSideSlots;
    const auto queue = [&](SceneCommand command, std::string argument) {
        _player.QueueCommand(std::string(SceneCommandText(command)), std::move(argument));
    };
    const auto number = [](int value) { return std::to_string(value); };
    if (f == 0) {
        if (own) {
            queue(SetupScene, number(levels.firstOwn[b]) + kAtTarget);
        } else {
            queue(EffectShow, number(levels.firstOther[b]) + kAtTargetPlace + "0");
        }
    }
    const int count = kMultiHitCounts[b];
    if (burst) {
        const int pattern = std::min(count, kPatternLimit);
        for (int i = 0; i < pattern; ++i) {
            // Charges start on frames 0, 3, 6 and 9 at most, and each but the last is stopped
            // three frames later, just as the next begins. On such a frame the smaller i comes
            // first, so the stop is queued ahead of the new charge.
            if (i < pattern - 1 && f == 3 * i + 3) {
                queue(SeFadeStop, kChargeStop);
            }
            if (f == 3 * i) {
                queue(SePlayAtUnit, kCharge);
            }
        }
    } else if (f == 0) {
        queue(SePlayAtUnit, kCharge);
    }
    if (f == 0) {
        if (own) {
            queue(SetupScene, number(levels.secondOwn[b]) + kAtTarget);
            queue(OrderAndPoseBStep, fmt::format("{}{}{}", kOrderHead, levels.secondOwn[b], kOrderTail));
        } else {
            queue(EffectShowBehind, number(levels.secondOther[b]) + kAtTargetPlace + "0");
        }
    }
    if (burst) {
        for (int i = 0; i < count; ++i) {
            // Crackles start every three frames from 13, and each stop comes one frame after the
            // next crackle has begun. With a count of 2 they start on 13 and 16, with a single
            // stop on 17; the last one gets no stop.
            if (f == 13 + 3 * i) {
                queue(SePlayAtUnit, kCrackle);
            }
            if (i < count - 1 && f == 17 + 3 * i) {
                queue(SeStopFirst, kCrackleStop);
            }
        }
    } else if (f == kPlainCrackleFrame) {
        queue(SePlayAtUnit, kCrackle);
    }
    // The late flash is for the enemy side alone; a member as target skips it in both forms.
    if (f == levels.lateFrame[b] && !own) {
        queue(EffectShow, number(levels.lateEffect[b]) + kAtTarget);
    }
    if (!burst) {
        if (f == kPlainFinaleFrame) {
            queue(SePlayAtUnit, kFinale);
        }
        // The count rises only if another pass follows, so frame 46 is handled before the form
        // ends.
        if (f < kPlainLastFrame) {
            ++_multiHitFrame;
            return false;
        }
        _multiHitFrame = 0;
        return true;
    }
    const std::span<const int> hits = HitFrames(static_cast<int>(b));
    if (std::ranges::find(hits, f) != hits.end()) {
        // The stop is queued before the same sound is played again, so the second hit of a level
        // starts it afresh. At level 1 frame 40 queues "16_40" and then "16_target".
        queue(SeFadeStop, number(levels.hitSound[b]) + kHitStop);
        queue(SePlayAtUnit, number(levels.hitSound[b]) + kHitAt);
    }
    // hits.back() stands for the last hit, so the frame lists must stay in rising order and not be
    // empty. Level 1 gives max(30, 40) = 40 and level 3 gives max(52, 73) = 73, which makes 41 and
    // 74 passes counted from frame 0.
    const int last = std::max(levels.lateFrame[b], hits.back());
    if (f < last) {
        ++_multiHitFrame;
        return false;
    }
    _multiHitFrame = 0;
    return true;
}

}  // namespace ember
