// Struck targets shake, sway or are knocked back, and come home.

#include "script/scene/commands/hit_reaction_commands.h"

#include <algorithm>
#include <array>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/participant_tests.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;
using HitStyle = HitReactionCommands::HitStyle;

// Must stay even: the shake adds on odd frames and takes the same amount away on the next even
// one, so an odd count would leave the slot displaced.
constexpr int kShakeFrames = 8;
// Odd on purpose of the result: with full steps added and taken away in turn, five frames end one
// amplitude away from the start, where the target stays until the hold is over.
constexpr int kKnockbackFrames = 5;
// The frame on which a knockback ends if the fourth field gives none. It counts from the start of
// the reaction, so the target stands displaced from frame 5 until frame 50.
constexpr int kDefaultHold = 50;
constexpr float kKnockAmplitude = 25.0F;
/// Results of a target that have follow-ups of their own.
constexpr int kResultAfterImage = 4;
constexpr int kResultDouble = 1;
/// The guard value of a target that reacts even when it could not use the action.
constexpr int kGuardReacts = 2;
/// The actions whose scene returns the targets home after a reaction.
constexpr std::array kHomeResetActions{122, 215};
/// The id list of an enemy's actions whose targets, when every one of them was untouched, show no reaction at all.
constexpr int kNoReactionList = 31;
/// The argument of a target's double begins with this, followed by the target's place.
constexpr const char* kDoublePrefix = "target_";

int ResultAt(const SceneRequest& scene, std::size_t index) {
    return static_cast<int>(ValueAt(scene._targetReactions, index));
}

// Finds the mark through the slot, not the loop index. If a slot is listed twice, as in {3, 5, 3},
// the third entry reads the mark of place 0.
bool MarkOf(const std::vector<bool>& list, const SceneRequest& scene, int slot) {
    return ValueAt(list, IndexOf(scene._targetSlots, slot));
}

// Register and StartHitReaction both take the poll from here, so the command that is queued is one
// that has a handler for the same style. A new style needs a case, or it falls back to the near
// shake.
SceneCommand PollOf(HitStyle style) {
    switch (style) {
        case HitStyle::Near:
            return HitShakePoll;
        case HitStyle::Sway:
            return HitSwayPoll;
        case HitStyle::NearAlt:
            return HitShakeNearPoll;
        case HitStyle::Far:
            return HitShakeFarPoll;
        case HitStyle::All:
            return HitShakeAllPoll;
        case HitStyle::HandOver:
            return HitHandOverPoll;
        case HitStyle::AllForced:
            return HitShakeAllForcedPoll;
        case HitStyle::PerTarget:
            return HitPerTargetPoll;
    }
    return HitShakePoll;
}

}  // namespace

// Most reactions come in two halves. A start command resets the shared frame counters, sets poses
// and queues a poll by name with the same arguments; the poll then moves the slots one step per
// call until it returns true. Both halves are registered with the same style, which selects the
// targets and the kind of movement.
void HitReactionCommands::Register(CommandTable& table) {
    constexpr std::array<std::pair<SceneCommand, HitStyle>, 8> kStarts{{
        {HitShake, HitStyle::Near},
        {HitShakeNear, HitStyle::NearAlt},
        {HitShakeFar, HitStyle::Far},
        {HitShakeAll, HitStyle::All},
        {HitShakeAllForced, HitStyle::AllForced},
        {HitSway, HitStyle::Sway},
        {HitHandOver, HitStyle::HandOver},
        {HitPerTarget, HitStyle::PerTarget},
    }};
    for (const auto& [command, style] : kStarts) {
        // The init capture gives each handler its own copy of the style, so nothing refers to
        // kStarts, a local, once Register has returned.
        table.AddOnce(command, [this, style = style](const CommandArgs& args) { StartHitReaction(args, style); });
        const SceneCommand poll = PollOf(style);
        table.AddPolled(poll, [this, style = style](const CommandArgs& args) { return PollHitReaction(args, style); });
    }
    table.AddOnce(HitShakeCounter, [this](const CommandArgs& args) { SetupHitCounter(args); });
    table.AddOnce(HitKnockDirection, [this](const CommandArgs& args) { QueueDirectionalHit(args); });
    table.AddOnce(HitMarkNear, [this](const CommandArgs& args) { StartNearHitMarks(args); });
    table.AddPolled(HitShakeBasicPoll, [this](const CommandArgs& args) { return PollBasicShake(args); });
    table.AddPolled(HitMarkNearPoll, [this](const CommandArgs& args) { return PollNearMarkShake(args); });
    table.AddPolled(HitSideStepPoll, [this](const CommandArgs&) { return PollSideStep(); });
}

