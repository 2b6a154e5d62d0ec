#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Sprites in the numbered sprite slots that a step waits for: a heavy blow's ground burst below the middle of the
/// stage, with the targets' reactions (the clean hits knocked back, the others trembling); a flourish in the middle of
/// the screen; a looping marker over each target for so many passes; a reaction over each target that shows whether
/// the blow struck; and a flash at the first target.
class MarkerSpriteCommands {
public:
    /// The burst of slot 0, and of every other slot.
    static constexpr const char* kFirstBurstModel = "models/effects/smash.mdl";
    static constexpr const char* kBurstModel = "models/effects/burst.mdl";
    /// The flourish in the middle, whose animation is its slot's number.
    static constexpr const char* kFlourishModel = "models/effects/flourish.mdl";
    /// The marker that hovers over each target.
    static constexpr const char* kHoverModel = "models/effects/hover_mark.mdl";
    /// The three reactions over the targets; each plays animation 0 on a miss and 1 on a hit.
    static constexpr std::array<const char*, 3> kReactionModels{
        "models/effects/reaction_spark.mdl", "models/effects/reaction_drops.mdl", "models/effects/reaction_stars.mdl"};
    /// The flash at the first target.
    static constexpr const char* kTargetFlashModel = "models/effects/target_flash.mdl";
    /// The hovering markers take the slots from this one on, a slot for each target.
    static constexpr int kHoverFirstSlot = 30;

    explicit MarkerSpriteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartGroundBurst(const CommandArgs& args);
    bool PollGroundBurst(const CommandArgs& args);
    void StartFlourish(const CommandArgs& args);
    bool PollFlourish(const CommandArgs& args);
    void StartHoverMarks(const CommandArgs& args);
    bool PollHoverMarks(const CommandArgs& args);
    void StartReactions(const CommandArgs& args);
    bool PollReactions();
    void StartTargetFlash(const CommandArgs& args);
    bool PollTargetFlash();

    SceneScriptPlayer& _player;
};

}  // namespace ember
