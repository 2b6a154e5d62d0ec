#pragma once

#include <memory>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;

/// One effect that plays once and ends its command: on the actor by the kind of its action, in the middle of the
/// screen, a burst on every target, on the actor held on one frame for a while, an aura over the actor, or a warp
/// that bends the whole screen about its middle.
class ActorEffectCommands {
public:
    explicit ActorEffectCommands(SceneScriptPlayer& player);
    ~ActorEffectCommands();
    void Register(CommandTable& table);

    /// Draws the warp while it runs: its sprite goes through the copy camera, and the copy is bent.
    void DrawWarp();
    bool IsWarping() const { return _warpSprite != nullptr; }
    float GetWarpLevel() const { return _warpLevel; }

    static constexpr const char* kCentreEffectModel = "models/effects/sparkles.mdl";
    static constexpr const char* kBurstModel = "models/effects/burst.mdl";
    static constexpr const char* kWarpModel = "models/effects/warp.mdl";
    static constexpr const char* kAuraModel = "models/effects/aura.mdl";
    static constexpr const char* kAuraFlashModel = "models/effects/aura_flash.mdl";

private:
    void StartKindEffect();
    bool PollKindEffect();
    void StartCentreEffect();
    bool PollCentreEffect();
    void StartTargetBursts();
    bool PollTargetBursts();
    void StartHeldEffect();
    bool PollHeldEffect();
    void StartWarp();
    bool PollWarp();
    void StartAura();
    bool PollAura();
    void StartWideAura();
    bool PollWideAura();
    /// The aura over the actor, with its animation; false when its model is missing.
    bool ShowAura(int animation);
    /// The actor's action carries the wide aura's name.
    bool IsWideAuraAction() const;
    /// The actor's enemy model is the one whose aura has its own animation.
    bool ActorHasOwnAura() const;
    /// The animation of the kind-marked effects by the action's first effect kind.
    int KindAnimation() const;

    SceneScriptPlayer& _player;
    int _holdCounter = 0;
    /// Passes during which the held effect stays on its fifth frame.
    int _holdFrames = 50;
    std::unique_ptr<DisplayObject> _warpSprite;
    int _warpPhase = 0;
    int _warpCounter = 0;
    /// How far the warp bends the screen; it grows in its second phase.
    float _warpLevel = 0;
    engine::Vec2 _auraOffset{};
    /// Passes of the wide aura, counted from its start and again after its flash.
    int _frameCounter = 0;
};

}  // namespace ember
