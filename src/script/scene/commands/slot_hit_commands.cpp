// One struck member's reaction, and the sound and flash of a plain hit.

#include "script/scene/commands/slot_hit_commands.h"

#include <algorithm>
#include <string>

#include "core/util/ranges.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/participant_tests.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using enum SceneCommand;

// StepHitShake moves the member on passes 1 to 8 and puts it back home on pass 9.
constexpr int kShakeFrames = 9;
constexpr float kShakeStep = 10;
// These reaction numbers do not shake the member. Each is answered by queueing a command that
// shows an effect instead.
constexpr int kResultAfterImage = 4;
constexpr int kResultDouble = 1;
constexpr int kHit = 1;
constexpr engine::Color32 kPlainFlash{255, 255, 255, 255};

// Turns the reaction stored for a place among the targets into a plain number, so that callers can
// test it against 0, which stands for no special reaction. The place is an index into the target
// lists, not a slot.
int ResultAt(const SceneRequest& scene, int place) {
    return static_cast<int>(ValueAt(scene._targetReactions, place));
}

}  // namespace

// The commands added with AddOnce act or set up state and then queue a follow-up by name, while
// the polled ones return false until their movement is over. A tagged-or-plain reaction therefore
// runs through up to three commands: HitReactionOrLeap queues HitReaction, which queues
// HitShakeStep, all with the same argument text.
void SlotHitCommands::Register(CommandTable& table) {
    table.AddOnce(HitReaction, [this](const CommandArgs& args) { StartSlotHitReaction(args); });
    table.AddOnce(HitReactionOrLeap, [this](const CommandArgs& args) { StartSlotHitReactionOrLeap(args); });
    table.AddPolled(HitShakeStep, [this](const CommandArgs& args) { return StepHitShake(args); });
    table.AddPolled(TaggedSway, [this](const CommandArgs& args) { return StepTaggedSway(args); });
    table.AddOnce(HitSound, [this](const CommandArgs& args) { PlayHitSound(args); });
    table.AddOnce(HitSoundAtTarget, [this](const CommandArgs& args) { PlayHitSoundAtTarget(args); });
    table.AddOnce(PlainHitFlash, [this](const CommandArgs& args) { ShowHitFlash(args); });
    table.AddOnce(TaggedTargetsLeap, [this](const CommandArgs&) { LeapTaggedTargets(); });
    table.AddOnce(TaggedTargetLeap, [this](const CommandArgs& args) { LeapTaggedTarget(args); });
}

