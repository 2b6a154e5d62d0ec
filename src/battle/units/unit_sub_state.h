#pragma once

#include <array>

#include "core/util/checked_array.h"
#include "data/master/attribute_flags.h"

namespace ember {

/// A unit's shield: with luck it catches a blow, and then adds to the defence or stops the blow outright.
struct SubStateBonus {
    /// The defence that each catch adds.
    int _amount = 0;
    int _rate = 0;
    /// It stops a blow outright, and is tried against every kind of action.
    bool _enabled = false;
    /// It has caught the current blow.
    bool _active = false;
    int _hits = 0;
    /// What it can catch.
    AttributeFlags _bonusAttributes;
    /// Which shield the stage draws: 1, 2 or 3.
    int _kind = 0;

    void Set(int amount, int rate, bool enabled, const AttributeFlags& attributes);
    void Clear();

    /// Tries to catch one blow. `force` tries even a shield that is not `_enabled`.
    void Roll(bool doubled, int power, const AttributeFlags& attributes, bool force);
    /// Tries each of `count` blows. `pierced` fails and `certain` catches all, both without a draw.
    void RollMany(bool pierced, bool doubled, int power, const AttributeFlags& attributes, bool force, int count,
                  bool certain);

private:
    bool Applies(const AttributeFlags& attributes, bool force) const;
    bool Catches(bool doubled, int power) const;
};

/// A unit's defences: its armour against each attribute, its shield, and what kind of creature it is.
struct UnitSubState {
    static constexpr int kAttributeCount = 8;
    /// Bit numbers of `_statusBits`.
    static constexpr int kSunbornBit = 1;
    static constexpr int kMoonbornBit = 2;
    static constexpr int kUndeadBit = 3;

    /// The unit carries a shield.
    bool _hasBonus = false;
    /// Its command keeps it too busy to parry or use the shield this round.
    bool _actedMark = false;
    /// Not 0 when the current blow found a weak point, which armour does not cover.
    unsigned char _markBits = 0;
    /// The defence against the current blow; see `ComputeAttributeValue`.
    int _battleValue = 0;
    SubStateBonus _bonus;
    /// The armour against each attribute.
    CheckedArray<int, kAttributeCount> _equipmentValues{};
    /// What is taken off the defence: against everything, against weapons, against spells.
    std::array<int, 3> _appliedValues{};
    /// The first five armour values count half.
    bool _armourHalved = false;
    /// These two come into force when the unit's result is posted.
    std::array<int, 3> _pendingValues{};
    bool _pendingArmourHalved = false;
    /// Added to the defence against everything; fades every round.
    int _decayA = 0;
    /// Added against weapons; follows the hardening counter.
    int _display = 0;
    /// Added against spells; fades every round.
    int _decayB = 0;
    /// What the unit is, for actions that are strong against one kind of creature.
    int _statusBits = 0;
    /// The classes of action to which it is immune.
    int _attributeBits = 0;

    /// Forgets the armour and the shield as well. Between blows, use `ResetRound`.
    void Reset();
    /// Forgets the last blow: its weak point and the shield's catches.
    void ResetRound();
    void ClearTemporary();
    void DecayValues();
    void ApplyPendingValues();

    void SetBonus(int amount, int rate, bool enabled, const AttributeFlags& attributes);
    bool HasBonus() const { return _hasBonus; }
    bool IsBonusActive() const { return _bonus._active; }
    bool IsBonusEnabledAndActive() const { return _bonus._enabled && _bonus._active; }

    /// The armour against one attribute, with the shield while it is up.
    int GetEquipmentValue(int attribute) const;
    void SetEquipmentValue(int attribute, int value) { _equipmentValues[attribute] = value; }
    /// The same for the last attribute, which statuses go by.
    int GetValue() const { return GetEquipmentValue(kAttributeCount - 1); }

    /// Works out `_battleValue` for a blow with these attributes. The weakest armour among them counts.
    void ComputeAttributeValue(const AttributeFlags& attributes);
    int GetBattleValue() const { return _battleValue; }

    /// Bit 0 stands for none and is not set.
    void AddStatusBit(int bit);
    void AddStatusBits(int bits) { _statusBits |= bits; }
    bool HasStatusBit(int bit) const { return (_statusBits & (1 << bit)) != 0; }
    bool IsHealingBlocked() const { return HasStatusBit(kUndeadBit); }
    /// Marks a weak point when the unit is of one of these kinds.
    void MarkIfStatus(int bits);
    /// Whether these are the status bits of somebody born under the other light.
    bool IsCrossStatusMatch(int bits) const;

    void AddAttributeBit(int bit) { _attributeBits |= 1 << bit; }
    void AddAttributeBits(int bits) { _attributeBits |= bits; }
    /// Whether the unit is immune to an action of these classes. Class 2 against a flyer marks a weak point instead.
    bool MatchesAttributeBits(int bits);
    /// The same for one class, 1 to 6.
    bool MatchesAttributeIndex(int index);

private:
    int WeakestArmour(const AttributeFlags& attributes) const;
};

}  // namespace ember
