/*
 * Works out what a unit sets against a blow: its shield, its armour and its immunities. ResetRound
 * wipes the last blow, then the shield is rolled and weak points are marked, and
 * ComputeAttributeValue turns all of this into `_battleValue`. It reads the catches and the mark
 * as they stand, so both must be settled before it runs.
 */
#include "battle/units/unit_sub_state.h"

#include <algorithm>

#include "battle/units/gauge.h"
#include "core/util/game_util.h"

namespace ember {
namespace {

constexpr int kMaxDefence = 255;
/// How many of the armour values `_armourHalved` affects.
constexpr int kHalvedValueCount = 5;

constexpr int kFlyerBit = 1 << 1;
constexpr int kAntiAirBit = 1 << 2;
/// The action classes 3 to 6, each of which the attribute bit below it shuts out.
constexpr int kShiftedClassBits = 0b1111000;
constexpr int kLastClass = 6;

}  // namespace

void SubStateBonus::Set(int amount, int rate, bool enabled, const AttributeFlags& attributes) {
    _amount = amount;
    _rate = rate;
    _enabled = enabled;
    _bonusAttributes = attributes;
}

void SubStateBonus::Clear() {
    _active = false;
    _hits = 0;
}

bool SubStateBonus::Applies(const AttributeFlags& attributes, bool force) const {
    return (force || _enabled) && attributes.Intersects(_bonusAttributes);
}

bool SubStateBonus::Catches(bool doubled, int power) const {
    // A power of 2 gives the plain rate. The halving drops its remainder before the doubling: rate
    // 15 and power 3 give 45 / 2 = 22, doubled 44.
    const int chance = _rate * power / 2 * (doubled ? 2 : 1);
    return GameUtil::RandomRange(0, 100) < chance;
}

void SubStateBonus::Roll(bool doubled, int power, const AttributeFlags& attributes, bool force) {
    // A shield that does not apply costs no random draw. A miss lowers `_active` but leaves
    // `_hits`.
    _active = Applies(attributes, force) && Catches(doubled, power);
    if (_active) {
        ++_hits;
    }
}

void SubStateBonus::RollMany(bool pierced, bool doubled, int power, const AttributeFlags& attributes, bool force,
                             int count, bool certain) {
    if (pierced || !Applies(attributes, force)) {
        _active = false;
        return;
    }
    if (certain) {
        _hits = count;
    } else {
        for (int blow = 0; blow < count; ++blow) {
            // Adds to the hits already there, and any hit raises `_active` below, so Clear has to
            // come between two blows.
            _hits += Catches(doubled, power) ? 1 : 0;
        }
    }
    _active = _hits > 0;
}

// The pending values survive, since ApplyPendingValues has yet to bring them into force.
void UnitSubState::Reset() {
    UnitSubState fresh;
    fresh._pendingValues = _pendingValues;
    fresh._pendingArmourHalved = _pendingArmourHalved;
    *this = fresh;
}

void UnitSubState::ResetRound() {
    _markBits = 0;
    _bonus.Clear();
}

void UnitSubState::ClearTemporary() {
    _appliedValues = {};
    _armourHalved = false;
    _decayA = 0;
    _display = 0;
    _decayB = 0;
}

void UnitSubState::DecayValues() {
    _decayA = Faded(_decayA);
    _decayB = Faded(_decayB);
}

void UnitSubState::ApplyPendingValues() {
    _appliedValues = _pendingValues;
    _armourHalved = _pendingArmourHalved;
}

void UnitSubState::SetBonus(int amount, int rate, bool enabled, const AttributeFlags& attributes) {
    _bonus.Set(amount, rate, enabled, attributes);
    // A negative rate stands for no shield. A rate of 0 counts as a shield that never catches.
    _hasBonus = rate >= 0;
    _actedMark = false;
    _markBits = 0;
}

int UnitSubState::GetEquipmentValue(int attribute) const {
    // Counts the amount once however many blows were caught, unlike ComputeAttributeValue.
    return _equipmentValues[attribute] + (_bonus._active ? _bonus._amount : 0);
}

int UnitSubState::WeakestArmour(const AttributeFlags& attributes) const {
    int weakest = kMaxDefence;
    for (int i = 0; i < kAttributeCount; ++i) {
        if (attributes._flags[i]) {
            const bool halved = _armourHalved && i < kHalvedValueCount;
            weakest = std::min(weakest, halved ? _equipmentValues[i] / 2 : _equipmentValues[i]);
        }
    }
    // With no attribute set, the starting value is still there and the armour is 0.
    return weakest == kMaxDefence ? 0 : weakest;
}

void UnitSubState::ComputeAttributeValue(const AttributeFlags& attributes) {
    // A shield that stops blows outright adds nothing here.
    const int shield = _bonus._active && !_bonus._enabled ? _bonus._amount * _bonus._hits : 0;
    if (_markBits != 0) {
        _battleValue = shield;
        return;
    }
    const int specific = attributes.AnyOfFirstFour() ? _display - _appliedValues[1] : _decayB - _appliedValues[2];
    // Armour 40, `_decayA` 10 and 5 taken off, with 8 - 3 against weapons, give 50; two catches of
    // 12 then make 74. Clamping before the shield is added keeps a negative armour from eating
    // into it.
    const int armour = std::clamp(WeakestArmour(attributes) + _decayA - _appliedValues[0] + specific, 0, kMaxDefence);
    _battleValue = std::clamp(armour + (_hasBonus && !_actedMark ? shield : 0), 0, kMaxDefence);
}

void UnitSubState::AddStatusBit(int bit) {
    if (bit != 0) {
        _statusBits |= 1 << bit;
    }
}

void UnitSubState::MarkIfStatus(int bits) {
    if ((_statusBits & bits) != 0) {
        _markBits |= 1;
    }
}

bool UnitSubState::IsCrossStatusMatch(int bits) const {
    return (HasStatusBit(kSunbornBit) && (bits & (1 << kMoonbornBit)) != 0) ||
           (HasStatusBit(kMoonbornBit) && (bits & (1 << kSunbornBit)) != 0);
}

bool UnitSubState::MatchesAttributeBits(int bits) {
    if ((_attributeBits & kFlyerBit) != 0) {
        if ((bits & kFlyerBit) != 0) {
            return true;
        }
        // Comes before the immunities below, so an action that includes class 2 gets through to a
        // flyer whatever its other classes. The mark makes this more than a plain question:
        // ComputeAttributeValue will then leave the armour out.
        if ((bits & kAntiAirBit) != 0) {
            _markBits = 1;
            return false;
        }
    }
    // Attribute bit 3 shuts out class 4: 8 << 1 is 16. The mask drops the flyer bit, which would
    // otherwise land on class 2.
    return (bits & (_attributeBits << 1) & kShiftedClassBits) != 0;
}

bool UnitSubState::MatchesAttributeIndex(int index) {
    // An index outside 1 to 6 becomes an empty set of classes, which matches nothing.
    return MatchesAttributeBits(index >= 1 && index <= kLastClass ? 1 << index : 0);
}

}  // namespace ember
