// What the game relies on in its own tables, beyond the references that the content builder checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr int kStoredComboKind = 17;
constexpr int kRepeatKind = 26;
constexpr int kNoKind = 255;

TEST(ShippedTables, CellsReachTheirOwnMembers) {
    const EnemyData& enemy = MasterData::EnemyTable[59];
    EXPECT_EQ(enemy._hp, 13551);
    EXPECT_EQ(enemy._stats, (std::array{25, 23, 17, 25, 18, 22, 13}));
    EXPECT_EQ(enemy._guardItem, 82);
    EXPECT_EQ(enemy._rewardSet, 23);

    const BattleDefinition& battle = MasterData::BattleDefinitionTable[44];
    EXPECT_EQ(battle._leaderHpFactor, 3);
    EXPECT_EQ(battle._enemies, (std::array{284, 283, 283, -1, -1, -1}));
    EXPECT_EQ(battle._reinforcementChance, 30);
    EXPECT_EQ(battle._battleEvent, 1);

    EXPECT_EQ(MasterData::EncounterTable[10][8].EnemyNumber, 168);
    EXPECT_EQ(MasterData::EncounterFormations[7][1].Row, 26);
    EXPECT_EQ(MasterData::EncounterFormations[7][2].SlotHeight, 16);
    EXPECT_EQ(MasterData::BattleEventTable[8]._options[2]._positionFlags, (std::array{1, 1, 1, 0, 0}));
    EXPECT_EQ(MasterData::EnemySkills[112]._targetScope, TargetScope::NoSingleTarget);
    EXPECT_EQ(MasterData::PartyActions[0]._chanceRate, 15.625);
    EXPECT_EQ(MasterData::LevelValueTable[50][6], 40);
    EXPECT_EQ(MasterData::ItemCatalog[30]._price, 85);
    EXPECT_EQ(MasterData::EnemyNamesSecondary[260], "Gloam Warden");
    EXPECT_EQ(std::ranges::find(MasterData::EnemyNamesPrimary, MasterData::EnemyNamesPrimary[107]),
              MasterData::EnemyNamesPrimary.begin() + 92);
}

TEST(ShippedTables, LaddersRiseAndBattlesAreNumberedInOrder) {
    for (const auto& ladder : MasterData::EnemyLadders) {
        EXPECT_EQ(std::ranges::adjacent_find(ladder, std::greater_equal{}, &EnemyLadderStep::Threshold), ladder.end());
    }
    for (int i = 0; i < kBattleDefinitionCount; ++i) {
        EXPECT_EQ(MasterData::BattleDefinitionTable[i]._id, BattleDefinition::kFirstId + i);
    }
}

TEST(ShippedTables, EveryFormationThatThePartyCanTakeHasAPlaceForEachMember) {
    for (int formation = 0; formation < kFormationCount; ++formation) {
        const int members = BattleHelpers::GetMemberCountForMode(formation);
        if (members == 0 || formation == 11 || formation == 14) {
            continue;
        }
        int weight = 0;
        for (int position = 0; position < members; ++position) {
            weight += MasterData::FormationTable[formation]._positions[position]._targetWeight;
            EXPECT_LT(MasterData::GetGridCell(formation, position).x, 960) << formation;
        }
        EXPECT_EQ(weight, ElementRates::kTotalWeight) << formation;
    }
}

TEST(ShippedTables, EnemySkillsAgreeWithTheCombosAndWithWhatTheyTeach) {
    for (int id = 0; id < kEnemySkillCount; ++id) {
        const EnemySkillRow& skill = MasterData::EnemySkills[id];
        EXPECT_EQ(skill._actionKind == kStoredComboKind, MasterData::FindRow18(id) != nullptr) << id;
        EXPECT_EQ(skill._levelValueKind, skill._category == 0 ? 0 : skill._category + 3) << id;
        if (const ObservedSkillRow* lesson = MasterData::FindRow45(id)) {
            EXPECT_EQ(skill._learnableSkill, lesson->_learnedAction + 1) << id;
        }
    }
    for (const ValueRow& set : MasterData::ValueRows) {
        for (const int id : set._slots) {
            EXPECT_NE(MasterData::EnemySkills[id]._actionKind, 0) << "set " << set._id;
        }
    }
}

