#pragma once

#include <array>

#include "engine/math/vector.h"
#include "script/scene/scene_stage.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A shot from the actor to one target: straight in eight steps (on past a target it missed), or along a slightly
/// bowed path over a window of frames, which cues the target's sound, its guard mark and its flinch as it arrives.
class ProjectileCommands {
public:
    /// The shot that these and the aimed shots of the strike family fly: animation 0 flies past, 1 strikes.
    static constexpr const char* kProjectileModel = "models/effects/projectile.mdl";
    static constexpr float kScale = 2.25F;
    static constexpr int kQueue = 5000;
    /// A straight shot's steps to its target.
    static constexpr int kStraightSteps = 8;
    /// The passes of a bowed shot, counted before they begin, on which it cues what follows it.
    static constexpr int kLaunchCue = 0;
    static constexpr int kArrivalCue = 9;
    static constexpr int kFlinchCue = 12;

    explicit ProjectileCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartStraightShot(const CommandArgs& args);
    bool StepStraightShot(const CommandArgs& args);
    void StartBowedShot(const CommandArgs& args);
    bool StepBowedShot(const CommandArgs& args);
    /// The place of the unit in the target list, or -1.
    int TargetPlace(int unit) const;
    bool Missed(int place) const;

    SceneScriptPlayer& _player;
    /// The straight shots, by enemy: their pass, and 2 when they fly on past a miss, else 1.
    std::array<int, SceneStage::kSideSlots> _effectCounters{};
    std::array<int, SceneStage::kSideSlots> _effectRanges{};
    /// The bowed shots, by unit: their pass, start and end.
    std::array<int, SceneStage::kSlotCount> _arcCounters{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _arcStarts{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _arcEnds{};
};

}  // namespace ember
