#pragma once

#include <array>

#include "engine/math/vector.h"
#include "script/scene/scene_stage.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Sprites between the actor and its targets: a strike that drops from the actor onto one target, an aimed shot at the
/// first target with a random spread, a volley of thrown things in the rows of the targets, and a boomerang that flies
/// out to a target and back.
class StrikeSpriteCommands {
public:
    static constexpr const char* kStrikeModel = "models/effects/strike_drop.mdl";
    static constexpr const char* kVolleyModel = "models/effects/volley_arrow.mdl";
    static constexpr const char* kBoomerangModel = "models/effects/boomerang.mdl";
    static constexpr int kShotSlots = 11;
    static constexpr int kBoomerangs = 10;
    /// A strike's steps to its target, a volley's and a boomerang's passes each way, and the arcs of the last two.
    static constexpr int kStrikeSteps = 8;
    static constexpr int kVolleySteps = 14;
    static constexpr int kBoomerangSteps = 11;
    static constexpr float kArcHeight = 60;

    explicit StrikeSpriteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    /// The slot that a strike's number names: on the enemies' side when any target stands there; -1 when it is no
    /// target.
    int StrikeSlot(const CommandArgs& args) const;
    void StartStrike(const CommandArgs& args);
    bool StepStrike(const CommandArgs& args);
    void StartShot(const CommandArgs& args);
    bool StepShot(const CommandArgs& args);
    void StartVolley(const CommandArgs& args);
    bool StepVolley(const CommandArgs& args);
    void StartBoomerang(const CommandArgs& args);
    bool StepBoomerang(const CommandArgs& args);

    SceneScriptPlayer& _player;
    std::array<int, SceneStage::kSlotCount> _strikeCounters{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _strikeStarts{};
    std::array<engine::Vec2, SceneStage::kSlotCount> _strikeEnds{};
    std::array<int, kShotSlots> _shotCounters{};
    std::array<engine::Vec2, kShotSlots> _shotStarts{};
    std::array<engine::Vec2, kShotSlots> _shotEnds{};
    /// The spread of the last shot's end.
    glm::ivec2 _shotJitter{};
    template <typename T>
    using Grid = std::array<std::array<T, SceneStage::kEffectGridColumns>, SceneStage::kEffectGridRows>;
    Grid<int> _volleyCounters{};
    Grid<engine::Vec2> _volleyStarts{};
    Grid<engine::Vec2> _volleyEnds{};
    std::array<int, kBoomerangs> _boomerangCounters{};
    std::array<engine::Vec2, kBoomerangs> _boomerangStarts{};
    std::array<engine::Vec2, kBoomerangs> _boomerangEnds{};
};

}  // namespace ember