TEST(ShippedTables, EverySkillThatCanBeLearnedCanBeUsed) {
    for (const ActionLearningRow& row : MasterData::ActionLearningTable) {
        for (const LearnCandidate& candidate : row._candidates) {
            if (candidate._actionId < 0) {
                break;
            }
            const AllySkillRow& skill = MasterData::AllySkills[candidate._actionId];
            EXPECT_NE(skill._actionKind, kNoKind) << candidate._actionId;
            EXPECT_EQ(skill._skillType, MasterData::AllySkills[row._id]._skillType) << candidate._actionId;
            if (skill._actionKind == kRepeatKind) {
                EXPECT_LE(MasterData::AllySkills[skill._power]._actionKind, 2) << candidate._actionId;
            }
        }
    }
}

TEST(ShippedTables, TheRowsThatTheRulesSingleOutHoldTheirOwnValues) {
    // The challenge: the long night alone, its first place moved, on a background of its own.
    const BattleDefinition& challenge = MasterData::BattleDefinitionTable[254];
    EXPECT_EQ(challenge._id, 6654);
    EXPECT_EQ(challenge._enemies, (std::array{310, -1, -1, -1, -1, -1}));
    EXPECT_EQ(challenge._enemyCount, -1);
    EXPECT_EQ(challenge._formation, -1);
    EXPECT_TRUE(challenge._flags[11]);
    EXPECT_EQ(std::ranges::count(challenge._flags, true), 1);
    EXPECT_EQ(challenge._slotPositions, (std::array{20, 8, -1, -1, -1, -1}));
    EXPECT_EQ(challenge._battleMap, 316);
    // The bulwark and the archers' nest bring the party actions 17 and 20.
    EXPECT_EQ(MasterData::FormationTable[8]._actionEntry, 18);
    EXPECT_EQ(MasterData::FormationTable[9]._actionEntry, 21);
    // The road bandit's spoils: what its hands hold and now and then a soot coat, but no points.
    const SpoilsRow& bandit = MasterData::EnemySpoils[MasterData::EnemyTable[0]._rewardSet];
    EXPECT_EQ((std::array{bandit.Drop0, bandit.Drop1, bandit.Drop2, bandit.Drop3, bandit.RewardBase}),
              (std::array{0, -1, 120, -2, 0}));
}

TEST(ShippedTables, EveryValueLiesInTheRangeOfItsField) {
    for (int id = 0; id < kAllySkillCount; ++id) {
        EXPECT_GE(MasterData::AllySkills[id]._powerScale, 0) << id;
        EXPECT_LE(MasterData::AllySkills[id]._powerScale, 5) << id;
    }
    for (int id = 0; id < kEnemySkillCount; ++id) {
        const bool wholeSide = id == 184 || id == 227;
        EXPECT_EQ(MasterData::EnemySkills[id]._area == ActionArea::WholeSide, wholeSide) << id;
    }
    for (int number = 0; number < kEnemyCount; ++number) {
        const int second = MasterData::EnemyTable[number]._equipment1;
        EXPECT_TRUE(second == -1 || (second >= 96 && second <= 211)) << number << " wears " << second;
    }
}

TEST(ShippedTables, TheFirstChapterMeetsOnlyTheEnemiesThatWereDrawnForIt) {
    // A rank of 0, the lowest band but one, and three members.
    constexpr int kHighestLevel = 19;
    std::set<int> met;
    for (const int group : {0, 1}) {
        for (int level = 0; level <= kHighestLevel; ++level) {
            met.insert(MasterData::EncounterTable[group][level / 16].EnemyNumber);
            met.insert(MasterData::FindLadderEnemy(group, level));
        }
    }
    EXPECT_EQ(met, (std::set{0, 1, 16, 17, 32, 80, 96, 144, 160, 176}));
}

}  // namespace
}  // namespace ember
