#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class TrailImageCommands;

/// One animation in a numbered sprite slot at a fixed point, put away once it has played: a burst at the actor, a
/// burst at one of the trail's copies, and a spark on a target that took a plain hit.
class SlotBurstCommands {
public:
    /// The model of the trail's burst, and where it and the spark are drawn.
    static constexpr const char* kTrailBurstModel = "burst";
    static constexpr int kTrailBurstQueue = 3000;
    static constexpr int kHitSparkQueue = 5010;

    SlotBurstCommands(SceneScriptPlayer& player, const TrailImageCommands& trails) : _player(player), _trails(trails) {}
    void Register(CommandTable& table);

private:
    void StartActorBurst(const CommandArgs& args);
    void StartTrailBurst(const CommandArgs& args);
    void StartHitSpark(const CommandArgs& args);
    bool WaitSlotBurst(const CommandArgs& args) { return WaitSlot(args); }
    bool WaitTrailBurst(const CommandArgs& args) { return WaitSlot(args); }
    bool WaitHitSpark(const CommandArgs& args) { return WaitSlot(args); }
    /// Waits for the animation of the slot that the first field names, and empties the slot; a slot that holds
    /// nothing, or nothing drawable, is done.
    bool WaitSlot(const CommandArgs& args);

    SceneScriptPlayer& _player;
    const TrailImageCommands& _trails;
};

}  // namespace ember
