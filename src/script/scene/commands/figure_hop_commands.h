#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class TrailImageCommands;

/// A figure dressed as the actor hops along an arc from where it stands to a base point plus an offset, or runs
/// round the first target on an ellipse: by the radii given, or by the units' sizes with fixed passes on which it goes
/// behind the target and comes in front again. The figure keeps the actor's current pose on every pass.
class FigureHopCommands {
public:
    /// The figures that can hop, each with the point its hop starts from.
    static constexpr int kHopFigures = 7;
    /// The passes of a run by the units' sizes on which the figure comes in front of the target, and goes behind it.
    static constexpr std::array<int, 3> kOrbitFrontFrames{5, 9, 13};
    static constexpr std::array<int, 4> kOrbitBackFrames{3, 7, 11, 15};

    FigureHopCommands(SceneScriptPlayer& player, TrailImageCommands& figures) : _player(player), _figures(figures) {}
    void Register(CommandTable& table);

private:
    void StartHop(const CommandArgs& args);
    bool StepHop(const CommandArgs& args);
    /// The run round the first target; `sized` takes its radii from the units' sizes.
    void StartOrbit(const CommandArgs& args, bool sized);
    bool StepOrbit(const CommandArgs& args);
    bool StepSizedOrbit(const CommandArgs& args);
    /// A figure that can hop and has a counter; throws ScriptError for another.
    int HopFigure(const CommandArgs& args) const;
    int OrbitFigure(const CommandArgs& args) const;

    SceneScriptPlayer& _player;
    TrailImageCommands& _figures;
    std::array<engine::Vec2, kHopFigures> _hopOrigins{};
};

}  // namespace ember
