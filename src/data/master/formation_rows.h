#pragma once

#include "core/util/checked_array.h"
#include "data/master/battle_static_tables.h"

namespace ember {

inline constexpr int kFormationCount = 32;
inline constexpr int kFormationPositionCount = 5;
/// The sixth place of the grid, behind the party: it has a screen position and no rates.
inline constexpr int kReservePosition = 5;

/// How hard the group's delegated formation strike hits, by the strongest level of the members that it draws on.
struct FormationPowerRow {
    int Power = 0;
};

/// What a place in a formation does for whoever stands there. All zero for an empty place.
struct ElementRates {
    /// A rate of exactly this value marks a weakness.
    static constexpr float kWeakRate = 1.25f;
    /// The weights of a formation's places add up to this.
    static constexpr int kTotalWeight = 1000;

    float _rateA = 0;  ///< For attack types 1, 2, 3 and 5.
    float _rateB = 0;  ///< For attack type 4.
    float _rateC = 0;  ///< For attack types 6 and above.
    int _value = 0;    ///< Counts towards the order of acting while the whole party can act.
    int _targetWeight = 0;
    bool _kindFlag1 = false;
    bool _kindFlag2 = false;
    bool _kindFlag3 = false;  ///< Kind 3 or 8.

    /// A kind of -1 changes nothing.
    constexpr void Load(int kind, int bonusIndex, int weight) {
        if (kind == -1) {
            return;
        }
        _rateA = BattleStaticTables::_profileTableA[kind];
        _rateB = BattleStaticTables::_profileTableB[kind];
        _rateC = BattleStaticTables::_profileTableC[kind];
        _value = BattleStaticTables::_profileTableD[bonusIndex];
        _targetWeight = weight;
        _kindFlag1 = kind == 1;
        _kindFlag2 = kind == 2;
        _kindFlag3 = kind == 3 || kind == 8;
    }

    static constexpr ElementRates Loaded(int kind, int bonusIndex, int weight) {
        ElementRates rates;
        rates.Load(kind, bonusIndex, weight);
        return rates;
    }

    /// The rates of a unit that stands in no formation.
    void SetDefaults() { *this = {._rateA = 1, ._rateB = 1, ._rateC = 1, ._targetWeight = kTotalWeight}; }
};

struct FormationData {
    CheckedArray<ElementRates, kFormationPositionCount> _positions{};
    int _specialFlag = 0;                 ///< Not 0: the members recover Hp in battle.
    int _levelFactor = 0;                 ///< Multiplies (level + 10) in that recovery.
    CheckedArray<int, 14> _commandIds{};  ///< Party action ids plus one, then -1.
    int _actionEntry = 0;                 ///< A party action id plus one; 0 or -1 for none.
};

/// A place on the battle screen, in tiles of 18 pixels. 255, 255 is an empty place.
struct FormationCell {
    static constexpr int kFirstBackColumn = 30;

    int _tileX = 0;
    int _tileY = 0;

    bool IsFrontLine() const { return _tileX < kFirstBackColumn; }
};

}  // namespace ember
