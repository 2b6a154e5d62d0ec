#pragma once

#include <array>

#include "engine/math/vector.h"
#include "script/scene/scene_stage.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
struct SceneRequest;

/// Throws the targets about the edges of the screen and brings them home; hops a unit to a landing point by the
/// action's effect placement, or to its own or the target's home; places a unit beside the first target or itself;
/// and sets a unit's pose.
class UnitScatterCommands {
public:
    /// A scatter's leg takes this many passes, and each new leg starts on a multiple of it.
    static constexpr int kLegPasses = 6;
    /// The poses of a member thrown about: fallen, or braced when it took the blow for another.
    static constexpr int kThrownPose = 27;
    static constexpr int kShieldedPose = 8;
    /// The arc height of a hop to a landing point.
    static constexpr float kLandingHopHeight = 30;
    /// The offsets that the spots beside the target name, in the order of `scene_keywords::kBesideSpots`.
    static constexpr std::array<engine::Vec2, 5> kBesideOffsets{{{40, 0}, {-70, -30}, {20, 60}, {-60, 40}, {-16, -40}}};

    explicit UnitScatterCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    /// The target at that place is thrown about: neither missed nor the actor, nor, for two of the enemies' actions,
    /// singled out or unaffected. Without `missedStays` a missed target comes home with the others.
    bool Scatters(const SceneRequest& scene, std::size_t place, bool missedStays) const;
    void StartScatter(const CommandArgs& args);
    bool StepScatter(const CommandArgs& args);
    void StartLandingHop(const CommandArgs& args);
    void StartHop(const CommandArgs& args);
    bool StepHop(const CommandArgs& args);
    void PlaceUnit(const CommandArgs& args, bool raise);
    void PlaceBesideTarget(const CommandArgs& args);
    void SetUnitPose(const CommandArgs& args);

    SceneScriptPlayer& _player;
    /// The hop to a home point, by unit: its pass, where it began, and the home it lands on before its offset.
    std::array<int, SceneStage::kSlotCount> _hopCounters{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _hopOrigins{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _hopTargets{};
};

}  // namespace ember
