// A plan whose members act one after another.

#include "script/scene/commands/member_sequence_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "engine/platform/random.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr const char* kGroupSound = "12";
// The run in: the member arcs to a point before the foe, lowered by half its figure, while its legs move.
constexpr const char* kApproachHead = "target_";
// These pieces are joined into the argument text of PlaceMember, whose fields are divided by
// underscores, so the underscores at their ends are part of the format.
constexpr const char* kApproachSecond = "_-70_";
constexpr const char* kApproachThird = "_24_";
constexpr const char* kRunPoseA = "12_";
constexpr const char* kRunPoseB = "13_";
constexpr const char* kRunPoseC = "14_";
// The strike: a flare about the member and a burst on the foe; the flourish raises the weapon three times first.
constexpr const char* kStrikeFlare = "self_";
constexpr const char* kStrikeOverlayHead = "185_0_";
constexpr const char* kStrikeSoundA = "11_target";
constexpr const char* kStrikeSoundB = "19_target";
constexpr std::array<const char*, 6> kFlourishPoses{"23_", "24_", "25_", "23_", "24_", "25_"};
// The way home, and the settling.
constexpr const char* kReturnHead = "self_20_0_0_30_";
constexpr const char* kSettlePose = "25_";
constexpr const char* kFinalPose = "6_";

// The lower bound of a draw from 0 to 100 that brings the flourish, not its likelihood: 75 and
// above makes it about one time in four.
constexpr int kFlourishChance = 75;
// The lengths below are the frame numbers on which a stage ends, counted from 1.
constexpr int kApproachFrames = 14;
constexpr int kFlourishApproachFrames = 9;
constexpr int kStrikeFrames = 6;
constexpr int kFlourishStrikeFrames = 9;
constexpr int kReturnFrames = 25;
constexpr int kSettleFrames = 5;
// The stages are 0 approach, 1 strike, 2 return and 3 settle; StepMemberAction's switch uses the
// same numbers.
constexpr int kLastStage = 3;

/// Where each member's strike lands about the others' middle: its own stand offset less their mean.
constexpr std::array<std::pair<int, int>, MemberSequenceCommands::kMembers> kStrikeOffsets{
    {{16, -2}, {46, -32}, {-64, 18}, {16, 48}, {-14, -32}}};

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Two levels run side by side. MemberSequenceStep starts the members by queueing MemberAction with
// a member's number, and each of those queues a MemberActionStep that takes its member through the
// stages. The group learns that they are done from the queue alone.
void MemberSequenceCommands::Register(CommandTable& table) {
    table.AddOnce(MemberSequence, [this](const CommandArgs&) { StartMemberSequence(); });
    table.AddPolled(MemberSequenceStep, [this](const CommandArgs&) { return StepMemberSequence(); });
    table.AddOnce(MemberAction, [this](const CommandArgs& args) { StartMemberAction(args); });
    table.AddPolled(MemberActionStep, [this](const CommandArgs& args) { return StepMemberAction(args); });
}

void MemberSequenceCommands::StartMemberSequence() {
    _groupFrame = 0;
    _groupStarted = false;
    _player.QueueCommand(Text(MemberSequenceStep), "");
}

// Starts the members on frames 1, 9, 15, 21 and 25, the running sums of kStartIntervals, then
// waits for their commands to leave the queue and ends the script.
bool MemberSequenceCommands::StepMemberSequence() {
    const std::size_t users = _player.Stage().Current()._actorSlots.size();
    // Leaves before the counter moves or a command is queued, EndScript included.
    if (users == 0 || users > static_cast<std::size_t>(kMembers)) {
        return true;
    }
    // The counter is tested before it is raised, so the sound comes once, on the pass that becomes
    // frame 1.
    if (_groupFrame++ == 0) {
        _player.QueueCommand(Text(PlayActionSe), kGroupSound);
    }
    int start = 1;
    for (int k = 0; k < kMembers; ++k) {
        if (k > 0) {
            start += kStartIntervals[static_cast<std::size_t>(k - 1)];
        }
        if (_groupFrame == start) {
            _player.QueueCommand(Text(MemberAction), std::to_string(k));
            _groupStarted = true;
        }
    }
    // Before a member has started, the queue holds none of their commands and would look like the
    // end of the plan.
    if (!_groupStarted) {
        return false;
    }
    const std::string_view action = SceneCommandText(MemberAction);
    const std::string_view step = SceneCommandText(MemberActionStep);
    const auto& pending = _player.Queue().Pending();
    // Both names count, since a member goes from the first command to the second. A member takes
    // at least 9 + 9 + 25 + 5 = 48 frames, far more than the gaps between starts, so the queue
    // does not run dry early. Intervals longer than a member's run could end the plan before the
    // later starts.
    if (std::ranges::any_of(pending,
                            [&](const auto& command) { return command.name == action || command.name == step; })) {
        return false;
    }
    _groupFrame = 0;
    _groupStarted = false;
    _player.QueueCommand(Text(EndScript), "");
    return true;
}

void MemberSequenceCommands::StartMemberAction(const CommandArgs& args) {
    const auto n = static_cast<std::size_t>(args.Index(0, kMembers));
    _memberFrame[n] = 0;
    _memberStage[n] = 0;
    // Drawn once per run and kept, because approach and strike must agree on it: it sets the
    // length of both.
    _memberVariant[n] = engine::Random::Shared().Range(0.0F, 100.0F) >= kFlourishChance ? 1 : 0;
    _player.QueueCommand(Text(MemberActionStep), args.Text());
}

