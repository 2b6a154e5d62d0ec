#pragma once

#include <array>
#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Smaller commands on slots and effects: a slot shaken to and fro, a figure mirrored or turned upside down, an
/// effect of the first set held on one frame and let go later, and forgetting the queue's ordered commands.
class SlotDisplayCommands {
public:
    explicit SlotDisplayCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// What the first target's display mode is built of: the side, and the word of a target that is shown as
    /// drawn. The place is 0, and the option keeps the target's opacity.
    static constexpr const char* kTargetModeHead = "target_";
    static constexpr const char* kTargetModePlain = "asdrawn";

    /// The display mode of a mode word: 1, 2 or 4, and 0 for any other text.
    static int ModeFromKeyword(std::string_view word);
    /// A member's figure takes the mode; an enemy's model keeps it as its own value, and its shadow shows only in
    /// mode 0 unless `keepAlpha` leaves the shadow as it is.
    void ApplySlotDisplayMode(int slot, int mode, bool keepAlpha);

private:
    /// The slot that a shake names, or -1 when it names none.
    int ShakenSlot(const CommandArgs& args) const;
    void StartSlotShake(const CommandArgs& args);
    bool StepSlotShake(const CommandArgs& args);
    void SetSlotDisplayMode(const CommandArgs& args);
    /// Mirrors the first target unless it is an enemy that the game knows nothing of; waits while there is none.
    bool QueueTargetDisplayMode();
    void SetEffectFreeze(const CommandArgs& args);
    void FreezeEffect(const CommandArgs& args);
    bool HoldFrozenEffect(const CommandArgs& args);
    void ReleaseFrozenEffect(const CommandArgs& args);
    static void ReleaseCachedEffect(int number);

    SceneScriptPlayer& _player;
    std::array<int, 20> _slotShakeFrame{};
    std::array<engine::Vec2, 20> _slotShakeHome{};
    /// The frame on which a frozen effect stands, and the passes it stays before it is let go (0: until released).
    int _freezeFrame = 0;
    int _freezeHold = 0;
    int _freezeHoldCount = 0;
};

}  // namespace ember
