// What the game relies on in its own tables, beyond the references that the content builder checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

// An enemy skill has this kind exactly when FindRow18 has a row of steps for its id.
constexpr int kStoredComboKind = 17;
// A skill of this kind holds in _power the number of another ally skill and not a strength.
constexpr int kRepeatKind = 26;
// Stands in the filler rows 250 to 255 of the ally skills, which nobody may learn.
constexpr int kNoKind = 255;

// Samples single cells from many tables. A column that was added, dropped or swapped would move
// values into the wrong member, and one of these would then no longer match.
TEST(ShippedTables, CellsReachTheirOwnMembers) {
    const EnemyData& enemy = MasterData::EnemyTable[59];
    EXPECT_EQ(enemy._hp, 13551);
    EXPECT_EQ(enemy._stats, (std::array{25, 23, 17, 25, 18, 22, 13}));
    EXPECT_EQ(enemy._guardItem, 82);
    EXPECT_EQ(enemy._rewardSet, 23);

    const BattleDefinition& battle = MasterData::BattleDefinitionTable[44];
    EXPECT_EQ(battle._leaderHpFactor, 3);
    // There are six places, and -1 marks those without an enemy.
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
    // Names are not unique: the search for name 107 stops at the equal name at 92, so a name
    // cannot be turned back into an enemy number.
    EXPECT_EQ(std::ranges::find(MasterData::EnemyNamesPrimary, MasterData::EnemyNamesPrimary[107]),
              MasterData::EnemyNamesPrimary.begin() + 92);
}

TEST(ShippedTables, LaddersRiseAndBattlesAreNumberedInOrder) {
    for (const auto& ladder : MasterData::EnemyLadders) {
        // adjacent_find looks for a step whose threshold is not below the next one. Reaching the
        // end means that the thresholds rise strictly, equal neighbours included as a failure.
        EXPECT_EQ(std::ranges::adjacent_find(ladder, std::greater_equal{}, &EnemyLadderStep::Threshold), ladder.end());
    }
    for (int i = 0; i < kBattleDefinitionCount; ++i) {
        // The id follows from the place: place 254 holds 6654, so the first id is 6400. A row
        // inserted in the middle would break this for the rows after it.
        EXPECT_EQ(MasterData::BattleDefinitionTable[i]._id, BattleDefinition::kFirstId + i);
    }
}

TEST(ShippedTables, EveryFormationThatThePartyCanTakeHasAPlaceForEachMember) {
    for (int formation = 0; formation < kFormationCount; ++formation) {
        const int members = BattleHelpers::GetMemberCountForMode(formation);
        // Modes without members are passed over, and so are 11 and 14, which need not meet the
        // conditions below. Formation 14, for instance, has a cell at x 4727.
        if (members == 0 || formation == 11 || formation == 14) {
            continue;
        }
        int weight = 0;
        for (int position = 0; position < members; ++position) {
            // The weights of the occupied places must add up to the full total; a formation with a
            // place too many or too few would miss it.
            weight += MasterData::FormationTable[formation]._positions[position]._targetWeight;
            EXPECT_LT(MasterData::GetGridCell(formation, position).x, 960) << formation;
        }
        EXPECT_EQ(weight, ElementRates::kTotalWeight) << formation;
    }
}

TEST(ShippedTables, EnemySkillsAgreeWithTheCombosAndWithWhatTheyTeach) {
    for (int id = 0; id < kEnemySkillCount; ++id) {
        const EnemySkillRow& skill = MasterData::EnemySkills[id];
        // Checked in both directions: a combo skill without steps fails, and so do steps that
        // belong to a skill of another kind.
        EXPECT_EQ(skill._actionKind == kStoredComboKind, MasterData::FindRow18(id) != nullptr) << id;
        // Category 0 has value kind 0, and any other category is moved up by three, so category 2
        // needs value kind 5.
        EXPECT_EQ(skill._levelValueKind, skill._category == 0 ? 0 : skill._category + 3) << id;
        if (const ObservedSkillRow* lesson = MasterData::FindRow45(id)) {
            // The skill row stores the learned action plus one: skill 186 teaches action 231 and
            // so has to hold 232.
            EXPECT_EQ(skill._learnableSkill, lesson->_learnedAction + 1) << id;
        }
    }
    for (const ValueRow& set : MasterData::ValueRows) {
        // The slots are not filtered, so a 0 in a slot is looked up as skill 0, which needs a kind
        // of its own.
        for (const int id : set._slots) {
            EXPECT_NE(MasterData::EnemySkills[id]._actionKind, 0) << "set " << set._id;
        }
    }
}

