#pragma once

#include "core/util/checked_array.h"

namespace ember {

/// Numbers 0-255 are 16 groups of 16 tiers; the rest belong to no group.
inline constexpr int kEnemyCount = 320;

struct EnemyData {
    // What `PickActionList` may give in place of a list's id.
    static constexpr int kNoList = 0;
    static constexpr int kSignatureAction = -7;
    static constexpr int kOpeningAction = -8;
    static constexpr int kListByState = -9;
    static constexpr int kIdle = -31;

    int _orderInGroup = 0;
    int _categoryBit1 = 0;  ///< A bit number of the unit's categories; 0 for none.
    int _categoryBit2 = 0;
    int _attribute = 0;  ///< The affinity; 0 for none.
    int _traitBit1 = 0;  ///< A bit number of the unit's traits, set even when 0.
    int _traitBit2 = 0;
    int _traitPreset = 0;
    int _hp = 0;
    CheckedArray<int, 7> _stats{};
    int _levelA = 0;  ///< The five weapon levels.
    int _levelB = 0;  ///< The six spell levels.
    int _defence = 0;
    int _level = 0;
    int _targetChance = 0;  ///< 1 to 4: how often it aims by a skill's own rule, from never to always.
    int _actionListA = 0;   ///< The id of the `ValueRow` that goes with weapon 0.
    int _actionListB = 0;
    int _listRule = 0;
    int _actionLevel = 0;  ///< How far into a list it reaches before the party's progress counts.
    bool _actsTwice = false;
    int _weapon0 = 0;  ///< -1 for an empty hand.
    bool _stealable0 = false;
    int _weapon1 = 0;
    bool _stealable1 = false;
    int _guardItem = 0;  ///< An item id plus one, or -1.
    int _equipment0 = 0;
    int _equipment1 = 0;  ///< -1 for none.
    int _rewardSet = 0;   ///< A row of the spoils.

    /// One of the two lists, or one of the codes above. Draws a random number whatever the rule.
    int PickActionList(int phase) const { return PickActionListByRule(phase, _listRule); }
    int PickActionListByRule(int phase, int rule) const;

    int GetActionList(bool second) const { return second ? _actionListB : _actionListA; }
};

/// An enemy's action set: eight enemy skills, of which it reaches the later ones only at a higher level.
struct ValueRow {
    int _id = 0;
    CheckedArray<int, 8> _slots{};

    /// One of slots 0 to `level`, with `fallback` in place of those that cost too much; 0 for a negative level.
    int Pick(int level, int pointsA, int pointsB, int fallback) const;

    /// One of slots 0 to `level` that is affordable and needs no opponent to aim at, or -1.
    int PickRestricted(int level, int pointsA, int pointsB) const;
};

/// What a beaten enemy leaves. A drop is an item id plus one, 0 for none, or one of the two codes.
struct SpoilsRow {
    static constexpr int kDropHand0 = -1;
    static constexpr int kDropHand1 = -2;

    int Drop0 = 0;  ///< Certain.
    int Drop1 = 0;
    int Drop2 = 0;
    int Drop3 = 0;
    int RewardBase = 0;

    /// `Drop0` for an index outside 0-3.
    int Get(int index) const;
};

/// An enemy skill that is carried out as a sequence of others.
struct EnemyComboRow {
    int _id = 0;
    CheckedArray<int, 4> _steps{};  ///< -1 ends it.
};

}  // namespace ember
