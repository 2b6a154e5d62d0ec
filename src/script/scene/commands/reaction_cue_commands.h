#pragma once

namespace ember {

class CommandTable;
class SceneScriptPlayer;

/// The first target's reaction as a little timeline of other commands: a member shakes and takes two poses (braced
/// when it took the blow for another), an enemy shakes to and fro between two changes of how its model is shown.
class ReactionCueCommands {
public:
    /// The member's shake, the poses after it (taken for another, else plain), on frames 2, 6 and 12.
    static constexpr const char* kMemberShake = "12_0";
    static constexpr const char* kShieldedFirstPose = "22";
    static constexpr const char* kPlainFirstPose = "18";
    static constexpr const char* kShieldedLastPose = "22";
    static constexpr const char* kPlainLastPose = "6";
    /// The enemy's cues on frames 2 to 7: a shake when it was hit, and its model turned and shown as drawn again.
    static constexpr const char* kEnemyCue = "IfHit_HitShakeFar";
    static constexpr const char* kEnemyShakeOut = "6_0";
    static constexpr const char* kEnemyShakeBack = "-6_0";
    static constexpr const char* kEnemyShakeLast = "3_0";
    static constexpr const char* kEnemyTurned = "target_0_mirrored";
    static constexpr const char* kEnemyAsDrawn = "target_0_plain";

    explicit ReactionCueCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartReactionCues();
    bool StepReactionCues();
    bool StepMemberCues(int frame, bool shielded);
    bool StepEnemyCues(int frame);

    SceneScriptPlayer& _player;
    int _reactionCueFrame = 0;
};

}  // namespace ember
