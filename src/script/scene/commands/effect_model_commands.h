#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Effect models that play once while the script waits for them: a glint above the first target, three columns down
/// the field, a flare on a member that turns it about while it plays, a burst on an acting unit in the colour of its
/// effect kind, and two layers over the screen, numbered by their slot.
class EffectModelCommands {
public:
    /// The reacting members: slots 0 to 4.
    static constexpr int kReactionSlots = 5;
    /// The glint of the second set that stands above the first target.
    static constexpr int kTargetGlint = 68;

    explicit EffectModelCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The effect kinds whose bursts an action draws in front of the others, by the six flags of its master record,
    /// in this order: 4 for the fifth flag, 5 for the sixth, 3 for the first, 2 for the second, 0 for the third and 1
    /// for the fourth. None for an action without a record.
    struct KindList {
        std::array<int, 6> kinds{};
        int count = 0;
        std::span<const int> View() const { return {kinds.data(), static_cast<std::size_t>(count)}; }
    };
    static KindList MasterFlagsToList(int action);

private:
    void StartTargetGlint();
    bool PollTargetGlint();
    void StartColumns();
    bool PollColumns();
    void StartReaction(const CommandArgs& args);
    bool StepReaction(const CommandArgs& args);
    void StartKindBurst(const CommandArgs& args);
    bool PollKindBurst(const CommandArgs& args);
    void StartFieldSigil(const CommandArgs& args);
    void StartScreenLayer(const CommandArgs& args);
    bool PollScreenLayer(const CommandArgs& args);
    /// The standard poll: true once the sprite slot's object has played, which is then hidden and released.
    bool PollSlot(const CommandArgs& args) const;
    /// The acting unit that a kind burst stands on, and its effect kind; throws ScriptError for a unit that is not
    /// among the actors.
    int BurstUnit(const CommandArgs& args, int* kind) const;

    SceneScriptPlayer& _player;
    std::array<int, kReactionSlots> _reactionCounters{};
};

}  // namespace ember
