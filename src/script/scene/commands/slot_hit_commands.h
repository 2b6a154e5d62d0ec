#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// How one struck member reacts, the sound and the flash of a plain hit, and the leaps of singled-out members.
class SlotHitCommands {
public:
    /// The fourth field picks the shake of the table; the fifth keeps the member's height as it is.
    static constexpr const char* kTableWord = "table";
    static constexpr const char* kXOnlyWord = "xonly";
    /// The argument of a member's double begins with this, followed by its place among the targets.
    static constexpr const char* kDoublePrefix = "target_";
    /// How far a member stands from home on each frame of the shake of the table.
    static constexpr std::array<float, 8> kShakeOffsets{0, 8, -6, 5, -4, 3, -2, 1};

    explicit SlotHitCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartSlotHitReaction(const CommandArgs& args);
    /// A tagged slot leaps instead of flinching; any other takes the plain reaction.
    void StartSlotHitReactionOrLeap(const CommandArgs& args);
    bool StepHitShake(const CommandArgs& args);
    bool StepTaggedSway(const CommandArgs& args);
    void PlayHitSound(const CommandArgs& args);
    void PlayHitSoundAtTarget(const CommandArgs& args);
    void ShowHitFlash(const CommandArgs& args);
    void LeapTaggedTargets();
    void LeapTaggedTarget(const CommandArgs& args);

    SceneScriptPlayer& _player;
    std::array<int, 20> _hitShakeFrame{};
    std::array<engine::Vec2, 20> _hitShakeHome{};
    std::array<int, 20> _flailFrame{};
};

}  // namespace ember
