#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A burst that flies at the first target and scatters sparkling copies about itself on fixed frames; it ends once
/// copies have been scattered and every one has played. The copies take sprite slots 20 and up.
class EffectBurstCommands {
public:
    /// Copy i is scattered on its frame at its offset from the burst.
    struct BurstCopy {
        int frame;
        float dx;
        float dy;
    };
    static constexpr std::array<BurstCopy, 6> kBurstTable{
        {{14, -34, -22}, {14, 34, -22}, {17, 0, -44}, {20, -46, 12}, {20, 46, 12}, {23, 0, 26}}};
    static constexpr int kFirstSlot = 20;
    static constexpr int kCentreEffect = 66;
    static constexpr const char* kCopyModel = "models/effects/sparkles.mdl";

    explicit EffectBurstCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartEffectBurst();
    bool StepEffectBurst();
    /// Where the burst stands, or the top left corner before it has been made.
    engine::Vec2 GetBurstOrigin() const;
    void SpawnBurstSprite(int index, engine::Vec2 at);
    /// True once no copy has a model; copies that have played are put away on the way.
    bool ReapBurstSprites();

    SceneScriptPlayer& _player;
    int _burstFrame = 0;
    bool _burstSpawned = false;
};

}  // namespace ember
