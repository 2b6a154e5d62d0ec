#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The large enemy of the battles that stand one alone shakes sideways with a dying swing; a member runs a curved
/// route about the actor; three actors spin once about the first target and stand round it.
class SpinRouteCommands {
public:
    /// The route's control points for each of the first three members, and its passes.
    static constexpr int kRouteMembers = 3;
    static constexpr int kRoutePoints = 6;
    static constexpr int kRoutePasses = 16;
    /// The spin: its rest, its frames, and the ring on which the actors stand.
    static constexpr int kSpinRest = 5;
    static constexpr int kSpinFrames = 15;
    static constexpr float kSpinRadius = 60;
    static constexpr int kSpinners = 3;

    explicit SpinRouteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartShake();
    bool StepShake(const CommandArgs& args);
    void StartRoute(const CommandArgs& args);
    bool StepRoute(const CommandArgs& args);
    void StartSpin();

    SceneScriptPlayer& _player;
    int _shakeCounter = 0;
    std::array<std::array<engine::Vec2, kRoutePoints>, kRouteMembers> _routePoints{};
};

}  // namespace ember
