#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class TrailImageCommands;

/// The actor circles a unit on an ellipse while its colours are tinted, or sends a tinted copy of itself round the
/// first target or a point; copies of the actor stand over the targets under a glow. The unit is drawn in front while
/// it passes below the centre and behind while above it, and its own colours come back when the path ends.
class OrbitLoopCommands {
public:
    /// The vertical radius never falls below this; a loop's stays within the two after it.
    static constexpr float kMinRadiusY = 30;
    static constexpr float kMaxLoopRadiusY = 75;
    static constexpr float kMinLoopRadiusY = 50;
    /// The figure counters are the shared ten.
    static constexpr int kFigureSlots = 10;
    /// The copies over the targets stay so many passes at least.
    static constexpr int kCopyPasses = 14;

    OrbitLoopCommands(SceneScriptPlayer& player, TrailImageCommands& trails) : _player(player), _trails(trails) {}
    void Register(CommandTable& table);

private:
    void StartActorOrbit(const CommandArgs& args);
    bool StepActorOrbit(const CommandArgs& args);
    void StartFigureOrbit(const CommandArgs& args);
    bool StepFigureOrbit(const CommandArgs& args);
    void StartActorLoop(const CommandArgs& args);
    bool StepActorLoop(const CommandArgs& args);
    void StartFigureLoop(const CommandArgs& args);
    bool StepFigureLoop(const CommandArgs& args);
    void StartActorCopy(const CommandArgs& args);
    bool StepActorCopy();
    void StartTargetCopies(const CommandArgs& args);
    bool StepTargetCopies(const CommandArgs& args);

    /// The ellipse about unit `unit`: wide enough to clear it, at least 120 across, and flattened.
    engine::Vec2 RadiiOf(int unit, bool alwaysByMaster) const;
    /// The loop's radii: the first target's when there is one, else the argument's.
    engine::Vec2 LoopRadii(const CommandArgs& args, bool quick, bool wide) const;
    /// The first target's slot; throws ScriptError without one.
    int TargetSlot() const;
    /// The actor's colours are kept, and the path tints them; an actor without a figure keeps none.
    void SaveAndTintActor(int actor, int variant);
    void RestoreActor(int actor);
    void SetActorQueue(int actor, int queue) const;

    SceneScriptPlayer& _player;
    /// The stage's spare figures, which the copies are.
    TrailImageCommands& _trails;
    int _copyCountdown = 0;
};

}  // namespace ember
