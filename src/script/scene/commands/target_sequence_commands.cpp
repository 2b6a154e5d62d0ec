// The fixed sequences on one target.

#include "script/scene/commands/target_sequence_commands.h"

#include <string>

#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The texts of the cues. A place is written after a prefix that ends in '_'.
constexpr const char* kSlotPrefix = "target_";
constexpr const char* kLaunchSound = "15_self";
constexpr const char* kLandShake = "IfHitUntagged_HitShakeFar";
constexpr const char* kLandShakeArgument = "8_0";
constexpr const char* kFlip = "IfHit_SetSlotDisplayMode";
constexpr const char* kFlipped = "_mirrored";
constexpr const char* kUpright = "_plain";
constexpr const char* kTurned = "_turned";
constexpr const char* kHitSoundHead = "12_";
constexpr const char* kSharpSoundHead = "11_";
// The push and kComeBack differ only in the field that is -30 in one and 0 in the other, so the
// second undoes the first. Change the layout of both together.
constexpr const char* kPushBack = "target_4_-30_0_0_";
constexpr const char* kComeBack = "target_4_0_0_0_";
constexpr const char* kFlinchHead = "6_0_";
constexpr const char* kBobHead = "target_1_0_";
constexpr const char* kBobTail = "_0_";
constexpr const char* kLunge = "target_8_70_0_20";
constexpr const char* kSway = "6_0";
constexpr const char* kPushFar = "target_3_-40_0_10_";
constexpr const char* kBobUp = "target_1_0_-4_0_";
constexpr const char* kBobDown = "target_1_0_0_0_";
constexpr const char* kReturn = "self_10_0_0_30";
// Counted from 1, because the step raises its counter before it compares: the shake is queued on
// the seventh call and the sequence ends on the eighth.
constexpr int kShakeFrameA = 7;
constexpr int kPassesA = 8;

// Gives a command's written name, as the queue takes text. kLandShake and kFlip are written out as
// text already and go to the queue without it.
std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Each start command zeroes the counter of its place and queues its own step command with the same
// argument text, so the step finds the place in the same field. A step returns true once its
// sequence is over.
void TargetSequenceCommands::Register(CommandTable& table) {
    table.AddOnce(TargetSequenceA, [this](const CommandArgs& args) { StartTargetSequenceA(args); });
    table.AddPolled(TargetSequenceAStep, [this](const CommandArgs& args) { return StepTargetSequenceA(args); });
    table.AddOnce(TargetSequenceB, [this](const CommandArgs& args) { StartTargetSequenceB(args); });
    table.AddPolled(TargetSequenceBStep, [this](const CommandArgs& args) { return StepTargetSequenceB(args); });
    table.AddOnce(TargetSequenceC, [this](const CommandArgs& args) { StartTargetSequenceC(args); });
    table.AddPolled(TargetSequenceCStep, [this](const CommandArgs& args) { return StepTargetSequenceC(args); });
}

bool TargetSequenceCommands::Test(int place) const {
    return _player.IsTargetAvailable(place, true);
}

void TargetSequenceCommands::StartTargetSequenceA(const CommandArgs& args) {
    const auto i = static_cast<std::size_t>(args.Index(kPlaceFieldA, kPlacesA));
    // The counter is cleared here as well as at the end of the step, so a sequence that is started
    // again while it still runs counts from the beginning.
    _targetSequenceA[i] = 0;
    _player.QueueCommand(Text(SePlayAtUnit), kLaunchSound);
    _player.QueueCommand(Text(SlotLargeArcShot), args.Text());
    // The whole argument is passed on because the step reads the place from field kPlaceFieldA
    // again.
    _player.QueueCommand(Text(TargetSequenceAStep), args.Text());
}

bool TargetSequenceCommands::StepTargetSequenceA(const CommandArgs& args) {
    const auto i = static_cast<std::size_t>(args.Index(kPlaceFieldA, kPlacesA));
    const int k = ++_targetSequenceA[i];
    if (k == kShakeFrameA) {
        _player.QueueCommand(kLandShake, kLandShakeArgument);
    }
    if (k < kPassesA) {
        return false;
    }
    _targetSequenceA[i] = 0;
    return true;
}

