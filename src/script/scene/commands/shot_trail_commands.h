#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Shots drawn as rows of sprites laid one by one: a trail along the line between the actor and the first target,
/// one piece a frame, each put away as it has played (the aimed trail carries on far past a target that dodged, with
/// twice the pieces); and a chain from the actor to every target along a lifted line, a piece every few frames,
/// which vanishes whole once a target's last piece has played.
class ShotTrailCommands {
public:
    /// A chain serves at most ten targets with ten pieces each, in blocks of ten sprite slots.
    static constexpr int kChainTargets = 10;
    static constexpr int kChainPieces = 10;

    explicit ShotTrailCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartShotTrail(const CommandArgs& args, bool aimed);
    bool StepShotTrail(const CommandArgs& args, bool aimed);
    /// The trail's piece count, checked so that every piece has a sprite slot.
    int TrailPieces(const CommandArgs& args, bool aimed) const;
    void StartTargetChain(const CommandArgs& args);
    bool StepTargetChain(const CommandArgs& args);
    void LayChainPieces(const CommandArgs& args, int pieces);
    /// A target's newest piece has played; true once that was the chain's last and the whole chain has gone.
    bool CheckChainPieces(int pieces);

    SceneScriptPlayer& _player;
    engine::Vec2 _shotFrom{};
    engine::Vec2 _shotTo{};
    int _shotFrame = 0;
    int _chainPieces = 0;
    /// One action's chain lays a piece every frame, the first on its start point.
    bool _chainFromStart = false;
};

}  // namespace ember
