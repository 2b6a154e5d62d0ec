#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class TrailImageCommands;

/// Paths round a centre, a step a pass: the actor circles its own point or the first target's; a figure in the
/// actor's look circles the first target; and the actor carries the first target round itself, the target passing
/// in front of the actor for half of each turn and behind it for the other half. Each ends where its last pass put
/// it.
class CirclingCommands {
public:
    /// The poses of a circling figure on the near and the far half of its path.
    static constexpr int kNearPose = 12;
    static constexpr int kFarPose = 15;

    CirclingCommands(SceneScriptPlayer& player, TrailImageCommands& figures) : _player(player), _figures(figures) {}
    void Register(CommandTable& table);

private:
    void StartActorCircle(const CommandArgs& args);
    bool StepActorCircle(const CommandArgs& args);
    void StartFigureCircle(const CommandArgs& args);
    bool StepFigureCircle(const CommandArgs& args);
    void StartCarry(const CommandArgs& args);
    bool StepCarry(const CommandArgs& args);
    /// The radii of a path about the first target: those given, or for an enemy those of its size.
    engine::Vec2 CircleRadii(engine::Vec2 given) const;

    SceneScriptPlayer& _player;
    TrailImageCommands& _figures;
    engine::Vec2 _circleCentre{};
    /// Where the actor stood when it began to carry its target.
    std::array<engine::Vec2, 5> _homePoints{};
    /// The carry's eighth of a turn, and how far across it carries the target.
    int _carryPhase = 0;
    float _carryRadiusX = 0;
};

}  // namespace ember