// Only the opening cues depend on the target's state. The step is queued in either case, so a
// sequence on an unavailable target takes as many frames as any other.
void TargetSequenceCommands::StartTargetSequenceB(const CommandArgs& args) {
    const int place = args.Index(0, kPlacesB);
    const std::string i = std::to_string(place);
    _targetSequenceB[static_cast<std::size_t>(place)] = 0;
    if (!_player.ParticipantHasTag(place)) {
        _player.QueueCommand(Text(HitSound), kHitSoundHead + i);
    }
    // The availability is asked anew before each cue instead of being kept from one to the next,
    // here and in the steps.
    if (Test(place)) {
        _player.QueueCommand(kFlip, kSlotPrefix + i + kFlipped);
    }
    if (Test(place)) {
        _player.QueueCommand(Text(MoveTargetEaseOut), kPushBack + i);
    }
    _player.QueueCommand(Text(HitReaction), kFlinchHead + i);
    _player.QueueCommand(Text(TargetSequenceBStep), args.Text());
}

bool TargetSequenceCommands::StepTargetSequenceB(const CommandArgs& args) {
    const int place = args.Index(0, kPlacesB);
    const std::string i = std::to_string(place);
    int& counter = _targetSequenceB[static_cast<std::size_t>(place)];
    // The cues go by the count before this call's increment, so c is 0 on the first call, and the
    // cue at 1 comes on the second.
    const int c = counter;
    if (c == 1) {
        _player.QueueCommand(Text(GuardMarksFollow), i);
    }
    if (c == 5) {
        if (Test(place)) {
            _player.QueueCommand(kFlip, kSlotPrefix + i + kUpright);
        }
        if (Test(place)) {
            _player.QueueCommand(Text(MoveTargetEaseIn), kComeBack + i);
        }
    }
    if ((c == 8 || c == 9) && Test(place)) {
        // Down and back in two calls: for place 3, count 8 queues "target_1_0_-2_0_3" and count 9
        // queues "target_1_0_0_0_3", which leaves the target at zero again.
        const int bob = c == 8 ? -2 : 0;
        _player.QueueCommand(Text(MoveTarget), kBobHead + std::to_string(bob) + kBobTail + i);
    }
    // Reached with c at 10, on the eleventh call. The counter goes back to 0 so that the place is
    // ready for its next start.
    if (c > 9) {
        counter = 0;
        return true;
    }
    ++counter;
    return false;
}

void TargetSequenceCommands::StartTargetSequenceC(const CommandArgs& args) {
    const auto place = static_cast<std::size_t>(args.Index(0, kPlacesC));
    _targetSequenceC[place] = 0;
    _player.QueueCommand(Text(MoveActor), kLunge);
    _player.QueueCommand(Text(TargetSequenceCStep), args.Text());
}

bool TargetSequenceCommands::StepTargetSequenceC(const CommandArgs& args) {
    const int place = args.Index(0, kPlacesC);
    const std::string i = std::to_string(place);
    // A reference, not a copy: the jump below, the reset and the increment all write straight to
    // the place's counter.
    int& c = _targetSequenceC[static_cast<std::size_t>(place)];
    if (c == 0) {
        _player.QueueCommand(Text(MissSound), "");
    }
    // With every target missed, the push and the flip are left out and the sequence goes on at its bob.
    if (c == 3 && _player.AllTargetsMarkedA()) {
        // The tests below see 18 in this same call, so the bob cues run for 18, 19 and 20 only.
        // The sequence then takes 8 calls (0 to 3, then 19 to 22) instead of 23, and the cues at
        // 10 are passed over.
        c = 18;
    }
    if (c == 3 && Test(place)) {
        _player.QueueCommand(Text(MoveTargetEaseOut), kPushFar + i);
        _player.QueueCommand(Text(HitSway), kSway);
    }
    // A target that was never pushed out is not brought back either.
    if (c == 10 && Test(place)) {
        _player.QueueCommand(Text(HitSound), kSharpSoundHead + i);
        if (Test(place)) {
            _player.QueueCommand(Text(SetSlotDisplayMode), kSlotPrefix + i + kTurned);
        }
        _player.QueueCommand(Text(MoveTargetEaseIn), kComeBack + i);
    }
    // Odd counts queue the raised position and even ones the resting one. The range runs from 14
    // to 20, both even, so the bob ends at rest. Moving the upper limit to an odd count would
    // leave the target raised.
    if (c > 13 && c <= 20 && Test(place)) {
        _player.QueueCommand(Text(MoveTarget), (c % 2 != 0 ? kBobUp : kBobDown) + i);
    }
    // Not tied to Test, just as the lunge in the start is not: the actor went out in either case
    // and has to come back.
    if (c == 20) {
        _player.QueueCommand(Text(MoveActor), kReturn);
    }
    // Count 21 has no cue of its own; the display mode is put back at 22, two calls after the
    // actor's return was queued.
    if (c > 21) {
        if (Test(place)) {
            _player.QueueCommand(Text(SetSlotDisplayMode), kSlotPrefix + i + kUpright);
        }
        c = 0;
        return true;
    }
    ++c;
    return false;
}

}  // namespace ember