bool MemberSequenceCommands::StepMemberAction(const CommandArgs& args) {
    const int member = args.Index(0, kMembers);
    const auto n = static_cast<std::size_t>(member);
    // Raised before the stage runs, so a stage sees 1 on its first pass and can queue its opening
    // commands there.
    ++_memberFrame[n];
    bool finished = false;
    switch (_memberStage[n]) {
        case 0:
            finished = RunApproachStage(member);
            break;
        case 1:
            finished = RunStrikeStage(member);
            break;
        case 2:
            finished = RunReturnStage(member);
            break;
        default:
            finished = RunSettleStage(member);
            break;
    }
    // The order matters: AdvanceMemberStage changes the state and must run only when the stage has
    // finished. It answers true after the last stage alone, which ends this command.
    if (!finished || !AdvanceMemberStage(member)) {
        return false;
    }
    _memberVariant[n] = 0;
    _memberStage[n] = 0;
    _memberFrame[n] = 0;
    return true;
}

bool MemberSequenceCommands::AdvanceMemberStage(int member) {
    const auto n = static_cast<std::size_t>(member);
    if (_memberStage[n] >= kLastStage) {
        return true;
    }
    ++_memberStage[n];
    // Back to 0, so the next pass raises it to 1 and the new stage meets its first frame.
    _memberFrame[n] = 0;
    return false;
}

// The pose pieces end in an underscore, so "12_" and member 3 become "12_3".
void MemberSequenceCommands::QueuePose(const char* pose, int member) {
    _player.QueueCommand(Text(UnitScatterF), fmt::format("{}{}", pose, member));
}

bool MemberSequenceCommands::RunApproachStage(int member) {
    const auto n = static_cast<std::size_t>(member);
    const int frame = _memberFrame[n];
    const int last = _memberVariant[n] == 1 ? kFlourishApproachFrames : kApproachFrames;
    if (frame == 1) {
        // For member 2 without the flourish and a cell dimension of 40 the text is
        // "target_14_-70_40_24_2": 14 frames, offset (-70, 40), arc height 24, member 2. The
        // move's frame count is the stage's own length, so changing it alters both.
        _player.QueueCommand(Text(PlaceMember),
                             fmt::format("{}{}{}{}{}{}", kApproachHead, last, kApproachSecond,
                                         SceneStage::GetCellDimension(member, 3), kApproachThird, member));
    }
    // The legs change every second frame in a cycle of eight: A on 1, B on 3, C on 5, B on 7, and
    // A again on 9.
    switch (frame % 8) {
        case 1:
            QueuePose(kRunPoseA, member);
            break;
        case 3:
        case 7:
            QueuePose(kRunPoseB, member);
            break;
        case 5:
            QueuePose(kRunPoseC, member);
            break;
        default:
            break;
    }
    return frame == last;
}

// The plain strike shows its flare on frame 1, lands on 3 and ends on 6. The flourish takes its
// poses first, lands on 8 and ends on 9.
bool MemberSequenceCommands::RunStrikeStage(int member) {
    const auto n = static_cast<std::size_t>(member);
    const int frame = _memberFrame[n];
    const bool flourish = _memberVariant[n] == 1;
    const auto [dx, dy] = kStrikeOffsets[n];
    // For member 1 this gives "185_0_46_-32_1".
    const std::string overlay = fmt::format("{}{}_{}_{}", kStrikeOverlayHead, dx, dy, member);
    const int strikeFrame = flourish ? 8 : 3;
    if (!flourish && frame == 1) {
        _player.QueueCommand(Text(EffectAnimC), fmt::format("{}{}", kStrikeFlare, member));
    }
    constexpr int kFirstFlourishFrame = 3;
    if (flourish && frame == 1) {
        QueuePose(kFlourishPoses[0], member);
    } else if (flourish && frame >= kFirstFlourishFrame && frame < strikeFrame) {
        // Frames 3 to 7 take poses 1 to 5; pose 0 was shown on frame 1 and frame 2 adds none. A
        // strike frame later than 8 would read past the six poses.
        QueuePose(kFlourishPoses[static_cast<std::size_t>(frame - kFirstFlourishFrame + 1)], member);
    }
    if (frame == strikeFrame) {
        _player.QueueCommand(Text(OverlayModelShow), overlay);
        _player.QueueCommand(Text(SePlayAtUnit), kStrikeSoundA);
        _player.QueueCommand(Text(SePlayAtUnit), kStrikeSoundB);
    }
    return frame == (flourish ? kFlourishStrikeFrames : kStrikeFrames);
}

// The move home takes 20 frames, as its argument text says, and the stage lasts 25, which leaves
// the member a short stand before it settles. The pose is the same with or without the flourish.
bool MemberSequenceCommands::RunReturnStage(int member) {
    const int frame = _memberFrame[static_cast<std::size_t>(member)];
    if (frame == 1) {
        _player.QueueCommand(Text(PlaceMember), fmt::format("{}{}", kReturnHead, member));
        QueuePose(kFlourishPoses[1], member);
    }
    return frame == kReturnFrames;
}

// Takes one pose on frame 1 and the final one on frame 5. Its true makes AdvanceMemberStage report
// the whole run as done.
bool MemberSequenceCommands::RunSettleStage(int member) {
    const int frame = _memberFrame[static_cast<std::size_t>(member)];
    if (frame == 1) {
        QueuePose(kSettlePose, member);
    }
    if (frame == kSettleFrames) {
        QueuePose(kFinalPose, member);
        return true;
    }
    return false;
}

}  // namespace ember
