/*
 * Checks the arithmetic behind damage and hit chances, the merging of several hits into one scene,
 * the place where an enemy stands, and what a battle reset keeps. The formulas and scene requests
 * need no running game and use plain tests. The last two tests read or change the shared GameState
 * and master data, so they use the battle fixture.
 */
#include <limits>

#include "battle/units/battle_formulas.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

TEST(BattleFormulas, AgreeWithValuesWorkedByHand) {
    using F = BattleFormulas;
    // Each pair holds a computed result and the value expected. ComputeBaseDamage gives 44,
    // ComputeScaled turns 44 into 59, and ComputeDamage must reach the same 59 in one call.
    // Several rows probe limits: ReduceByHalfDefense takes 12 from 10 and stops at 0, a defence of
    // -5 raises 10 to 12, and BasePlusDoubledExcess gives 10 + 2 * 3 = 16 but adds nothing when 5
    // is below 8. Truncate holds 1e20 to the largest int, since a plain cast out of range is
    // undefined.
    const std::pair<int, int> cases[] = {
        {F::ComputeBaseDamage(1, 2, 3, 4, 5, 6, 1.0F), 44},
        {F::ComputeScaled(44, 2, 1.5F, 10), 59},
        {F::ComputeDamage(1, 2, 3, 4, 5, 6, 10, 1.0F, 1.5F, 2), 59},
        {F::ComputeBase2(2, 3, 5, 17, 4, 2), 26 + 8 + 48},
        {F::ComputeBase3(2, 3, 5, 7, 11, 130, 50), 33 + 8 + 35},
        {F::ComputeBase3(2, 3, 5, 7, 11, -70, 50), 33 + 8},
        {F::ComputeBase4(23, 5), 10},
        {F::ComputeBase5(3, 5, 7, 5), 67},
        {F::ComputeBase6(2, 3, 5, 7, 11, 4, 1.5F, 3), 6 + 20 + 7 * 24 + 15},
        {F::ComputeRandomBase7(3, 5, 0, 17), 17},
        {F::ComputeBase8(2, 3, 5, 7, 200, 40), 14 + 37},
        {F::ComputeDamageWithRoot(1, 2, 3, 4, 2, 6, 5), 42 + 8 + 36},
        {F::ComputeDamageWithRoot(1, 2, 3, 4, -2, 6, 5), 42 + 8},
        {F::ComputeBase10(2, 3, 5, 17, 10), 52 + 20},
        {F::ComputeBase10(2, 0, 5, 0, 10), 13},
        {F::ComputeBase11(2, 3, 5, 7, 4), 82 + 8},
        {F::ComputeBase12(2, 3, 4, 7, 5, 6), 69 + 8},
        {F::ComputeBase12(2, 3, 1, 7, 5, 6), 23 + 8},
        {F::ComputeBase13(2, 3, 5, 7), 26 + 8},
        {F::ComputeBase14(2, 3, 5, 7), 125 + 8},
        {F::ReduceByHalfDefense(10, 25), 0},
        {F::ReduceByHalfDefense(10, -5), 12},
        {F::Truncate(1e20F), std::numeric_limits<int>::max()},
        {HitChanceFormulas::Compute1(50, 7, 30, 5, 4, 11), 54},
        {HitChanceFormulas::Compute4(50, 7, 30, 5, 4, 11), 54},
        {HitChanceFormulas::Compute2(50, 7, 30, 5, 4), 85},
        {HitChanceFormulas::Compute3(50, 7, 10, 20, 4, 11), 32},
        {HitChanceFormulas::Compute5(50, 7, 30, 11), 65},
        {HitChanceFormulas::Compute6(50, 7, 30, 5, 4, 11, 2), 64},
        {ChanceFormulas::ComputeChanceA(50, 7, 30, 5, 4), 59},
        {ChanceFormulas::ComputeChanceB(50, 7, 30), 41},
        {ActionValueFormulas::BaseHalfPlusStat(10, 5, 3), 15},
        {ActionValueFormulas::BaseHalfPlusStatB(10, 7, 3), 16},
        {ActionValueFormulas::BasePlusDoubledExcess(10, 8, 5), 16},
        {ActionValueFormulas::BasePlusDoubledExcess(10, 5, 8), 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.first, c.second) << "case " << &c - cases;
    }
}

