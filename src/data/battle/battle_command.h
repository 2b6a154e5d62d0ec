#pragma once

namespace ember {

/// One unit's order for the round, as the menus or the enemy's choice give it.
struct BattleCommand {
    int _actorSlot = 0;
    int _targetSlot = 0;
    /// -1 means no command.
    int _actionId = 0;
    /// The row of the choice in its command list.
    int _value1 = 0;
    /// Which command list it came from; for a weapon's actions, the held-item slot.
    int _value2 = 0;

    bool operator==(const BattleCommand&) const = default;
};

/// What the hero in reserve has the party do this round.
struct RoundDecision {
    static constexpr int kItem = 0;
    static constexpr int kPlan = 1;
    static constexpr int kLineup = 2;
    static constexpr int kLeave = 3;

    int _decisionKind = 0;
    /// The item, the plan or the formation.
    int _decisionId = 0;
    /// -1 for none.
    int _decisionTarget = 0;

    bool operator==(const RoundDecision&) const = default;
};

/// The standing order by which the members choose their own actions meanwhile.
struct RoundTactic {
    static constexpr int kDefend = 1;
    static constexpr int kAllOut = 6;

    int _tacticKind = 0;
    /// -1 for none.
    int _tacticTarget = 0;

    bool operator==(const RoundTactic&) const = default;
};

}  // namespace ember
