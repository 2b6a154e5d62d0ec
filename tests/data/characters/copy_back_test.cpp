/*
 * Sets a battle unit up from a record, changes it and copies it back, to show what a battle may
 * alter in the record.
 */
#include "battle/units/battle_unit.h"
#include "support/new_game_test.h"

namespace ember {
namespace {

using CopyBack = test::NewGameTest;

TEST_F(CopyBack, ABattleHandsBackGrowthButNotWounds) {
    CharacterRecord& record = Character(22);
    BattleUnit unit;
    unit.SetupFromMember(record);
    unit.SetMaxHp(230);
    unit.SetHp(10);
    unit._skillLevelsB[4] = 6;
    unit._slotTable->ClearEntry(0);
    unit._slotTable->ClearEntry(1);

    record.CopyBackFromUnit(unit);

    // The raised maximum of 230 becomes the current value, and the 10 left in battle are dropped.
    EXPECT_EQ(record.Gauge1Current, 230);
    EXPECT_EQ(record.LevelB5, 6);
    EXPECT_EQ(record.ListB[0], 172);
    EXPECT_EQ(record.EquipA1, 47);
    EXPECT_EQ(record.EquipA2, kNoItem);
    EXPECT_EQ(record.ExtraParam, -1);
}

}  // namespace
}  // namespace ember
