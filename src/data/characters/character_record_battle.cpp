// What a battle unit hands back to its character's record.

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "data/characters/character_record.h"

namespace ember {
namespace {

/// Weapons that come back to their owner, whatever became of them in the battle.
constexpr int kFaithfulWeapons[] = {19, 29, 37, 47, 52};

}  // namespace

void CharacterRecord::CopyBackFromUnit(const BattleUnit& unit) {
    Gauge1Current = unit.GetMaxHp();
    Gauge1Max = unit.GetMaxHp();
    Gauge2Current = unit.GetLife();
    Gauge3Current = unit.GetPointsA();
    Gauge3Max = unit.GetMaxPointsA();
    Gauge4Current = unit.GetPointsB();
    Gauge4Max = unit.GetMaxPointsB();
    for (int family = 0; family < kLevelACount; ++family) {
        LevelA(family) = unit._skillLevelsA[family];
    }
    for (int school = 0; school < kLevelBCount; ++school) {
        LevelB(school) = unit._skillLevelsB[school];
    }
    CopyBackListsAndEquip(unit);
}

void CharacterRecord::CopyBackListsAndEquip(const BattleUnit& unit) {
    ListA = unit._skillList->Entries;
    ListB = unit._secondSkillList->_actionIds;
    for (int slot = 0; slot < kSlotsPerGroup; ++slot) {
        if (std::ranges::count(kFaithfulWeapons, Equip(slot)) == 0) {
            Equip(slot) = unit._slotTable->GetEntryId(slot);
        }
    }
    Misc43 = unit._commandValue1;
    Misc44 = unit._commandValue2;
    Misc46 = unit._commandValue4;
    ExtraParam = -1;
}

}  // namespace ember
