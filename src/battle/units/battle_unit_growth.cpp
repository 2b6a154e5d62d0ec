/*
 * Looks up a unit's levels and raises its values as it grows. CanGrow tells whether a value may
 * still rise, GetGrowthChance how likely that is, and Grow carries out the rise without asking
 * either. Level types count from 1 and run across two arrays, the first five in _skillLevelsA and
 * the rest in _skillLevelsB, and growth types for skills map onto them in the same order.
 */
#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr int kWeaponLevelCount = 5;
constexpr int kUnitLevelType = 12;
/// The category of actions that draw on no level.
constexpr int kLevelFreeType = 13;
/// The level type behind each column of the level table.
constexpr std::array kLevelTypeByColumn = {1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

constexpr int kMaxPointsA = 250;
constexpr int kMaxPointsB = 255;
constexpr int kMaxChance = 255;
constexpr int kMaxChanceForPointsA = 250;
constexpr int kWidestLevelGap = 10;
constexpr int kLeastHpGain = 3;
constexpr int kLevelsPerPenalty = 16;

bool IsSkillGrowth(int growthType) {
    return growthType >= growth_types::kFirstSkill && growthType < growth_types::kCount;
}

int LevelTypeOf(int growthType) {
    // The first skill growth type becomes level type 1, because level type 0 stands for no level.
    return growthType - growth_types::kFirstSkill + 1;
}

/// How far ahead the unit is of what its opponents, or its own levels, would warrant.
int GrowthLead(const BattleUnit& unit, int growthType, int reference) {
    // Hp is brought down to the scale of the reference: 1280 Hp counts as 50. The two point cases
    // ignore the reference and compare with the unit's own levels, so levels of 3 and 2 warrant 2
    // * 3 + 5 = 11 points, and a maximum of 15 is a lead of 4.
    switch (growthType) {
        case growth_types::kHp:
            return unit.GetMaxHp() * 5 / 128 - reference;
        case growth_types::kPointsA:
            return unit.GetMaxPointsA() - (2 * unit._skillLevelsA.Max() + unit._skillLevelsA.Sum());
        case growth_types::kPointsB:
            return unit.GetMaxPointsB() - (2 * unit._skillLevelsB.Max() + unit._skillLevelsB.Sum());
        case growth_types::kLevel:
            return unit._level - reference;
        default:
            return IsSkillGrowth(growthType) ? unit.GetSkillLevel(LevelTypeOf(growthType)) - reference : 0;
    }
}

}  // namespace

// Types 1 to 5 read _skillLevelsA and type 6 starts at _skillLevelsB[0]. Types 0 and 13 give 0, as
// actions without a level, and unknown types give -1.
int BattleUnit::GetSkillLevel(int levelType) const {
    if (levelType >= 1 && levelType <= kSkillLevelCount) {
        const int index = levelType - 1;
        return index < kWeaponLevelCount ? _skillLevelsA[index] : _skillLevelsB[index - kWeaponLevelCount];
    }
    if (levelType == kUnitLevelType) {
        return _level;
    }
    return levelType == 0 || levelType == kLevelFreeType ? 0 : -1;
}

int BattleUnit::GetLevelTableValue(int valueType) const {
    const int column = valueType - 1;
    // Value type 7 is column 6, which draws on level type 4. Type 0 gives 0, and types past the
    // last column give -1.
    if (!HasIndex(kLevelTypeByColumn, column)) {
        return valueType == 0 ? 0 : -1;
    }
    // Clamped because the level picks a table row, and neither a negative value nor one above
    // kMaxLevel may do so.
    const int level = std::clamp(GetSkillLevel(kLevelTypeByColumn[column]), 0, kMaxLevel);
    return MasterData::LevelValueTable[level][column];
}

int BattleUnit::GetStrongestLevelIndexA() const {
    return BattleHelpers::GetElementOfSchool(_skillLevelsB._groupA.StrongestKind());
}

int BattleUnit::GetStrongestLevelIndexB() const {
    return BattleHelpers::GetElementOfSchool(_skillLevelsB._groupB.StrongestKind());
}

