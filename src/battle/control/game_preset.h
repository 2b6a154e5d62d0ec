#pragma once

#include <array>
#include <memory>
#include <vector>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "data/battle/battle_command.h"

namespace ember {

/// The controller of one party battle. It owns the units, and is how they reach the round that they fight in.
class GamePreset {
public:
    /// Twenty vacant units, each in its slot.
    GamePreset();
    GamePreset(const GamePreset&) = delete;
    GamePreset& operator=(const GamePreset&) = delete;

    /// Puts an action at the head of the round's queue, free of cost.
    void InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    /// Drops the queued actions of the unit in that slot, but for counters and those that insist.
    void CancelQueuedActions(int slotId);

    /// The slot of the member whose command the player is choosing, or -1.
    int GetSelectedSlot() const;

    /// Runs the rounds. It lives as long as the controller, and keeps a little from one battle to the next.
    std::unique_ptr<BattleFlowManager> FlowManager;

    /// Every unit is in `AllUnits` and in the row of its side.
    std::array<std::shared_ptr<BattleUnit>, slots::kCount> AllUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> AllyUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> EnemyUnits;
    Party AllParty;
    Party AllyParty;
    Party EnemyParty;

    /// What the hero in reserve has ordered for the round; empty otherwise.
    std::vector<RoundDecision> _roundDecisions;
    std::vector<RoundTactic> _roundTactics;
    /// In the battles that begin with a rush, the allies struck first on the field.
    bool _alliesFirst = false;
    /// The party's formation as the battle changed it.
    int _battlePartyMode = 0;
};

}  // namespace ember
