#pragma once

#include <memory>

// The groups of a battle unit's fields that are cleared together.

namespace ember {

struct BattleSkill;

/// What ails a unit.
struct UnitStatuses {
    /// Petrified: out of action and proof against damage until cured.
    bool _status1 = false;
    /// Three statuses that cost the unit its turns until `_statusCounter` has faded. Each shuts out the next, and
    /// the last leaves a condition behind.
    bool _status2 = false;
    bool _status3 = false;
    bool _status4 = false;
    /// Stunned for the rest of the round.
    bool _status5 = false;
    /// Blinded: the unit acts, but hits half as often.
    bool _extraStatus = false;
    bool _isPoisoned = false;
    /// Takes no command until the round ends.
    bool _holdCommand = false;
    /// The conditions, under which the unit acts against its will. The strongest comes first.
    bool _conditionA = false;
    bool _conditionB = false;
    bool _conditionC = false;
    /// How often condition C has been inflicted, up to 3.
    int _conditionDepth = 0;
    /// What is left of statuses 2 to 4, and of the conditions: 0 to 255.
    int _statusCounter = 0;
    int _conditionCounter = 0;
    /// The strength of the condition that will follow status 4.
    int _pendingConditionCounter = 0;
};

/// What a unit's equipment protects it from.
struct UnitImmunities {
    bool _immuneKnockOut = false;
    bool _immuneStatus1 = false;
    bool _immuneStatus2 = false;
    bool _immuneStatus34 = false;
    bool _immuneExtraStatus = false;
    bool _immuneConditions = false;
    bool _immunePoison = false;
    bool _immuneStatus5 = false;
};

/// What a set-up decides about a unit.
struct UnitTraits {
    bool _isAlly = false;
    /// Techniques, or spells, cost one point less.
    bool _pointsASpecialist = false;
    bool _pointsBSpecialist = false;
    bool _actsTwice = false;
    /// It was set up while the hero was in reserve.
    bool _progressModeOne = false;
    /// It stands in the front line of the battle.
    bool _participates = false;
    /// A copy of another unit.
    bool _isDecoy = false;
    /// Out of the battle at Hp 0, instead of at Life 0.
    bool _diesAtZeroHp = false;
    /// Out of reach: not targeted, hit or healed.
    bool _isHidden = false;
    bool _regainsPointsA = false;
    /// Wears item 191, which lets it follow up.
    bool _equipmentFlag191 = false;
    /// Its equipment renews the stance 230, or 179, before every action.
    bool _reactionTraitA = false;
    bool _reactionTraitB = false;
    bool _regenerates = false;
    /// Its costs are doubled so many times.
    int _costShift = 0;
    /// Its equipment goes with the skill category of that number.
    bool _targetFlag9 = false;
    bool _targetFlag10 = false;
    bool _targetFlag11 = false;
    bool _halfCostA = false;
    bool _halfCostB = false;
    bool _specialItem249 = false;
    /// It wears something of affinity 7, which halves healing.
    bool _equipmentType7 = false;
    bool _cannotBeHealed = false;
};

/// What actions have done to a unit, lasting until it falls.
struct UnitEffects {
    bool _isUntargetable = false;
    /// It is charging up, out of sight.
    bool _excludedMark = false;
    /// Its actions cost nothing, but any damage takes a Life.
    bool _isHelpless = false;
    /// It survives the next fatal blow and recovers at once.
    bool _fatalBlowGuard = false;
    /// Cleared before every action.
    bool _roundMark = false;
    /// It is turning to stone, which is complete when the counter reaches 64.
    bool _hardening = false;
    int _hardeningCounter = 0;
};

/// What holds for one round.
struct UnitRoundMarks {
    /// The action of its command.
    int _queuedActionId = 0;
    /// It takes part in a plan, so its action is chosen for it.
    bool _isAutomatic = false;
    /// It guards, or its action was cancelled: it takes half damage and answers nothing.
    bool _alertBlocked = false;
    /// Its place in the formation halves the damage that it takes.
    bool _resistanceMark = false;
    /// It holds `_pinnedSkill` ready until somebody sets it off.
    bool _actionPinned = false;
    std::shared_ptr<BattleSkill> _pinnedSkill;
    bool _autoCommandQueued = false;
    bool _turnDone = false;
    /// Its action is a spell, which some blows interrupt.
    bool _usesLevelBAction = false;
    /// It was petrified by the current action, whose damage still counts.
    bool _passThroughA = false;
};

}  // namespace ember
