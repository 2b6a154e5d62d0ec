#pragma once

#include <array>
#include <string>

#include "data/master/action_rows.h"

namespace ember {

class BattleUnit;

/// The table that a skill was loaded from.
enum class SkillSource { None = -1, Ally = 0, Enemy = 1, Plan = 2 };

/// What only a plan's row holds.
struct PlanValues {
    /// In the party's shared points.
    int _partyCost = 0;
    /// How the unit at each position chooses its own action while the plan runs.
    std::array<int, 5> _positionRoles{};
    /// Whether each position must take part (1), may (2), or does not (0).
    std::array<int, 5> _memberRoles{};
    /// Members need no suitable weapon.
    bool _unarmed = false;
    /// Above 0 where a weapon of that group suits the plan.
    std::array<int, 8> _weaponGroupNeeds{};
    std::array<int, 6> _schoolNeeds{};
    /// The second: the two members at the back perform it.
    std::array<bool, 2> _selectionFlags{};
    /// In percent.
    double _chanceRate = 0.0;
    int _rateFlag = 0;
};

/// The parameters of one action, copied from a row of one of the three skill tables. The rules change some of them
/// while the action runs. A loader leaves alone what its table does not have.
struct BattleSkill {
    /// Positions in `_switches`.
    enum Switch {
        /// The action covers all its targets, so its command names none.
        kHitsAll,
        /// The actor is committed: it cannot follow up, parry or use its shield this round.
        kCommitsActor,
        kRoundStartCommit,
        kSpare,
        /// The target's reaction state may answer it.
        kMeetsReactions,
        /// Held actions of power 2, and those of power 0, 1 or 3, may answer it.
        kTriggersHeldB,
        kTriggersHeldA,
        /// With `_switchI`, the two bits of the factor of a shield's chance.
        kShieldFactorHigh,
        kSwitchCount,
    };

    static constexpr int kPlanCategory = 12;

    SkillSource _kind = SkillSource::Ally;
    bool _fromAllyTable = false;
    bool _fromPlanTable = false;
    /// An ally skill's type: 1 to 8 weapons, 9 to 14 schools, 15 combinations.
    int _allyClass = 0;
    /// The accuracy.
    int _code = 0;
    /// The power, its multiplier (also the number of strikes), and the weight of the actor's stats.
    int _coefA = 0;
    int _coefB = 0;
    int _coefC = 0;
    /// The parameter of the added effect.
    int _effectId = 0;
    AttributeFlags _attributes;
    TargetScope _paramE{};
    ActionArea _paramF{};
    std::array<bool, kSwitchCount> _switches{};
    bool _switchI = false;
    /// 1 to 6: a target with that attribute bit is immune.
    int _paramG = 0;
    /// The action kind, which selects the handler; -1 or 255 for none.
    int _linkIndexA = 0;
    /// The kinds that rules beyond their handlers know: a counter-attack, the strike of a whole formation, and a
    /// blow that never misses.
    static constexpr int kCounterKind = 23;
    static constexpr int kFormationKind = 31;
    static constexpr int kSureHitKind = 36;
    /// The field condition that it brings about, or 0.
    int _paramH = 0;
    /// The first four of a skill row's option flags.
    std::array<bool, 4> _stepBytes{};
    /// A held action: the actor waits with it for somebody to set it off.
    bool _orderReset = false;
    /// 1 acts first, 2 last, 3 in the actor's own place.
    int _orderRule = 0;
    /// The skill level that it draws on: 1 to 5 weapons, 6 to 11 schools, 12 the unit's level.
    int _category = 0;
    /// The column of the level table that feeds its formula, from 1; also the kind of weapon it needs.
    int _valueType = 0;
    int _costA = 0;
    int _costB = 0;
    /// Uses up the held item.
    bool _flagJ = false;
    /// An enemy skill's rule for picking its target.
    int _enemyValue = 0;
    /// The ally skill that an enemy skill's victim may learn, or -1.
    int _linkedIndex = -1;
    std::array<bool, 8> _planSwitches{};
    PlanValues _planValues;
    /// Stays in the queue when its actor's actions are cancelled.
    bool _keepQueued = false;

    BattleSkill& LoadAllySkill(const AllySkillRow& row);
    BattleSkill& LoadEnemySkill(const EnemySkillRow& row);
    BattleSkill& LoadPlanRow(const PartyActionRow& row);

    /// A fresh skill from a row number. Throws for a row that the table lacks.
    static BattleSkill FromRow(SkillSource source, int row);

    /// The name of an action of this skill's table.
    std::string GetName(int actionId) const;

    bool HasLinkedIndex() const { return _linkedIndex != -1; }
    /// Whether it is anything but a spell.
    bool IsCategoryOutside6To11() const;
    /// Whether it is a spell of the school (1 to 6) that a field condition of that number favours.
    bool IsCategory(int school) const;
    /// Whether the unit wears something that goes with this school.
    bool MatchesTargetFlag(const BattleUnit& unit) const;
};

}  // namespace ember
