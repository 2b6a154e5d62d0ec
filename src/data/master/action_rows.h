#pragma once

#include "core/util/checked_array.h"
#include "data/master/attribute_flags.h"

namespace ember {

inline constexpr int kAllySkillCount = 256;
inline constexpr int kEnemySkillCount = 256;
inline constexpr int kPartyActionCount = 64;

/// Whom an action is aimed at.
enum class TargetScope { Default = 0, OwnSide = 1, OpposingSide = 2, NoSingleTarget = 3, Self = 4 };

/// Who else it reaches: nobody, the target's neighbours along one of two kinds of line, or the whole side.
enum class ActionArea { Single = 0, LineA = 1, LineB = 2, WholeSide = 3 };

/// An action of a party member.
struct AllySkillRow {
    /// The cost that takes all the points that the user has.
    static constexpr int kCostAll = 255;
    // Entries of `_optionFlags`.
    static constexpr int kWeaponBound = 1;  ///< Learned by the whole party, and only from a weapon that grants it.
    static constexpr int kHeld = 4;         ///< Kept ready to answer an attack, instead of being queued.

    int _skillType = 0;  ///< 1-8 weapons, 9-14 schools, 15 evasions, 16 night arts, 17 item uses; -1 unlisted.
    int _accuracy = 0;
    int _power = 0;
    int _powerScale = 0;  ///< Multiplies the power; also the number of added-effect rolls.
    int _statScale = 0;
    int _parameter = 0;  ///< Its meaning depends on the action kind.
    AttributeFlags _attributeFlags;
    TargetScope _targetScope{};
    ActionArea _area{};
    bool _autoTarget = false;  ///< Covers all its targets, so none is chosen.
    bool _userStateFlag = false;
    bool _roundStartCommit = false;
    bool _spareFlag = false;
    bool _stepFlagA = false;
    bool _stepFlagB = false;  ///< Held actions of power 2 may answer it.
    bool _stepFlagC = false;  ///< Held actions of power 0, 1 and 3 may answer it.
    bool _procScaleHigh = false;
    bool _procScaleLow = false;
    int _conditionNumber = 0;  ///< 1-6: a target with that trait bit is not affected.
    int _actionKind = 0;       ///< The resolver's handler; 255 for none.
    int _fieldEffect = 0;
    CheckedArray<bool, 5> _optionFlags{};
    int _orderRule = 0;       ///< 1 acts first, 2 last, 3 at the actor's own order base.
    int _category = 0;        ///< 1-12 name the skill level that it uses.
    int _levelValueKind = 0;  ///< A column of the level values, plus one.
    int _costA = 0;           ///< -1 for none.
    int _costB = 0;
    bool _resolverFlag = false;

    bool AllowsAddedEffect() const;
    bool SuitsWeaponKind(int weaponKind) const;
};

/// An action of an enemy. Fields that `AllySkillRow` has too mean the same.
struct EnemySkillRow {
    int _accuracy = 0;
    int _power = 0;
    int _powerScale = 0;
    int _statScale = 0;
    int _parameter = 0;
    AttributeFlags _attributeFlags;
    TargetScope _targetScope{};
    ActionArea _area{};
    bool _autoTarget = false;
    bool _userStateFlag = false;
    bool _roundStartCommit = false;  ///< Queued, with its target, at the start of the round.
    bool _stepFlagA = false;
    bool _stepFlagB = false;
    bool _stepFlagC = false;
    bool _reservedFlag = false;
    bool _procScaleHigh = false;
    bool _procScaleLow = false;
    int _conditionNumber = 0;
    int _actionKind = 0;  ///< The resolver's handler plus one.
    int _fieldEffect = 0;
    CheckedArray<bool, 5> _optionFlags{};
    int _orderRule = 0;
    int _category = 0;
    int _levelValueKind = 0;
    int _costA = 0;
    int _costB = 0;
    bool _resolverFlag = false;
    int _aiTargetRule = 0;
    int _learnableSkill = 0;  ///< The ally skill that its victim may learn, plus one.

    bool AllowsAddedEffect() const;
};

/// An action of the party as a whole. Fields that `AllySkillRow` has too mean the same.
struct PartyActionRow {
    /// The entry of `_optionFlags` that becomes the held flag.
    static constexpr int kHeld = 3;

    int _accuracy = 0;
    int _power = 0;
    int _statScale = 0;
    int _parameter = 0;
    AttributeFlags _attributeFlags;
    CheckedArray<bool, 8> _partyFlags{};
    TargetScope _targetScope{};
    ActionArea _area{};
    bool _autoTarget = false;
    bool _userStateFlag = false;
    bool _roundStartCommit = false;
    bool _stepFlagA = false;
    bool _stepFlagB = false;
    bool _stepFlagC = false;
    bool _procScaleHigh = false;
    bool _procScaleLow = false;
    int _conditionNumber = 0;
    CheckedArray<bool, 4> _optionFlags{};  ///< Entries 1-4 of a skill's.
    int _actionKind = 0;                   ///< The resolver's handler plus one.
    int _fieldEffect = 0;
    int _levelValueKind = 0;
    int _partyCost = 0;
    CheckedArray<int, 5> _positionRoles{};  ///< How each position chooses its own command meanwhile.
    CheckedArray<int, 5> _memberRoles{};    ///< Each position stays out (0), must join (1) or joins if it can (2).
    CheckedArray<bool, 2> _extraFlags{};
    CheckedArray<int, 8> _weaponGroupNeeds{};  ///< Above 0: a weapon of that group will do.
    CheckedArray<int, 6> _schoolNeeds{};       ///< 1 and 2 put a school into the first or second set needed.
    CheckedArray<bool, 2> _selectionFlags{};   ///< Entry 1: the participants follow from the party's size.
    double _chanceRate = 0;                    ///< In percent.
    int _rateFlag = 0;
    bool _needsWeaponTest = false;
    bool _needsSchoolTest = false;

    /// Tests the stored kind, not the handler's number.
    bool AllowsAddedEffect() const;
};

/// What an action's added effect does to its target.
struct ActionEffectRow {
    CheckedArray<bool, 19> _maskFlags{};  ///< The categories of enemy against which it is deadly.
    CheckedArray<bool, 10> _conditionRequests{};
    bool _spareRequest1 = false;
    bool _announceOnly = false;
    bool _spareRequest2 = false;
    bool _markActor = false;                ///< The actor can no longer be aimed at.
    CheckedArray<int, 8> _statModifiers{};  ///< For the target's seven stats, and its defence.
    CheckedArray<int, 4> _statBonuses{};    ///< For the actor's stats 0, 4, 3 and 2.
    int _spareValue = 0;

    /// The mask flags as category bits.
    int GetMask() const;
    bool HasStatModifiers() const;
};

}  // namespace ember