// Sorts the targets into those with a follow-up command, those with a slot reaction and those that
// get a pose, then queues the poll that does the moving. Far targets are passed over here, except
// in part for PerTarget, though the poll may still shake them.
void HitReactionCommands::StartHitReaction(const CommandArgs& args, HitStyle style) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    // The amplitudes are read now, so that a bad argument changes nothing.
    args.Float(0);
    args.Float(1);
    // The polls increment before use, so their first frame is 1. These counters are shared by the
    // reactions, so starting one sets back the count of another still in progress.
    motion._commandFrame = 0;
    motion._hitPhase = 0;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int slot = SceneStage::CheckedSlot(scene._targetSlots[i]);
        const bool far = slot >= SceneStage::kSideSlots;
        if (style != HitStyle::PerTarget && far) {
            continue;
        }
        const int result = ResultAt(scene, i);
        // Results 4 and 1 hand the target over to their own command and skip the pose. Any other
        // non-zero result goes on to the tag tests, where it can still be braced but not struck.
        if (result != 0) {
            if (far) {
                continue;
            }
            if (result == kResultAfterImage) {
                _player.QueueCommand(std::string(SceneCommandText(AfterImageAll)), "");
                continue;
            }
            if (result == kResultDouble) {
                // The argument carries the place in the target list, not the slot: the third
                // target gives "target_2".
                _player.QueueCommand(std::string(SceneCommandText(TargetDouble)), kDoublePrefix + std::to_string(i));
                continue;
            }
        }
        // Tested before _flaggedTargetsD, so a slot in both lists gets the slot reaction and no
        // braced pose.
        if (Contains(scene._flaggedTargetsE, slot)) {
            stage.StartSlotReaction(slot);
            continue;
        }
        int pose = 0;
        if (Contains(scene._flaggedTargetsD, slot)) {
            if (far) {
                continue;
            }
            pose = stage_poses::kBraced;
        } else {
            const bool ready = ValueAt(scene._targetHit, i);
            const bool usable = ParticipantCanUse(scene, static_cast<int>(i));
            // The struck pose needs a true hit entry, both marks false, result 0 and a usable
            // participant. PerTarget is refused here, so that style sets no pose but the braced
            // one.
            if (ValueAt(scene._targetMarkB, i) || result != 0 || ValueAt(scene._targetMarkA, i) || !ready ||
                style == HitStyle::PerTarget || far || !usable) {
                continue;
            }
            pose = stage_poses::kStruck;
        }
        stage._unitStates[static_cast<std::size_t>(slot)] = pose;
    }
    // The keyword swaps the style's own poll for the basic shake, whatever the style, and returns
    // before the restart request below.
    if (args.Count() >= 3 && args.Field(2) == scene_keywords::kHandOver) {
        _player.QueueCommand(std::string(SceneCommandText(HitShakeBasicPoll)), args.Text());
        return;
    }
    // Only the poll is withheld. The return comes after the loop, so follow-ups already queued and
    // poses already set remain.
    if (scene._kind == SceneKind::EnemySkill && _player.AllTargetsMarkedB() &&
        TextStyleTables::IdListHolds(kNoReactionList, scene._code)) {
        return;
    }
    _player.QueueCommand(std::string(SceneCommandText(PollOf(style))), args.Text());
    // The polls of these two styles do not move slots themselves; they queue further commands.
    if (style == HitStyle::HandOver || style == HitStyle::PerTarget) {
        _player.Queue().RequestRestart();
    }
}

void HitReactionCommands::SetupHitCounter(const CommandArgs& args) {
    // A first target in status 1 is no longer shielded from the blow.
    SceneRequest& scene = _player.Stage().Current();
    // Both lists are checked because front() is undefined on an empty vector. The flag is cleared
    // in the current request itself, before StartHitReaction reads that request, and it stays
    // cleared afterwards.
    if (!scene._targetStatusCodes.empty() && scene._targetStatusCodes.front() == StatusCode::Status1 &&
        !scene._targetNoEffect.empty()) {
        scene._targetNoEffect.front() = false;
    }
    StartHitReaction(args, HitStyle::Near);
}

