#pragma once

#include <optional>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;

/// One animated model in an effect slot (or in sprite slot 0) at the actor or the first target, which the script can
/// wait for: plain, sized by the target, held in a loop, in a pair of slots that pass behind and before the
/// figures, following the actor, or drawn behind the target over a mask of the ground below it.
class EffectSlotAnimCommands {
public:
    /// The models by command, in the order of the table of commands; the sized one and the free-slot one share one.
    static constexpr const char* kTargetFlare = "slot_flare";
    static constexpr const char* kActorFlash = "slot_flash";
    static constexpr const char* kHeldVortex = "slot_vortex";
    static constexpr const char* kNumberedBurst = "slot_numbered";
    static constexpr const char* kSizedBloom = "slot_bloom";
    static constexpr const char* kTopFlare = "slot_top_flare";
    static constexpr const char* kPairSwirl = "slot_swirl";
    static constexpr const char* kActorGlow = "slot_actor_glow";
    static constexpr const char* kRisingPillar = "slot_pillar";
    static constexpr const char* kActorPillar = "slot_actor_pillar";

    explicit EffectSlotAnimCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// Once a frame, while a pillar plays: the mask of the ground below its target.
    void DrawGroundMask() const;

private:
    void StartTargetFlare();
    void StartActorFlash();
    void StartHeldVortex();
    bool StepHeldVortex();
    void StartNumbered(const CommandArgs& args);
    bool StepNumbered(const CommandArgs& args);
    void StartSized();
    void StartFreeSlot();
    bool StepFreeSlot();
    void StartTopFlare();
    void StartPair();
    bool StepPair();
    void StartActorGlow();
    bool StepActorGlow();
    void StartPillar(bool onActor);
    bool StepPillar(bool onActor);
    /// Tints the target so that the pillar stands behind it.
    void TintTarget(int target);
    /// Every tint is undone.
    void ResetUnitDisplays();
    /// A new model in effect slot `slot`, false when it could not be loaded.
    DisplayObject& PutEffect(int slot, const char* model, bool& loaded);
    bool WaitEffect(int slot);

    SceneScriptPlayer& _player;
    int _freeSlot = 0;
    int _pairSlotA = 0;
    int _pairSlotB = 0;
    int _pairCounterA = 0;
    int _pairCounterB = 0;
    /// The mask's top left corner while a pillar waits.
    std::optional<glm::ivec2> _groundMask;
};

}  // namespace ember
