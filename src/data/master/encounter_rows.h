#pragma once

#include "core/util/checked_array.h"

namespace ember {

inline constexpr int kEncounterGroupCount = 16;
inline constexpr int kEncounterTierCount = 13;
inline constexpr int kEncounterFormationCount = 16;
inline constexpr int kEncounterSlotCount = 5;
inline constexpr int kLadderCount = 15;
inline constexpr int kLadderStepCount = 48;
inline constexpr int kBattleDefinitionCount = 256;

/// The size of an enemy's picture, in cells of 8 by 8.
struct EnemySize {
    int Width = 0;
    int Height = 0;

    bool IsAtLeast(int width, int height) const { return Width >= width && Height >= height; }
    bool IsAtLeast(const EnemySize& other) const { return IsAtLeast(other.Width, other.Height); }
    bool IsBelow(int width, int height) const { return !IsAtLeast(width, height); }
    bool IsBelow(const EnemySize& other) const { return !IsAtLeast(other); }
};

/// The leader of a random battle, and how its company stands.
struct EncounterCell {
    int Column = 0;  ///< The cell's own tier.
    int EnemyNumber = 0;
    int FormationNumber = 0;
};

/// One place of an enemy formation, in cells. The count and the size are the same in all five.
struct EncounterSlot {
    int MaxCount = 0;
    int SlotWidth = 0;
    int SlotHeight = 0;
    int Row = 0;
    int Column = 0;

    bool CanHold(const EnemySize& size) const { return SlotWidth >= size.Width && SlotHeight >= size.Height; }
    bool IsBeyondColumn10() const { return Column > 10; }
};

struct EnemyLadderStep {
    int Threshold = 0;  ///< A level roll above this passes the step.
    int Tier = 0;
    int EnemyNumber = 0;
};

/// How high a roll of 0 to 255 may be and still raise an encounter level by one more sixteenth.
struct LevelGainRow {
    int GlobalChance = 0;
    CheckedArray<int, kEncounterGroupCount> GroupChance{};

    /// The global chance for anything that is not a group.
    int GetGroupChance(int group) const { return HasIndex(GroupChance, group) ? GroupChance[group] : GlobalChance; }
};

/// A battle that the story starts by its number. -1 marks what is unused.
struct BattleDefinition {
    static constexpr int kFirstId = 6400;
    /// The `_ladderRow` that draws further enemies from the encounter group.
    static constexpr int kDrawFromGroup = 16;

    int _id = 0;  ///< `kFirstId` + the battle number - 1.
    int _leaderHpFactor = 0;
    int _followerHpFactor = 0;
    CheckedArray<bool, 16> _flags{};
    int _ladderRow = 0;       ///< A ladder plus one, or `kDrawFromGroup`.
    int _encounterGroup = 0;  ///< A group plus one.
    int _valueA = 0;
    int _enemyCount = 0;  ///< The first enemy is repeated until there are this many.
    CheckedArray<int, 6> _enemies{};
    int _formation = 0;  ///< An enemy formation plus one.
    CheckedArray<int, 3> _valuesB{};
    CheckedArray<int, 5> _reinforcements{};  ///< Enemy numbers plus one.
    int _reinforcementCount = 0;             ///< Attempts a round. From 1 up, the followers fall with their leader.
    int _reinforcementChance = 0;
    int _battleEvent = 0;  ///< From 1; also how its enemies show their plans.
    int _valueC = 0;
    int _enemyStatBase = 0;                 ///< Replaces stat 2 of every enemy.
    CheckedArray<int, 6> _slotPositions{};  ///< Row and column that replace those of slots 0, 1 and 2.
    int _battleMap = 0;                     ///< A key of `BattleStaticTables::_presetNames`.
    int _ruleRound = 0;                     ///< From this round on, the battle's own rule fires.
    int _valueD = 0;
};

struct BattleEventOption {
    int _partyActionId = 0;                 ///< -1 for an option that is not used.
    CheckedArray<int, 5> _positionFlags{};  ///< 1 for each enemy position that takes part.
};

/// A party action that the enemies of a numbered battle may perform together.
struct BattleEventData {
    int _conditionType = 0;  ///< Certain never (0), in round 1 (1), in rounds 1-3 (2) or always (3).
    int _chanceClass = 0;    ///< 1 to 5: a chance of 2, 4, 5, 6 or 8 in 8.
    CheckedArray<BattleEventOption, 3> _options{};
};

}  // namespace ember