// Turns a direction word into signs: the first word gives (25, -25), the third (-25, -25), the
// fourth (-25, 25). The second word, like an unknown one, keeps (25, 25).
void HitReactionCommands::QueueDirectionalHit(const CommandArgs& args) {
    const std::string& word = args.Field(0);
    float x = kKnockAmplitude;
    float y = kKnockAmplitude;
    const auto& directions = scene_keywords::kKnockDirections;
    if (word == directions[0]) {
        y = -kKnockAmplitude;
    } else if (word == directions[2]) {
        x = -kKnockAmplitude;
        y = -kKnockAmplitude;
    } else if (word == directions[3]) {
        x = -kKnockAmplitude;
    }
    // Two fields are passed, so the third-field keyword is absent and the far targets shake in
    // place instead of being knocked back.
    _player.QueueCommand(std::string(SceneCommandText(HitShakeFar)),
                         CommandArgs::Join({CommandArgs::FormatFloat(x), CommandArgs::FormatFloat(y)}));
}

// Advances the reaction by one frame for the targets the style admits, and returns true once it is
// over. The tests in the loop decide who moves; frames up to the limit move slots, and later ones
// bring them home and finish.
bool HitReactionCommands::PollHitReaction(const CommandArgs& args, HitStyle style) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Styles that are neither near nor far take targets from both sides.
    const bool nearSide = style == HitStyle::Near || style == HitStyle::Sway || style == HitStyle::NearAlt;
    const bool farSide = style == HitStyle::Far;
    // A strict style leaves out targets with a result, an entry in _flaggedTargetsD or mark B. The
    // other three styles let them through.
    const bool strict = style != HitStyle::HandOver && style != HitStyle::AllForced && style != HitStyle::PerTarget;
    const bool knockback = args.Count() >= 3 && args.Field(2) == scene_keywords::kKnockback;
    const engine::Vec2 amplitude{args.Float(0), args.Float(1)};
    // Raised once per call, not per target, so that the targets of one call share the same frame
    // and move in step.
    const int frame = ++_player.Motion()._commandFrame;
    const int limit = knockback ? kKnockbackFrames : kShakeFrames;
    const int actor = scene._actorSlots.empty() ? -1 : scene._actorSlots.front();
    bool finished = false;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int slot = SceneStage::CheckedSlot(scene._targetSlots[i]);
        const bool near = slot < SceneStage::kSideSlots;
        if ((nearSide && !near) || (farSide && near) || Contains(scene._flaggedTargetsE, slot)) {
            continue;
        }
        // The result, like the marks, is the one of the target's first place.
        if (strict && (_player.TargetHasResult(slot) || Contains(scene._flaggedTargetsD, slot) ||
                       MarkOf(scene._targetMarkB, scene, slot))) {
            continue;
        }
        const int guard = i < scene._targetHpBands.size() ? scene._targetHpBands[i] : 0;
        // Near targets alone need to be able to use the action, unless their guard value is 2. A
        // list that is too short counts as 0, which gives no exemption.
        if (near && !ParticipantCanUse(scene, static_cast<int>(i)) && guard != kGuardReacts) {
            continue;
        }
        engine::Vec2& point = stage._slotPositions[static_cast<std::size_t>(slot)];
        if (frame <= limit) {
            constexpr int kThroughAction = 51;
            // For action 51 from a far actor at a first target in slot 9 or below, targets with
            // mark A are moved as well.
            const bool pierces =
                scene._code == kThroughAction && actor >= SceneStage::kSideSlots && stage.FirstTarget() <= 9;
            // Mark A only suppresses the movement. After the last frame such a target gets past
            // this block and can still end the poll.
            if (MarkOf(scene._targetMarkA, scene, slot) && !pierces) {
                continue;
            }
            // With a horizontal amplitude of 10 the offsets after frames 1 to 5 are 10, 0, 10, 0,
            // 10.
            if (knockback) {
                point += frame % 2 != 0 ? amplitude : -amplitude;
            } else if (style == HitStyle::Sway) {
                // Sway moves sideways at full strength and ignores the vertical amplitude. It
                // starts in the opposite direction to the shake, and its eight frames cancel out.
                point.x += frame % 2 != 0 ? -amplitude.x : amplitude.x;
            } else if (style == HitStyle::HandOver) {
                // Returns at the first admitted target, so one Recoil is queued however many
                // targets there are.
                _player.QueueCommand(std::string(SceneCommandText(Recoil)), "");
                return true;
            } else if (style == HitStyle::PerTarget) {
                // Each admitted target gets its own shake, addressed by place. Both the shake and
                // its step command are registered under that place, and the poll ends with this
                // call once the loop has covered the remaining targets.
                const std::string place = std::to_string(i);
                _player.QueueCommand(std::string(SceneCommandText(TargetShake)), place);
                _player.Queue().RequestRestart();
                _player.Queue().RegisterOrderedCommand(std::string(SceneCommandText(TargetShake)), static_cast<int>(i));
                _player.Queue().RegisterOrderedCommand(std::string(SceneCommandText(TargetShakeStep)),
                                                       static_cast<int>(i));
                finished = true;
            } else {
                // Halving amplitudes, alternately added and taken away, so that the slot ends where it began.
                const int divisor = frame % 2 != 0 ? (frame + 1) / 2 : frame / 2;
                const engine::Vec2 step = amplitude / static_cast<float>(divisor);
                point += frame % 2 != 0 ? step : -step;
            }
            continue;
        }
        if (knockback) {
            // Until the hold frame the target stays displaced, then it snaps to its base position.
            // A hold of 5 or less takes effect on frame 6, since the movement frames come first.
            if (frame >= args.IntOr(3, kDefaultHold)) {
                point = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(slot)]);
                finished = true;
            }
            continue;
        }
        // Ally skills leave the slot where the shake ended, except actions 122 and 215. For the
        // other kinds the base position also wipes out any offset the slot had before the shake.
        const bool homeReset = scene._kind != SceneKind::AllySkill ||
                               std::ranges::find(kHomeResetActions, scene._code) != kHomeResetActions.end();
        if (homeReset) {
            point = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(slot)]);
        }
        finished = true;
    }
    return finished;
}

