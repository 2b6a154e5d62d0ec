#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
struct SceneRequest;

/// Things that fly along a straight line bent by a sine arc, between two passes that the argument names: an icon from
/// a unit to the first target, icons from an actor to two points left of the middle of the screen, and an acting
/// member itself, hopping home or to the first target's home.
class ArcFlightCommands {
public:
    /// The render queue of the flying icons, just in front of the figures.
    static constexpr int kIconQueue = 2661;
    static constexpr float kIconScale = 2.25F;
    /// The icons that play their second animation as they fly.
    static constexpr std::array kSecondAnimationIcons{8, 120};
    /// The sprite slots of the icons that fly to the fixed points: 60 + 10 × actor + flight.
    static constexpr int kFixedPointSlots = 60;
    static constexpr int kFlightsPerActor = 4;

    explicit ArcFlightCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// One pass of an arc flight of the object in sprite slot `slot` from `from` to `to`: still up to pass `first`,
    /// on the arc up to pass `last`, then at `to` until its animation has played, when the slot is emptied. True
    /// then; an empty slot or one without a model is true at once. A window of no passes puts it at its end.
    bool StepArc(int slot, engine::Vec2 from, engine::Vec2 to, int first, int last, float height, int pass);

private:
    void StartIconToTarget(const CommandArgs& args);
    bool StepIconToTarget(const CommandArgs& args);
    void StartIconToPoint(const CommandArgs& args);
    bool StepIconToPoint(const CommandArgs& args);
    void StartActorLeap(const CommandArgs& args);
    bool StepActorLeap(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