// Chooses a single answer for the struck member by testing the cases in order of precedence:
// special reaction, leap, braced pose, no change, and last the struck pose with its shake. Moving
// a test changes which answer wins for a slot that carries several marks.
void SlotHitCommands::StartSlotHitReaction(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int slot = SceneStage::CheckedSlot(args.Int(2));
    const int place = IndexOf(scene._targetSlots, slot);
    // Enemies, slots that are not among the targets and places with mark A get no reaction at all.
    // The test on place also has to come before the place is used to read the other lists.
    if (slot >= SceneStage::kSideSlots || place < 0 || ValueAt(scene._targetMarkA, place)) {
        return;
    }
    const int result = ResultAt(scene, place);
    // The two queued commands are addressed differently: the after-image takes the slot, the
    // double takes the place. For slot 3 standing second among the targets the arguments are 3 and
    // target_1.
    if (result == kResultAfterImage) {
        _player.QueueCommand(std::string(SceneCommandText(AfterImage)), std::to_string(slot));
    } else if (result == kResultDouble) {
        _player.QueueCommand(std::string(SceneCommandText(TargetDouble)), kDoublePrefix + std::to_string(place));
    }
    // This also ends the two cases that have just queued a command, so a special reaction is not
    // mixed with the poses below.
    if (result != 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    if (Contains(scene._flaggedTargetsE, slot)) {
        stage.StartSlotReaction(slot);
        return;
    }
    // A braced member changes its pose and stays where it stands; no shake is queued.
    if (Contains(scene._flaggedTargetsD, slot)) {
        stage._unitStates[index] = stage_poses::kBraced;
        return;
    }
    if (ValueAt(scene._targetMarkB, place) || !ParticipantCanUse(scene, place)) {
        return;
    }
    stage._unitStates[index] = stage_poses::kStruck;
    // The counter and the home point must be set before the step runs, because the step counts up
    // from 0 and returns the member to this point. The text is passed on whole, since the step
    // reads the slot from field 2 and its options from fields 3 and 4.
    _hitShakeFrame[index] = 0;
    _hitShakeHome[index] = stage._slotPositions[index];
    _player.QueueCommand(std::string(SceneCommandText(HitShakeStep)), args.Text());
}

// Tests the tag first and leaves everything else to HitReaction, which does its own checks of
// side, target and marks. The leap branch itself does not ask whether the slot is a target.
void SlotHitCommands::StartSlotHitReactionOrLeap(const CommandArgs& args) {
    const int slot = SceneStage::CheckedSlot(args.Int(2));
    if (Contains(_player.Stage().Current()._flaggedTargetsE, slot)) {
        _player.Stage().StartSlotReaction(slot);
        return;
    }
    _player.QueueCommand(std::string(SceneCommandText(HitReaction)), args.Text());
}

bool SlotHitCommands::StepHitShake(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const auto slot = static_cast<std::size_t>(SceneStage::CheckedSlot(args.Int(2)));
    // Both options are optional and depend on position: the height option is looked for in the
    // fifth field, so a fourth field has to be present for it to count.
    const bool table = args.Count() >= 4 && args.Field(3) == kTableWord;
    const bool xOnly = args.Count() >= 5 && args.Field(4) == kXOnlyWord;
    const int k = ++_hitShakeFrame[slot];
    engine::Vec2& point = stage._slotPositions[slot];
    // The ninth pass sets the exact home x, whatever the passes before it added up to. With the
    // height option y is left alone, so a vertical move made by something else in the meantime is
    // kept.
    if (k >= kShakeFrames) {
        point.x = _hitShakeHome[slot].x;
        if (!xOnly) {
            point.y = _hitShakeHome[slot].y;
        }
        return true;
    }
    // The table gives distances from home, so each pass replaces the last one: home 100 gives 108,
    // 94, 105 and so on. Pass 8 is beyond the last index and is clamped to 7, which holds the
    // member at 101 for one more pass.
    if (table) {
        point.x = _hitShakeHome[slot].x + kShakeOffsets[static_cast<std::size_t>(std::clamp(k, 0, 7))];
    } else {
        // Here the step is added to the current x instead: odd passes go left and even ones right,
        // so from 100 the member alternates between 90 and 100 and is back at 100 after pass 8.
        point.x += k % 2 != 0 ? -kShakeStep : kShakeStep;
    }
    return false;
}

// Sways a tagged slot to the right and back while its pose changes on each pass. The whole
// argument is the slot number, and the count is kept per slot, so several slots can sway at once.
bool SlotHitCommands::StepTaggedSway(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int slot = SceneStage::CheckedSlot(args.WholeInt());
    const auto index = static_cast<std::size_t>(slot);
    const int k = ++_flailFrame[index];
    for (const int tagged : scene._flaggedTargetsE) {
        if (tagged != slot) {
            continue;
        }
        // Passes 1 to 8 carry the slot 80 to the right, 9 to 12 hold it there, and 13 to 20 bring
        // it back by the same 80. Pass 21 ends the sway.
        if (k <= 8) {
            stage._slotPositions[index].x += kShakeStep;
        } else if (k >= 13 && k <= 20) {
            stage._slotPositions[index].x -= kShakeStep;
        } else if (k > 20) {
            // No starting command clears this counter, so the end has to do it; otherwise the next
            // sway of the slot would finish on its first pass. The slot is set to its base x, not
            // to the x at which the sway began.
            _flailFrame[index] = 0;
            stage._slotPositions[index].x = static_cast<float>(stage._slotBasePositions[index].x);
            return true;
        }
        // The pose follows the pass number modulo 4: pass 1 shows 5, pass 2 shows 10, pass 3 shows
        // 2 and pass 4 shows 8. The holding passes change pose too.
        constexpr std::array kPoses{8, 5, 10, 2};
        stage._unitStates[index] = kPoses[static_cast<std::size_t>(k % 4)];
    }
    return false;
}

void SlotHitCommands::PlayHitSound(const CommandArgs& args) {
    if (GameState::MuteActionSounds || _player.Motion()._seSilenced) {
        return;
    }
    const SceneRequest& scene = _player.Stage().Current();
    const int number = args.Int(0);
    const int place = args.Int(1);
    // The place comes from the script and is used as an index below, so a place outside the target
    // list ends the command without a sound.
    if (place < 0 || place >= static_cast<int>(scene._targetSlots.size())) {
        return;
    }
    if (GetTargetState(scene, scene._targetSlots[static_cast<std::size_t>(place)]) != kHit) {
        return;
    }
    // A third field that names a side passes the sound on to SePlayAtUnit, which places it by
    // where that side stands. Without such a field the sound is played directly, with no position.
    if (args.Count() >= 3 && (args.Field(2) == scene_keywords::kSelf || args.Field(2) == scene_keywords::kSides[1])) {
        _player.QueueCommand(std::string(SceneCommandText(SePlayAtUnit)),
                             CommandArgs::Join({args.Field(0), args.Field(2)}));
        return;
    }
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, number));
}

void SlotHitCommands::PlayHitSoundAtTarget(const CommandArgs& args) {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int number = args.Int(0);
    const int place = args.Int(1);
    if (place < 0 || place >= static_cast<int>(scene._targetSlots.size())) {
        return;
    }
    const int slot = SceneStage::CheckedSlot(scene._targetSlots[static_cast<std::size_t>(place)]);
    // The sound belongs to a plain hit, so either mark, any special reaction or a braced target
    // keeps it silent.
    if (ValueAt(scene._targetMarkA, place) || ResultAt(scene, place) != 0 || Contains(scene._flaggedTargetsD, slot) ||
        ValueAt(scene._targetMarkB, place)) {
        return;
    }
    SceneStage::PlaySound(number, stage._slotPositions[static_cast<std::size_t>(slot)].x);
}

void SlotHitCommands::ShowHitFlash(const CommandArgs& args) {
    // The argument goes straight in as the slot. PlayHitSound differs here: it takes a place and
    // looks the slot up first.
    if (GetTargetState(_player.Stage().Current(), args.Int(0)) == kHit) {
        _player.RequestHitFlash(kPlainFlash);
    }
}

void SlotHitCommands::LeapTaggedTargets() {
    SceneStage& stage = _player.Stage();
    for (const int slot : stage.Current()._targetSlots) {
        // The bounds limit the leap to slots 0 to 9. Targets outside them are skipped even when
        // they are tagged.
        if (slot >= 0 && slot <= 9 && Contains(stage.Current()._flaggedTargetsE, slot)) {
            stage.StartSlotReaction(slot);
        }
    }
}

void SlotHitCommands::LeapTaggedTarget(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.WholeInt();
    // The single leap applies to a member that is among the current targets; being tagged is not
    // enough.
    if (slot >= SceneStage::kSideSlots || IndexOf(stage.Current()._targetSlots, slot) < 0) {
        return;
    }
    if (Contains(stage.Current()._flaggedTargetsE, slot)) {
        stage.StartSlotReaction(slot);
    }
}

}  // namespace ember