// Near targets only, with the same follow-ups for results 4 and 1 as StartHitReaction. Slots in
// _flaggedTargetsE step aside through their own poll instead of a slot reaction, and the mark poll
// is queued at the end in any case.
void HitReactionCommands::StartNearHitMarks(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    args.Float(0);
    args.Float(1);
    _player.Motion()._commandFrame = 0;
    _player.Motion()._hitPhase = 0;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int slot = SceneStage::CheckedSlot(scene._targetSlots[i]);
        if (slot >= SceneStage::kSideSlots) {
            continue;
        }
        const int result = ResultAt(scene, i);
        if (result == kResultAfterImage) {
            _player.QueueCommand(std::string(SceneCommandText(AfterImageAll)), "");
            continue;
        }
        if (result == kResultDouble) {
            _player.QueueCommand(std::string(SceneCommandText(TargetDouble)), kDoublePrefix + std::to_string(i));
            continue;
        }
        if (Contains(scene._flaggedTargetsE, slot)) {
            _player.QueueCommand(std::string(SceneCommandText(HitSideStepPoll)), args.Text());
            continue;
        }
        int pose = 0;
        if (Contains(scene._flaggedTargetsD, slot)) {
            pose = stage_poses::kBraced;
        }
        const bool struck = !ValueAt(scene._targetMarkB, i) && result == 0 && !ValueAt(scene._targetMarkA, i) &&
                            ValueAt(scene._targetHit, i) && ParticipantCanUse(scene, static_cast<int>(i));
        // Checked after the braced pose and replaces it, so a tagged target that was also struck
        // shows the struck pose; StartHitReaction keeps it braced.
        if (struck) {
            pose = stage_poses::kStruck;
        }
        // 0 stands for no pose, and the unit keeps the state it had.
        if (pose != 0) {
            stage._unitStates[static_cast<std::size_t>(slot)] = pose;
        }
    }
    _player.QueueCommand(std::string(SceneCommandText(HitMarkNearPoll)), args.Text());
}

// Frames go in pairs that share a divisor. An amplitude of 12 moves the slot by +12, -12, +6, -6,
// +4, -4, +3, -3 over frames 1 to 8, which adds up to nothing. The frame must be at least 1, as 0
// would make the divisor zero.
void HitReactionCommands::ShakeStep(int slot, int frame, engine::Vec2 amplitude) {
    const int divisor = frame % 2 != 0 ? (frame + 1) / 2 : frame / 2;
    const engine::Vec2 step = amplitude / static_cast<float>(divisor);
    engine::Vec2& point = _player.Stage()._slotPositions[static_cast<std::size_t>(slot)];
    point += frame % 2 != 0 ? step : -step;
}

