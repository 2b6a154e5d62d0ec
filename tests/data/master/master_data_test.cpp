/*
 * Checks the lookups and small rule methods over the static master tables: finding rows by id,
 * encounters and ladders, grid positions, skill costs, list picking, resistances and attribute
 * flags. Nothing here boots a game, as the tables are static and the remaining objects are built
 * on the spot. Tests that involve chance seed the shared generator in GameUtil first, so their
 * outcome is the same in each run. Many cases sit on both sides of a limit, because the lookups
 * differ in how they answer a bad id: an empty row, nullptr, a fallback or an exception.
 */
#include "data/master/master_data.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/util/game_util.h"
#include "data/master/resistance_profile.h"

namespace ember {
namespace {

// Lets the expected flags be written as one byte, with the first flag in the highest bit.
AttributeFlags Attributes(int byte) {
    AttributeFlags attributes;
    attributes.SetFromByte(byte);
    return attributes;
}

// Serves as a probe of the generator's position: after the same seed, two equal results show that
// the same number of draws was made before. The wide range makes a chance match very unlikely.
int NextDraw() {
    return GameUtil::RandomRange(0, 1 << 30);
}

TEST(MasterData, ALookupGivesTheFirstRowWithTheIdOrNothing) {
    EXPECT_EQ(MasterData::FindValueRow(0)._slots[4], 102) << "a placeholder hid the first set";
    EXPECT_EQ(MasterData::FindValueRow(66)._slots[2], 111);
    EXPECT_EQ(MasterData::FindValueRow(78)._slots[4], 0);
    EXPECT_EQ(MasterData::FindRecoveryItem(2).Amount, 200);
    EXPECT_EQ(MasterData::FindRecoveryItem(8).ItemKind, 0);
    // These lookups return a row even when the id is unknown, with zero values in it, so a caller
    // need not test for a missing row.
    EXPECT_EQ(MasterData::FindRecoveryItem(-1).Amount, 0);
    EXPECT_EQ(MasterData::FindRecoveryItem(7).EffectSkill, 12);
    // Each recovery item's row holds its own id, by which it is found.
    for (int id = 0; id < std::ssize(MasterData::RecoveryItems); ++id) {
        EXPECT_EQ(MasterData::FindRecoveryItem(id).Id, id);
    }
    EXPECT_EQ(MasterData::FindRow132(246)._statBonuses[5], 5);
    EXPECT_EQ(MasterData::FindRow132(224)._kind, 0);
    EXPECT_EQ(MasterData::FindRow72(79)->_kind, 25);
    EXPECT_EQ(MasterData::FindRow16(95)->_attributes, Attributes(0x10));
    EXPECT_EQ(MasterData::FindRow32(226)->_amount, 255);
    EXPECT_EQ(MasterData::FindRow67(1)->_candidates[19]._actionId, 15);
    EXPECT_EQ(MasterData::FindRow67(18)->_candidates[1]._difficulty, -1);
    EXPECT_EQ(MasterData::FindRow45(186)->_learnedAction, 231);
    EXPECT_EQ(MasterData::FindRow18(240)->_steps, (std::array{67, 109, 3, -1}));

    // These lookups return a pointer, and an id without a row gives nullptr, so callers have to
    // test it before they read a field.
    EXPECT_EQ(MasterData::FindRow72(80), nullptr);
    EXPECT_EQ(MasterData::FindRow16(79), nullptr);
    EXPECT_EQ(MasterData::FindRow32(223), nullptr);
    EXPECT_EQ(MasterData::FindRow67(8), nullptr);
    EXPECT_EQ(MasterData::FindRow45(39), nullptr);
    EXPECT_EQ(MasterData::FindRow18(237), nullptr);
}

TEST(MasterData, EncountersAreNumberedGroupByGroup) {
    // The number is not the enemy: number 11 gives enemy 11, but 12 already gives 16. The valid
    // numbers run from 0 to 187.
    const std::map<int, int> enemyByNumber = {{0, 0},   {11, 11}, {12, 16},   {24, 28},  {160, 219},
                                              {161, 0}, {162, 0}, {163, 224}, {187, 251}};
    for (const auto& [number, enemy] : enemyByNumber) {
        EXPECT_EQ(MasterData::GetEncounterByNumber(number).EnemyNumber, enemy) << number;
    }
    EXPECT_THROW(MasterData::GetEncounterByNumber(-1), std::out_of_range);
    EXPECT_THROW(MasterData::GetEncounterByNumber(188), std::out_of_range);
}

TEST(MasterData, ARollClimbsTheLadderAndEveryGroupHasOne) {
    // The rolls 5 and 6, and likewise 180 and 181, stand on both sides of a threshold, where the
    // enemy changes from 144 to 16 and from 106 to 26.
    const std::map<int, int> enemyByRoll = {{0, 144}, {1, 144}, {5, 144}, {6, 16}, {180, 106}, {181, 26}, {255, 26}};
    for (const auto& [roll, enemy] : enemyByRoll) {
        EXPECT_EQ(MasterData::FindLadderEnemy(0, roll), enemy) << roll;
    }
    EXPECT_EQ(MasterData::FindLadderEnemy(10, 9), 240);
    // A group outside the ladders still finds an enemy: -3 answers like group 0, and 15 uses
    // ladder 14, whose last step takes the highest roll.
    EXPECT_EQ(MasterData::FindLadderEnemy(-3, 6), 16);
    EXPECT_EQ(MasterData::FindLadderEnemy(15, 255), MasterData::EnemyLadders[14][47].EnemyNumber);
}

TEST(MasterData, GridCellsBecomeScreenPositions) {
    EXPECT_EQ(MasterData::GetGridCell(0, 0), engine::Vec2(641, 306));
    EXPECT_EQ(MasterData::GetGridCell(0, 5), engine::Vec2(821, 306));
    EXPECT_EQ(MasterData::GetGridCell(14, 1), engine::Vec2(4727, 4572));
    // Outside the grid the answer is the zero position, not an exception, so a wrong row or column
    // goes unnoticed by the caller.
    EXPECT_EQ(MasterData::GetGridCell(32, 0), engine::Vec2(0, 0));
    EXPECT_EQ(MasterData::GetGridCell(0, -1), engine::Vec2(0, 0));
}

TEST(MasterData, OnlyAnEnemyMaySpendItsLastPoint) {
    // An enemy with exactly 15 points can pay for skill 169, which leaves it none; with 14 it
    // cannot, however much it has of the other kind.
    EXPECT_TRUE(MasterData::CanAffordEnemySkill(169, 15, 0));
    EXPECT_FALSE(MasterData::CanAffordEnemySkill(169, 14, 99));
    EXPECT_FALSE(MasterData::CanAffordEnemySkill(156, 99, 24));
    // An ally has to keep a point: skill 170 costs 1 of the second kind, so 1 is not enough and 2
    // is.
    EXPECT_FALSE(MasterData::CanAffordAllySkill(170, 0, 1));
    EXPECT_TRUE(MasterData::CanAffordAllySkill(170, 0, 2));
}

TEST(EnemyData, EachListRuleHasItsOddsAndItsNumberOfDraws) {
    struct Case {
        int rule;
        int phase;
        int draws;
        // The expected result for the last draw, which lies between 0 and 7. With two draws, the
        // first one does not appear in the expectation.
        std::array<int, 8> resultByLastDraw;
    };
    // The results 1 and 2 are the two lists of the enemy built below. Under rule 1 the draws 6 and
    // 7 pick list 2, so it comes up in two cases of eight. Rules such as 7 in phase 1 return the
    // negated rule number in place of a list, and rule 10 returns 0.
    const std::vector<Case> cases = {
        {0, 1, 1, {2, 1, 1, 1, 1, 1, 1, 1}},         {1, 1, 1, {1, 1, 1, 1, 1, 1, 2, 2}},
        {2, 1, 1, {1, 1, 1, 1, 2, 2, 2, 2}},         {3, 1, 1, {1, 1, 2, 2, 2, 2, 2, 2}},
        {4, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}},         {5, 1, 1, {2, 2, 2, 2, 2, 2, 2, 2}},
        {6, -1, 1, {1, 1, 1, 1, 1, 1, 1, 1}},        {6, 2, 1, {2, 2, 2, 2, 2, 2, 2, 2}},
        {7, 1, 1, {-7, -7, -7, -7, -7, -7, -7, -7}}, {7, 2, 2, {1, 1, 1, 1, 1, 1, 2, 2}},
        {8, 1, 1, {-8, -8, -8, -8, -8, -8, -8, -8}}, {8, 0, 2, {1, 1, 1, 1, 1, 1, 2, 2}},
        {9, 1, 1, {-9, -9, -9, -9, -9, -9, -9, -9}}, {31, 1, 1, {-31, -31, -31, -31, -31, -31, -31, -31}},
        {10, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        const EnemyData enemy{._actionListA = 1, ._actionListB = 2, ._listRule = test.rule};
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            // The first pass makes the expected draws by hand and notes the value that follows
            // them. Seeding again lets PickActionList start from the same point, so its result can
            // be predicted from lastDraw.
            GameUtil::Seed(seed);
            int lastDraw = 0;
            for (int i = 0; i < test.draws; ++i) {
                lastDraw = GameUtil::RandomRange(0, 8);
            }
            const int next = NextDraw();

            GameUtil::Seed(seed);
            ASSERT_EQ(enemy.PickActionList(test.phase), test.resultByLastDraw.at(lastDraw)) << "rule " << test.rule;
            // Even an unused draw counts, because one more or one fewer would shift every later
            // random result in a battle.
            ASSERT_EQ(NextDraw(), next) << "rule " << test.rule;
        }
    }
}

TEST(ValueRow, PicksReachAsFarAsTheLevelAndThePointsAllow) {
    // 53 costs 6 PointsA, 12 aims at the own side, and 112 needs no target.
    const ValueRow set{._slots = {1, 53, 12, 112, 0, 0, 0, 0}};
    // Collects the distinct results of 100 picks after a fixed seed, so the test sees the whole
    // choice and not a single pick.
    const auto outcomes = [](const auto& pick) {
        GameUtil::Seed(1);
        std::set<int> seen;
        for (int i = 0; i < 100; ++i) {
            seen.insert(pick());
        }
        return seen;
    };
    // The level is the index of the last slot in reach: level 1 reaches 1 and 53, level 2 also 12.
    // With 5 points instead of 6, skill 53 is too dear and the last argument, 7, takes its place.
    EXPECT_EQ(outcomes([&] { return set.Pick(1, 6, 0, 7); }), (std::set{1, 53}));
    EXPECT_EQ(outcomes([&] { return set.Pick(2, 5, 0, 7); }), (std::set{1, 7, 12}));
    EXPECT_EQ(outcomes([&] { return set.PickRestricted(9, 99, 99); }), (std::set{12, 112}));
    // A negative level reaches no slot and gives 0. The restricted pick answers -1 when the slots
    // in reach hold nothing it may choose, as with 1 and 53 here.
    EXPECT_EQ(set.Pick(-1, 99, 99, 7), 0);
    EXPECT_EQ(set.PickRestricted(1, 99, 99), -1);
}

TEST(MasterRows, FlagsArePackedIntoMasks) {
    // Several flags may be set in one row: 6 is bits 1 and 2, and the trait mask 60 below is bits
    // 2 to 5.
    EXPECT_EQ(MasterData::ActionEffectTable[32].GetMask(), 6);
    EXPECT_EQ(MasterData::ActionEffectTable[12].GetMask(), 1 << 17);
    EXPECT_EQ(MasterData::ActionEffectTable[24].GetMask(), 1 << 19);
    EXPECT_EQ(MasterData::ActionEffectTable[25].GetMask(), 1 << 20);
    EXPECT_TRUE(MasterData::ActionEffectTable[39].HasStatModifiers());
    EXPECT_FALSE(MasterData::ActionEffectTable[42].HasStatModifiers());
    EXPECT_EQ(MasterData::FindRow132(102).GetTraitMask(), 60);
    EXPECT_EQ(MasterData::FindRow132(158)._attribute.GetValue(), 7);
}

TEST(MasterRows, OnlyTheKindsThatCanCarryAnAddedEffectAllowOne) {
    // The enemy and party rows store the kind plus one.
    for (const int stored : {0, 5, 6, 11, 12, 14}) {
        EXPECT_FALSE(EnemySkillRow{._actionKind = stored}.AllowsAddedEffect()) << stored;
    }
    for (const int stored : {1, 34, 35, 41}) {
        EXPECT_TRUE(EnemySkillRow{._actionKind = stored}.AllowsAddedEffect()) << stored;
    }
    // A stored 0 is allowed for a party row but refused for an enemy row above, so the two kinds
    // of row do not share one rule.
    const std::map<int, bool> planAllows = {{0, true}, {1, true}, {13, true}, {40, true}, {48, false}, {51, false}};
    for (const auto& [stored, allows] : planAllows) {
        EXPECT_EQ(PartyActionRow{._actionKind = stored}.AllowsAddedEffect(), allows) << stored;
    }
}

TEST(MasterRows, EquipmentStandsInIdOrderAndAnIdWithoutARowReadsAsNothing) {
    // The ids jump from 223 to 246 between places 127 and 128, so id - 96 gives the place only up
    // to 223.
    EXPECT_EQ(MasterData::EquipmentTable[0]._id, 96);
    EXPECT_EQ(MasterData::EquipmentTable[127]._id, 223);
    EXPECT_EQ(MasterData::EquipmentTable[128]._id, 246);
    // These ids lie just outside the two runs or in the gap between them.
    for (const int id : {-1, 95, 224, 245, 250}) {
        const MasterRow132 row = MasterData::FindRow132(id);
        EXPECT_EQ(row._kind, 0) << id;
        EXPECT_FALSE(row._locked) << id;
        EXPECT_EQ(row._attribute.GetValue(), 0) << id;
        EXPECT_EQ(row.GetTraitMask(), 0) << id;
    }
    // The trait mask and the attribute of pieces that carry a trait, an attribute or both.
    const std::map<int, std::pair<int, int>> traitsAndAttribute = {
        {96, {0, 0}}, {98, {8, 0}}, {107, {8, 1}}, {159, {4, 7}}};
    for (const auto& [id, expected] : traitsAndAttribute) {
        const MasterRow132 row = MasterData::FindRow132(id);
        EXPECT_EQ(std::pair(row.GetTraitMask(), row._attribute.GetValue()), expected) << id;
    }
}

TEST(MasterRows, AccessorsFallBackOutsideTheirRange) {
    EXPECT_EQ(MasterData::LevelGainChances[0].GetGroupChance(10), 56);
    EXPECT_EQ(MasterData::LevelGainChances[1].GetGroupChance(16), 18);
    EXPECT_EQ(MasterData::EnemySpoils[2].Get(2), 120);
    EXPECT_EQ(MasterData::EnemySpoils[63].Get(-1), 88);
    EXPECT_EQ(MasterData::GrowthBonuses[5].Get(3), 8);
    // Outside its range this accessor answers -1, while a row without learnable ids answers
    // nullopt and the name and index lookups at the end throw.
    EXPECT_EQ(MasterData::GrowthBonuses[5].Get(15), -1);
    EXPECT_EQ(MasterData::FindRow72(15)->GetLearnableIds(), (std::vector{36, 14}));
    EXPECT_EQ(MasterData::FindRow72(8)->GetLearnableIds(), std::nullopt);
    EXPECT_EQ(BattleStaticTables::LookupActionForKey(0), 0);
    EXPECT_EQ(BattleStaticTables::GetEnemyActionIndex(263), 251);
    EXPECT_THROW(BattleStaticTables::GetEnemyActionIndex(258), std::out_of_range);
    EXPECT_THROW(BattleStaticTables::GetPresetName(4), std::out_of_range);
}

TEST(AllySkillRow, EachBasicAttackSuitsItsOwnWeapons) {
    // The place in the list is the skill number. The sets overlap, as kind 4 suits skills 1 and 5
    // and kind 18 suits skills 1 and 2, so a weapon kind does not lead to one single skill.
    const std::vector<std::set<int>> kindsBySkill = {{0, 9, 10, 11, 12, 13, 14, 15, 24, 25},
                                                     {1, 2, 4, 8, 18},
                                                     {16, 17, 18, 23},
                                                     {5},
                                                     {6, 7},
                                                     {3, 4},
                                                     {19, 20, 21},
                                                     {22}};
    for (int skill = 0; skill < std::ssize(kindsBySkill); ++skill) {
        // Going through the kinds 0 to 25 also proves the refusals, not only the matches.
        for (int kind = 0; kind <= 25; ++kind) {
            EXPECT_EQ(MasterData::AllySkills[skill].SuitsWeaponKind(kind), kindsBySkill[skill].contains(kind))
                << "skill " << skill << ", weapon kind " << kind;
        }
    }
}

TEST(AllySkillRow, ThePunchMayCarryAnAddedEffectAndACombinationRowMayNot) {
    EXPECT_TRUE(MasterData::AllySkills[0].AllowsAddedEffect());
    EXPECT_FALSE(MasterData::AllySkills[220].AllowsAddedEffect());
    EXPECT_FALSE(MasterData::AllySkills[230].AllowsAddedEffect());  // kind 22
}

TEST(ResistanceProfile, APositionLendsItsRatesAndTheReserveNone) {
    ResistanceProfile profile;
    profile.Load(9, 0);  // The archer's place.
    // Loading for the reserve changes nothing: the index stays 9 and is not 3. The failing load
    // after it leaves the profile alone as well.
    profile.Load(3, kReservePosition);
    EXPECT_THROW(profile.Load(32, 0), std::out_of_range);
    EXPECT_EQ(profile.GetTableIndex(), 9);
    EXPECT_EQ(profile._rates._targetWeight, 218);
    EXPECT_TRUE(profile.IsWeakTo(4));
    EXPECT_FALSE(profile.IsWeakTo(5));
    // Type 4 is the fourth flag, 0x10. The complement 0xEF is refused, so this place is weak to no
    // other attribute.
    EXPECT_TRUE(profile.IsWeakToAttributes(Attributes(0x10)));
    EXPECT_FALSE(profile.IsWeakToAttributes(Attributes(0xEF)));

    // Weakness begins strictly above 1.25. Only _rateB exceeds it, by the smallest step a float
    // allows, and the types 5 and 12 follow it while 4 and 13 do not.
    profile._rates = {._rateA = 1.25f, ._rateB = 1.2500001f, ._rateC = 1.25f};
    const std::map<int, bool> weakByType = {{-1, true}, {0, false}, {4, false}, {5, true}, {12, true}, {13, false}};
    for (const auto& [type, weak] : weakByType) {
        EXPECT_EQ(profile.IsWeakTo(type), weak) << type;
    }

    profile.Load(31, 1);  // An empty place.
    EXPECT_EQ(profile._rates._rateA, 0.0f);
    profile.ResetRates();
    EXPECT_EQ(profile._rates._targetWeight, 1000);
    EXPECT_TRUE(profile.IsFirstModeOfGroup());
}

TEST(PriorityValue, TheFirstItemOfTheHighestClassWinsUntilOverridden) {
    PriorityValue affinity;
    affinity.Reset();
    affinity.Apply(1, MasterRow132::kFeet);
    EXPECT_EQ(affinity.GetValue(), 1);
    // Coat, mail and clothes share the highest class here. A later item has to be of a higher
    // class to replace the value, so the coat's 2 survives the 3 and the 4, and the accessory's 0
    // does not clear it.
    affinity.Apply(2, MasterRow132::kCoat);
    affinity.Apply(3, MasterRow132::kMail);
    affinity.Apply(4, MasterRow132::kClothes);
    affinity.Apply(0, MasterRow132::kAccessory);
    EXPECT_EQ(affinity.GetValue(), 2);
    affinity.Apply(6, PriorityValue::kOverride);
    EXPECT_EQ(affinity.GetValue(), 6);
    // The override keeps the earlier value aside, so it can be taken back without applying the
    // items again.
    affinity.RestoreValue();
    EXPECT_EQ(affinity.GetValue(), 2);
}

TEST(AttributeFlags, TheHighestBitIsTheFirstFlag) {
    // Bit 0x100 lies above the byte and is dropped, 0x80 becomes flag 0 and 0x01 flag 7.
    EXPECT_EQ(Attributes(0x181)._flags, (std::array{true, false, false, false, false, false, false, true}));
    // The first four flags are the high nibble, so 0x10 is the last that counts and 0x0F holds
    // none of them.
    EXPECT_TRUE(Attributes(0x10).AnyOfFirstFour());
    EXPECT_FALSE(Attributes(0x0F).AnyOfFirstFour());
    EXPECT_TRUE(Attributes(0x81).Intersects(Attributes(0x01)));
    EXPECT_FALSE(Attributes(0xAA).Intersects(Attributes(0x55)));
}

}  // namespace
}  // namespace ember