TEST(SceneRequest, HitsOnOneTargetMergeIntoOneEntry) {
    SceneRequest scene;
    BattleActionRecord records[] = {
        {._unitId = 12, ._value = value_codes::kNothing, ._markA = true},
        {._unitId = 13, ._value = 5, ._markA = true, ._eventSlotD = 13, ._extra = 1},
        {._unitId = 12, ._value = 30, ._hit = true},
        {._unitId = 13, ._eventSlotD = 13},
        {._unitId = 12, ._value = 12, ._markA = true, ._hpBand = hp_bands::kLow},
        {._unitId = 12, ._value = value_codes::kDefeated, ._hpBand = hp_bands::kEmpty},
    };
    for (BattleActionRecord& record : records) {
        scene.AddOrMergeTarget(record);
    }
    // Unit 12 sums 30 + 12 = 42: kNothing adds nothing, and the later kDefeated does not overwrite
    // the sum. Unit 13 keeps its 5. Mark A is gone from both, since each also received a record
    // without it, and unit 13 is listed once although two records name it.
    EXPECT_EQ(scene._targetValues, (std::vector{42, 5}));
    EXPECT_EQ(scene._targetMarkA, (std::vector{false, false}));
    EXPECT_EQ(scene._flaggedTargetsD, std::vector{13});

    scene.SwapTargets(0, 1);
    EXPECT_EQ(scene._targetSlots, (std::vector{13, 12}));
    EXPECT_EQ(scene._targetHit, (std::vector{false, true}));
    EXPECT_EQ(scene._targetHpBands, (std::vector{hp_bands::kNormal, hp_bands::kEmpty}));
    EXPECT_EQ(scene._targetExtras, (std::vector{0, 1}));
    // Two targets remain after merging, so index 2 is already out of range.
    EXPECT_THROW(scene.SwapTargets(0, 2), std::out_of_range);
}

TEST(SceneRequest, TheSecondHalfOfAnActionCannotUndoADefeat) {
    SceneRequest first;
    first.AddTarget({._unitId = 0, ._lifeLost = true, ._hpBand = hp_bands::kEmpty});
    first.AddTarget({._unitId = 1, ._value = 9, ._markA = true});
    SceneRequest second;
    second.AddTarget({._unitId = 0, ._value = 7});
    second.AddTarget({._unitId = 1, ._value = 8, ._hit = true, ._hpBand = hp_bands::kLow});

    first.MergeFrom(second);
    // Target 0 stays defeated although the second half brings a plain 7. Target 1 takes the second
    // half's 8 in place of its 9, where AddOrMergeTarget would have added up two hits.
    EXPECT_EQ(first._targetValues, (std::vector{value_codes::kDefeated, 8}));
    EXPECT_EQ(first._targetHpBands, (std::vector{hp_bands::kEmpty, hp_bands::kLow}));
    EXPECT_FALSE(first._targetMarkA[1]);
}

TEST_F(BattleTest, AnEnemyStandsOffItsCellByItsSize) {
    // The expected places rest on this size, so a change in the master data fails here first and
    // not in the positions below.
    ASSERT_EQ(MasterData::EnemySizes[0].Width, 8);
    ASSERT_EQ(MasterData::EnemySizes[0].Height, 8);
    GameState::EnemyEntries = {{0, 12, 15}};
    // The enemy's entry stays the same in all three rows; only the battle code moves it.
    for (const auto& [battle, place] : {std::pair{1, engine::Vec2{306, 288}}, {9, {216, 270}}, {120, {290, 256}}}) {
        GameState::EventBattleCode = battle;
        EXPECT_EQ(BattleHelpers::GetPositionForMember(0), place) << battle;
    }
}

TEST_F(BattleTest, ABattlesResetKeepsHowItCameAbout) {
    GameState::EventBattleCode = 21;
    GameState::BattleSettingA = 3;
    GameState::EventCode21 = true;
    GameState::SharedPoints = 7;
    GameState::IdList = {20};
    GameState::ResetBattleState();
    EXPECT_EQ(GameState::EventBattleCode, 21);
    EXPECT_EQ(GameState::BattleSettingA, 3);
    EXPECT_FALSE(GameState::EventCode21);
    // The reset value is 1, not 0. The battle code and setting A survive this reset, while the
    // full Reset below clears the code as well.
    EXPECT_EQ(GameState::SharedPoints, 1);
    EXPECT_TRUE(GameState::IdList.empty());

    GameState::Reset();
    EXPECT_EQ(GameState::EventBattleCode, 0);
    EXPECT_EQ(GameState::EnemySpriteSizes[310], engine::Vec2(136, 168));
}

}  // namespace
}  // namespace ember::test