DominantLevels BattleUnit::GetDominantLevelsB(int position) const {
    // The position is only carried through; each code is paired with the highest level of the same
    // group.
    return {._index = position,
            ._codeA = GetStrongestLevelIndexA(),
            ._levelA = _skillLevelsB._groupA.Max(),
            ._codeB = GetStrongestLevelIndexB(),
            ._levelB = _skillLevelsB._groupB.Max()};
}

void BattleUnit::SetGrowthFlagByType(int levelType) {
    if (levelType < 1 || levelType > kSkillLevelCount) {
        return;
    }
    // Enabling a skill also enables growth of the points that go with it: type 5 opens points A,
    // type 6 points B.
    _skillGrowthEnabled[levelType - 1] = true;
    (levelType <= kWeaponLevelCount ? _growsPointsA : _growsPointsB) = true;
}

// Points and skills need their growth flag set as well as room below the cap, while the unit level
// needs only room.
bool BattleUnit::CanGrow(int growthType) const {
    switch (growthType) {
        case growth_types::kHp:
            return !_diesAtZeroHp && GetMaxHp() != kMaxHp;
        case growth_types::kPointsA:
            return _growsPointsA && GetMaxPointsA() != kMaxPointsA;
        case growth_types::kPointsB:
            return _growsPointsB && GetMaxPointsB() != kMaxPointsB;
        case growth_types::kLevel:
            return _level != kMaxLevel;
        default:
            return IsSkillGrowth(growthType) && _skillGrowthEnabled[growthType - growth_types::kFirstSkill] &&
                   GetSkillLevel(LevelTypeOf(growthType)) != kMaxLevel;
    }
}

int BattleUnit::GetGrowthChance(int growthType, int reference, int penalty) const {
    const int lead = std::clamp(GrowthLead(*this, growthType, reference), -kWidestLevelGap, kWidestLevelGap);
    // The lead is held to -10 to 10 and shifted to an index from 0 to 20, so the table needs 21
    // entries. A lead of -3 reads entry 7, and one of 14 reads entry 20.
    const int chance = BattleStaticTables::_levelDiffTable[lead + kWidestLevelGap] - penalty;
    // A penalty larger than the table value gives a chance of 0, not a negative one.
    return std::clamp(chance, 0, growthType == growth_types::kPointsA ? kMaxChanceForPointsA : kMaxChance);
}

int BattleUnit::GetGrowthPenalty() const {
    const int highest = std::max(_skillLevelsA.Max(), _skillLevelsB.Max());
    // The highest level is left out, so a unit trained in one skill pays nothing. Levels of 10, 8
    // and 8 give (26 - 10) / 16 = 1.
    return (_skillLevelsA.Sum() + _skillLevelsB.Sum() - highest) / kLevelsPerPenalty;
}

void BattleUnit::Grow(int growthType) {
    // Takes the value by reference, so it changes the unit's own field, and stops exactly at the
    // cap that CanGrow tests for.
    const auto raise = [](int& value, int step, int cap) { value = std::min(value + step, cap); };
    if (growthType == growth_types::kHp) {
        const int vigour = GetStat3() / 4;
        // A stat of 40 gives a vigour of 10 and a gain of 13 to 22. Only the maximum rises;
        // current Hp stays as it is.
        raise(_hp._max, vigour + GameUtil::RandomRange(0, vigour) + kLeastHpGain, kMaxHp);
    } else if (growthType == growth_types::kPointsA) {
        raise(_pointsA._max, 1, kMaxPointsA);
    } else if (growthType == growth_types::kPointsB) {
        raise(_pointsB._max, 1, kMaxPointsB);
    } else if (growthType == growth_types::kLevel) {
        raise(_level, 1, kMaxLevel);
    } else if (IsSkillGrowth(growthType)) {
        const int index = growthType - growth_types::kFirstSkill;
        // Indexes 0 to 4 go to the first array; index 6 is _skillLevelsB[1].
        raise(index < kWeaponLevelCount ? _skillLevelsA[index] : _skillLevelsB[index - kWeaponLevelCount], 1,
              kMaxLevel);
    }
}

}  // namespace ember