TEST(ShippedTables, EverySkillThatCanBeLearnedCanBeUsed) {
    for (const ActionLearningRow& row : MasterData::ActionLearningTable) {
        for (const LearnCandidate& candidate : row._candidates) {
            // The first negative id ends the list. Looking further would use it as an index into
            // the skill table.
            if (candidate._actionId < 0) {
                break;
            }
            const AllySkillRow& skill = MasterData::AllySkills[candidate._actionId];
            EXPECT_NE(skill._actionKind, kNoKind) << candidate._actionId;
            // The row's id is itself an ally skill, and what is learned from it has to be of the
            // same type.
            EXPECT_EQ(skill._skillType, MasterData::AllySkills[row._id]._skillType) << candidate._actionId;
            if (skill._actionKind == kRepeatKind) {
                // The repeated skill must be of kind 2 or lower, which also rules out a repeat
                // that points at another repeat.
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
    // Together with the check of flag 11 this proves that no other flag is set.
    EXPECT_EQ(std::ranges::count(challenge._flags, true), 1);
    EXPECT_EQ(challenge._slotPositions, (std::array{20, 8, -1, -1, -1, -1}));
    EXPECT_EQ(challenge._battleMap, 316);
    // The bulwark and the archers' nest bring the party actions 17 and 20.
    EXPECT_EQ(MasterData::FormationTable[8]._actionEntry, 18);
    // The entry holds the action plus one, so 18 means action 17 and 21 means action 20.
    EXPECT_EQ(MasterData::FormationTable[9]._actionEntry, 21);
    // The road bandit's spoils: what its hands hold and now and then a soot coat, but no points.
    const SpoilsRow& bandit = MasterData::EnemySpoils[MasterData::EnemyTable[0]._rewardSet];
    EXPECT_EQ((std::array{bandit.Drop0, bandit.Drop1, bandit.Drop2, bandit.Drop3, bandit.RewardBase}),
              (std::array{0, -1, 120, -2, 0}));
}

TEST(ShippedTables, ASkillComesEasilyOnlyToTheLearnersThatItsRowNames) {
    // Learner numbers run from 1; a row holds them from 0.
    const auto learners = [](int skill) {
        std::vector<int> numbers;
        for (int learner = 1; learner <= 16; ++learner) {
            if (MasterData::SkillAptitudeTable[skill]._aptitude[learner - 1]) {
                numbers.push_back(learner);
            }
        }
        return numbers;
    };
    // Three extremes come first: skill 13 suits all 16 learners, and the first and last skills
    // suit none.
    EXPECT_EQ(std::ssize(learners(13)), 16);
    EXPECT_TRUE(learners(0).empty());
    EXPECT_TRUE(learners(255).empty());
    EXPECT_EQ(learners(71), (std::vector{5}));
    // In the row itself these are the places 5 and 11.
    EXPECT_EQ(learners(100), (std::vector{6, 12}));
    EXPECT_EQ(learners(18), (std::vector{2, 3, 6, 7, 10, 11, 12}));
}

/// An enemy's 33 values in the order of the table's columns, its seven stats spread out.
std::vector<int> EnemyValues(const EnemyData& e) {
    // The order has to stay in step with the expected rows of the test below, since a difference
    // is reported only as two lists of numbers. Eight values come before the stats, seven are the
    // stats, and eighteen follow.
    std::vector<int> values = {e._orderInGroup, e._categoryBit1, e._categoryBit2, e._attribute,
                               e._traitBit1,    e._traitBit2,    e._traitPreset,  e._hp};
    values.insert(values.end(), e._stats.begin(), e._stats.end());
    values.insert(values.end(), {e._levelA, e._levelB, e._defence, e._level, e._targetChance, e._actionListA,
                                 e._actionListB, e._listRule, e._actionLevel, e._actsTwice, e._weapon0, e._stealable0,
                                 e._weapon1, e._stealable1, e._guardItem, e._equipment0, e._equipment1, e._rewardSet});
    return values;
}

TEST(ShippedTables, TheRowsGivenInFullHoldTheirValues) {
    // A row reads like EnemyValues: for enemy 59 the eighth number, 13551, is its hit points, the
    // next seven are its stats, and the final 82, 162, 202, 23 are the guard item, two pieces of
    // equipment and the reward set.
    const std::map<int, std::vector<int>> enemies = {
        {0, {0, 3, 17, 7, 0,   0, 0, 85, 20, 16, 17, 14, 10, 8,   10,  6, 2,
             4, 5, 3,  1, 131, 1, 2, 0,  8,  1,  9,  1,  -1, 121, 171, 2}},
        {12, {12, 17, 0, 0,   0,   0, 1, 66666, 28, 24, 20, 48, 31, 40,  12,  25, 32,
              36, 36, 3, 160, 163, 2, 5, 1,     10, 0,  10, 0,  -1, 121, 138, 34}},
        {59, {11, 13, 0, 7,  5,   0, 0, 13551, 25, 23, 17, 25, 18, 22,  13,  25, 23,
              31, 31, 2, 33, 140, 1, 4, 0,     10, 0,  10, 0,  82, 162, 202, 23}},
        {281, {99, 0,  0, 0,   3,   0, 0, 8000, 20, 20, 20, 25, 20, 20,  20, 10, 6,
               20, 15, 2, 246, 247, 9, 7, 0,    9,  0,  9,  0,  -1, 138, 96, 0}},
        {287, {-1, 1, 4, 0, 0, 0, 0, 45, 15, 15, 15, 10, 10, 10,  10, 3, 3,
               3,  3, 2, 0, 0, 0, 0, 0,  8,  0,  8,  0,  -1, 138, 96, 0}},
        {319, {99, 0,  0, 7,   0,   0, 7, 10000, 27, 25, 22, 50, 25, 35,  30,  36, 32,
               10, 41, 3, 234, 235, 2, 5, 1,     18, 0,  18, 0,  -1, 138, 141, 0}},
    };
    for (const auto& [number, values] : enemies) {
        EXPECT_EQ(EnemyValues(MasterData::EnemyTable[number]), values) << "enemy " << number;
    }

    // Accuracy, power, power scale, stat scale, parameter, scope, area, kind, field effect, category, value kind,
    // and the two costs.
    const auto skillValues = [](int id) {
        const AllySkillRow& s = MasterData::AllySkills[id];
        // The element type is deduced from the list, so the two enum values need a cast to int
        // like the rest.
        return std::vector{s._accuracy,
                           s._power,
                           s._powerScale,
                           s._statScale,
                           s._parameter,
                           static_cast<int>(s._targetScope),
                           static_cast<int>(s._area),
                           s._actionKind,
                           s._fieldEffect,
                           s._category,
                           s._levelValueKind,
                           s._costA,
                           s._costB};
    };
    EXPECT_EQ(skillValues(0), (std::vector{110, 0, 1, 3, 0, 2, 0, 3, 0, 5, 8, 0, -1}));
    // The two skills shown here use different costs: skill 0 has 0 and -1, skill 170 has -1 and 1.
    EXPECT_EQ(skillValues(170), (std::vector{255, 15, 0, 3, 6, 2, 0, 13, 1, 6, 9, -1, 1}));
    // Filler rows have to be recognisable and harmless to read: no type, no flag set and a cost of
    // 0. Their kind is 0 in the low block and 255 from 250 on.
    for (const int filler : {216, 217, 218, 250, 251, 252, 253, 254, 255}) {
        const AllySkillRow& s = MasterData::AllySkills[filler];
        EXPECT_EQ(s._skillType, -1) << filler;
        EXPECT_EQ((std::vector{s._accuracy, s._power, s._powerScale, s._statScale, s._actionKind, s._costA, s._costB}),
                  (std::vector{255, 255, 0, 255, filler < 250 ? 0 : 255, 0, -1}))
            << filler;
        EXPECT_FALSE(s._attributeFlags.Any() || s._autoTarget || s._userStateFlag || s._roundStartCommit ||
                     s._spareFlag || s._stepFlagA || s._stepFlagB || s._stepFlagC || s._procScaleHigh ||
                     s._procScaleLow || s._resolverFlag || std::ranges::count(s._optionFlags, true) > 0)
            << filler;
    }
}

TEST(ShippedTables, TheBattlesThatTheFlowReadsFieldByFieldHoldTheirValues) {
    // Battles are numbered from 1 here, so battle(45) is place 44 of the table.
    const auto battle = [](int number) -> const BattleDefinition& {
        return MasterData::BattleDefinitionTable[number - 1];
    };
    struct Reinforced {
        int battle;
        std::array<int, 5> candidates;
        int count, chance;
    };
    // The five candidates may repeat, which makes an enemy more frequent among them. Battle 120
    // lists candidates too but holds -1 for both count and chance.
    for (const Reinforced& r :
         {Reinforced{18, {231, 231, 227, 227, 233}, 2, 50}, Reinforced{243, {231, 231, 227, 227, 233}, 2, 50},
          Reinforced{45, {284, 284, 284, 284, 284}, 2, 30}, Reinforced{75, {116, 116, 5, 214, 39}, 1, 100},
          Reinforced{82, {238, 238, 238, 238, 238}, 2, 70}, Reinforced{85, {80, 80, 80, 80, 80}, 2, 50},
          Reinforced{120, {295, 296, 297, 298, 299}, -1, -1}}) {
        EXPECT_EQ(battle(r.battle)._reinforcements, r.candidates) << r.battle;
        EXPECT_EQ(battle(r.battle)._reinforcementCount, r.count) << r.battle;
        EXPECT_EQ(battle(r.battle)._reinforcementChance, r.chance) << r.battle;
    }
    // These maps name only the battles that differ from the usual value. The loop at the end goes
    // through the whole table, so a battle that is missing here must hold -1.
    const std::map<int, int> events = {{19, 3}, {33, 9}, {34, 8}, {35, 8}, {36, 8},
                                       {45, 1}, {56, 4}, {64, 7}, {80, 5}, {86, 6}};
    const std::map<int, int> ruleRounds = {{110, 2}, {111, 2}, {130, 2}, {113, 3}, {114, 2}, {115, 1}, {142, 4}};
    const std::map<int, int> statBases = {{143, 15}, {144, 18}, {145, 21}};
    // Written the other way round, from the battle map to the battles fought on it, because
    // several battles may share one.
    const std::map<int, std::vector<int>> maps = {{2, {37}},
                                                  {3, {8}},
                                                  {11, {48}},
                                                  {12, {20, 22, 23, 24, 25}},
                                                  {13, {21, 242}},
                                                  {35, {123}},
                                                  {43, {124, 244, 245}},
                                                  {44, {28}},
                                                  {102, {15, 47}},
                                                  {147, {29, 30}},
                                                  {169, {18, 243}},
                                                  {252, {241}},
                                                  {316, {255}},
                                                  {319, {93}},
                                                  {323, {94}},
                                                  {326, {96}},
                                                  {329, {95}}};
    // Turns the list above into a lookup by battle number, the form that the final loop needs.
    std::map<int, int> mapOf;
    for (const auto& [key, numbers] : maps) {
        for (const int number : numbers) {
            mapOf[number] = key;
        }
    }
    // In this loop 37 is the battle map, whereas in the list above 37 is a battle, fought on map
    // 2.
    for (int number = 225; number <= 239; ++number) {
        mapOf[number] = 37;
    }
    // Answers -1 for a number that is not listed, which is also what the table stores for an
    // unused field.
    const auto valueOr = [](const std::map<int, int>& values, int number) {
        const auto found = values.find(number);
        return found == values.end() ? -1 : found->second;
    };
    std::map<int, int> leaderFactors;
    for (const int number :
         {4,  5,  16, 18, 19, 33,  37,  41,  42,  43,  44,  49,  50,  51,  52,  53,  56,  59,  67, 68,
          73, 74, 75, 84, 87, 116, 117, 118, 119, 129, 133, 135, 136, 138, 139, 140, 142, 145, 243}) {
        leaderFactors[number] = 2;
    }
    for (const int number : {6, 7, 8, 45, 54, 55, 85}) {
        leaderFactors[number] = 3;
    }
    // Battles 56 and 59 carry 4 and are left out of the list below, which would otherwise lower
    // them to 2.
    std::map<int, int> followerFactors = {{56, 4}, {59, 4}};
    for (const int number : {19, 41, 42, 43, 44, 45, 85, 129, 139, 140, 243}) {
        followerFactors[number] = 2;
    }
    for (int number = 1; number <= kBattleDefinitionCount; ++number) {
        // An unlisted battle gives -1, and max turns that into the neutral factor 1. Battle 56 is
        // expected to have 2 for the leader and 4 for the followers.
        EXPECT_EQ(battle(number)._leaderHpFactor, std::max(valueOr(leaderFactors, number), 1)) << number;
        EXPECT_EQ(battle(number)._followerHpFactor, std::max(valueOr(followerFactors, number), 1)) << number;
        EXPECT_EQ(battle(number)._battleEvent, valueOr(events, number)) << number;
        EXPECT_EQ(battle(number)._ruleRound, valueOr(ruleRounds, number)) << number;
        EXPECT_EQ(battle(number)._enemyStatBase, valueOr(statBases, number)) << number;
        EXPECT_EQ(battle(number)._battleMap, valueOr(mapOf, number)) << number;
    }
}

TEST(ShippedTables, EveryValueLiesInTheRangeOfItsField) {
    for (int id = 0; id < kAllySkillCount; ++id) {
        EXPECT_GE(MasterData::AllySkills[id]._powerScale, 0) << id;
        EXPECT_LE(MasterData::AllySkills[id]._powerScale, 5) << id;
    }
    for (int id = 0; id < kEnemySkillCount; ++id) {
        // Comparing the two conditions also fails when a further skill gains this area, not only
        // when 184 or 227 loses it.
        const bool wholeSide = id == 184 || id == 227;
        EXPECT_EQ(MasterData::EnemySkills[id]._area == ActionArea::WholeSide, wholeSide) << id;
    }
    for (int number = 0; number < kEnemyCount; ++number) {
        const int second = MasterData::EnemyTable[number]._equipment1;
        // -1 means no second piece. The lower bound 96 is the first id in the equipment table.
        EXPECT_TRUE(second == -1 || (second >= 96 && second <= 211)) << number << " wears " << second;
    }
}

TEST(ShippedTables, TheFirstChapterMeetsOnlyTheEnemiesThatWereDrawnForIt) {
    // A rank of 0, the lowest band but one, and three members.
    constexpr int kHighestLevel = 19;
    std::set<int> met;
    // Only the first two groups belong to this chapter. Both ways of meeting an enemy are
    // gathered, the encounter table and the ladder.
    for (const int group : {0, 1}) {
        for (int level = 0; level <= kHighestLevel; ++level) {
            // Sixteen levels share a column, so levels 0 to 15 read column 0 and 16 to 19 read
            // column 1.
            met.insert(MasterData::EncounterTable[group][level / 16].EnemyNumber);
            met.insert(MasterData::FindLadderEnemy(group, level));
        }
    }
    // The sets must be equal, so a new enemy fails the test and so does one that can no longer
    // appear. Group 0, for example, adds 144 at roll 0 and 16 at roll 6.
    EXPECT_EQ(met, (std::set{0, 1, 16, 17, 32, 80, 96, 144, 160, 176}));
}

}  // namespace
}  // namespace ember
