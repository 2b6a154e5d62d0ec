#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor walks in a straight line, stepping through three poses: to a named place with an offset, to where the
/// first target stands, or to the middle of the field.
class ActorWalkCommands {
public:
    /// Where the walk goes.
    enum class Mode { Keyword = 0, ToTarget = 1, ToCentre = 2 };
    /// The poses of a walk to the right; a walk to the left takes each less 3.
    static constexpr int kStridePose = 15;
    static constexpr int kLeadPose = 17;
    static constexpr int kTrailPose = 16;
    static constexpr int kLeftShift = 3;
    /// The walk steps through its poses for so many frames; a longer one holds the last.
    static constexpr int kPoseFrames = 16;

    explicit ActorWalkCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartActorWalk(const CommandArgs& args, Mode mode);
    bool StepActorWalk();

    SceneScriptPlayer& _player;
    int _actorWalkFrames = 0;
    int _actorWalkFrame = 0;
};

}  // namespace ember
