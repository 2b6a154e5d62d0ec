#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A plan in which up to five members of the line act one after another, each starting a fixed number of frames after
/// the one before: a member runs in to the foe, strikes (with a flourish one time in four), runs home and settles.
/// Everything that shows comes from the commands queued on the way; the plan ends once the last member has settled.
class MemberSequenceCommands {
public:
    static constexpr int kMembers = 5;
    /// The frames between one member's start and the next one's.
    static constexpr std::array<int, kMembers - 1> kStartIntervals{8, 6, 6, 4};

    explicit MemberSequenceCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartMemberSequence();
    bool StepMemberSequence();
    void StartMemberAction(const CommandArgs& args);
    bool StepMemberAction(const CommandArgs& args);
    bool RunApproachStage(int member);
    bool RunStrikeStage(int member);
    bool RunReturnStage(int member);
    bool RunSettleStage(int member);
    /// True once the member has settled; otherwise it goes on to its next stage, counted from its first frame.
    bool AdvanceMemberStage(int member);
    /// The pose of member `member`, as the pose command reads it.
    void QueuePose(const char* pose, int member);

    SceneScriptPlayer& _player;
    int _groupFrame = 0;
    bool _groupStarted = false;
    std::array<int, kMembers> _memberFrame{};
    std::array<int, kMembers> _memberStage{};
    std::array<int, kMembers> _memberVariant{};
};

}  // namespace ember
