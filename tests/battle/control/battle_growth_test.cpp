/*
 * Checks how far one call of RollGrowth reaches through the party, and that growth of a reserve
 * unit also lands in its character record. Both tests arrange party and enemies first, then call
 * the rolls directly without fighting a round.
 */
#include <gtest/gtest.h>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_record.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

class BattleGrowthTest : public BattleTest {};

TEST_F(BattleGrowthTest, InTheBattlesOfOneFighterOrOfTheEscortTheOthersEndTheRollsWithoutConsolation) {
    struct Case {
        const char* battle;
        bool* flag;
        // Last character the rolls reach: with 2, characters 0 to 2 are counted while 3 and 4 keep
        // their 7.
        int lastGrowing;
    };
    for (const Case c : {Case{"pair", &GameState::EventCode21, 0}, Case{"duel", &GameState::EventCode225To239, 0},
                         Case{"escort", &GameState::EventCode28, 2}}) {
        SetUpParty({0, 1, 2, 3, 4});
        SetUpEnemies({0});
        // Starting at 7 tells an untouched count from one raised to 8 or reset to 0.
        for (int character = 0; character < 5; ++character) {
            GameMain::Character(character).Misc36 = 7;
        }
        // Emptied for each case, so the pairs checked below come from this roll alone.
        GameState::IntPairs.clear();
        *c.flag = true;
        Battle().RollGrowth();
        *c.flag = false;
        for (int character = 0; character < 5; ++character) {
            const int count = GameMain::Character(character).Misc36;
            if (character <= c.lastGrowing) {
                // Counted, or reset by a growth.
                EXPECT_TRUE(count == 8 || count == 0) << c.battle << " " << character << ": " << count;
            } else {
                EXPECT_EQ(count, 7) << c.battle << ": the rolls ended before " << character;
            }
        }
        for (const auto& [position, type] : GameState::IntPairs) {
            EXPECT_LE(position, c.lastGrowing) << c.battle << " type " << type;
        }
    }
}

TEST_F(BattleGrowthTest, TheLeaderInReserveKeepsTheHealthItGrows) {
    SetUpParty({0, 1, 2, 3, 4});
    SetUpEnemies({0});
    // SetUpParty was given only characters 0 to 4, so the sixth slot is filled by hand.
    BattleUnit& reserve = Ally(5);
    reserve.SetupFromMember(GameMain::Character(5));
    reserve._isHidden = true;
    CharacterRecord& member = GameMain::Character(5);
    const int before = reserve.GetMaxHp();
    // One call may bring no health, so the loop repeats until the maximum changes, at most 400
    // times.
    for (int victory = 0; victory < 400 && reserve.GetMaxHp() == before; ++victory) {
        Battle().RollGrowth();
    }
    ASSERT_GT(reserve.GetMaxHp(), before) << "no health grew in 400 victories";
    EXPECT_EQ(member.Gauge1Max, reserve.GetMaxHp());
    EXPECT_EQ(member.Gauge1Current, reserve.GetMaxHp());
}

}  // namespace
}  // namespace ember::test