// The shake queued for the hand-over keyword. It looks at results and _flaggedTargetsE but not at
// the marks, so marked targets shake too.
bool HitReactionCommands::PollBasicShake(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    const engine::Vec2 amplitude{args.Float(0), args.Float(1)};
    const int frame = ++_player.Motion()._commandFrame;
    // With targets on both sides only the near ones shake. If all are far, they are not left out.
    const bool mixed =
        std::ranges::any_of(scene._targetSlots, [](int slot) { return slot < SceneStage::kSideSlots; }) &&
        std::ranges::any_of(scene._targetSlots, [](int slot) { return slot >= SceneStage::kSideSlots; });
    bool anyShaken = false;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int slot = SceneStage::CheckedSlot(scene._targetSlots[i]);
        if ((mixed && slot >= SceneStage::kSideSlots) || ResultAt(scene, i) != 0 ||
            Contains(scene._flaggedTargetsE, slot)) {
            continue;
        }
        // The first admitted target after frame 8 ends the shake for everyone, before any slot is
        // moved again.
        if (frame > kShakeFrames) {
            return true;
        }
        ShakeStep(slot, frame, amplitude);
        anyShaken = true;
    }
    // With every target left out nothing would ever end the shake.
    return !anyShaken && frame > kShakeFrames;
}

// Shakes the targets left after StartNearHitMarks. Far targets are not excluded by their side, and
// an entry in _flaggedTargetsD rules out near slots only.
bool HitReactionCommands::PollNearMarkShake(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    const engine::Vec2 amplitude{args.Float(0), args.Float(1)};
    const int frame = ++_player.Motion()._commandFrame;
    bool anyPassed = false;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int slot = SceneStage::CheckedSlot(scene._targetSlots[i]);
        const int guard = i < scene._targetHpBands.size() ? scene._targetHpBands[i] : 0;
        if (ResultAt(scene, i) != 0 || Contains(scene._flaggedTargetsE, slot) || !ValueAt(scene._targetHit, i) ||
            (slot < SceneStage::kSideSlots && Contains(scene._flaggedTargetsD, slot)) ||
            ValueAt(scene._targetMarkB, i) ||
            (!ParticipantCanUse(scene, static_cast<int>(i)) && guard != kGuardReacts)) {
            continue;
        }
        // Set before mark A is looked at: a marked target stays still but counts as passed, so it
        // can end the poll on frame 9.
        anyPassed = true;
        if (frame > kShakeFrames) {
            return true;
        }
        if (!ValueAt(scene._targetMarkA, i)) {
            ShakeStep(slot, frame, amplitude);
        }
    }
    return !anyPassed && frame > kShakeFrames;
}

// Slots in _flaggedTargetsE run 80 units out in frames 1 to 8, turn on the spot in frames 9 to 12
// and run the 80 units back in frames 13 to 20. Frame 21 ends the poll without moving anything.
bool HitReactionCommands::PollSideStep() {
    constexpr int kRunFrames = 8;
    constexpr int kTurnFrames = 4;
    constexpr float kRunStep = 10;
    constexpr std::array kTurnPoses{8, 5, 10, 2};
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // Counts in _hitPhase while the mark shake counts in _commandFrame, so the two can run side by
    // side without advancing each other.
    const int k = ++_player.Motion()._hitPhase;
    // The end test sits inside the loop, so with an empty list the poll would otherwise return
    // false for good.
    if (scene._flaggedTargetsE.empty()) {
        return true;
    }
    for (const int tagged : scene._flaggedTargetsE) {
        const auto slot = static_cast<std::size_t>(SceneStage::CheckedSlot(tagged));
        if (k > 2 * kRunFrames + kTurnFrames) {
            return true;
        }
        if (k <= kRunFrames) {
            stage._slotPositions[slot].x += kRunStep;
        } else if (k > kRunFrames + kTurnFrames) {
            stage._slotPositions[slot].x -= kRunStep;
        }
        // Cycles through the four poses, starting with 5 on frame 1. Frame 20 gives index 0, so
        // the unit is left in pose 8.
        stage._unitStates[slot] = kTurnPoses[static_cast<std::size_t>(k % 4)];
    }
    return false;
}

}  // namespace ember
