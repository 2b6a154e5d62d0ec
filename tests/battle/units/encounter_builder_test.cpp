#include "battle/units/encounter_builder.h"

#include <array>
#include <set>

#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"
#include "support/battle_test.h"

namespace ember::test {
namespace {

class EncounterTest : public BattleTest {
protected:
    static std::vector<EnemyEntry> BuildRandom(int area, int kind, int floor) {
        GameState::BattleSettingA = area;
        GameState::BattleSettingC = floor;
        GameState::BattleSettingD = kind;
        EncounterBuilder builder;
        builder.Init();
        builder.BuildRandom();
        return GameState::EnemyEntries;
    }

    static std::vector<int> BuildEvent(const BattleDefinition& record) {
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = record._id - BattleDefinition::kFirstId + 1;
        EncounterBuilder builder;
        builder.Init();
        builder.SetupFromRecord(record);
        builder.BuildEvent();
        std::vector<int> ids;
        for (const EnemyEntry& entry : GameState::EnemyEntries) {
            ids.push_back(entry.KindId);
        }
        return ids;
    }

    /// A battle of one kind of enemy and nothing drawn at random.
    static BattleDefinition Fixed(int code, int enemyId, int count) {
        BattleDefinition record = {._id = code, ._ladderRow = -1, ._encounterGroup = -1, ._enemyCount = count};
        record._enemies.fill(-1);
        record._enemies[0] = enemyId;
        record._slotPositions.fill(-1);
        return record;
    }
};

TEST_F(EncounterTest, EveryAreaGivesAGroupThatFitsItsLayout) {
    GameMain::Progress()._memberCount = 5;
    for (int rank : {0, 60, 158}) {
        GameMain::Progress()._battleRank = rank;
        GameMain::Progress()._areaRanks.fill(rank / 2);
        for (int area = -1; area <= kEncounterGroupCount; ++area) {
            for (int kind = -1; kind <= 16; ++kind) {
                const std::vector<EnemyEntry> group = BuildRandom(area, kind, 0);
                std::set<int> kinds;
                for (const EnemyEntry& entry : group) {
                    kinds.insert(entry.KindId);
                }
                ASSERT_GE(group.size(), 1U);
                ASSERT_LE(std::ssize(group), MasterData::EncounterFormations[GameState::FormationIndex][0].MaxCount);
                ASSERT_LE(kinds.size(), 3U);
            }
        }
    }
}

/// The pictures of the foes that the story meets, in screen pixels: 64 by 64 drawn at 2.25 by 1.95, but for the two
/// beacons' keepers and the light-tower's effigy. Each stands on the middle of its lowest row.
engine::Vec2 PictureOnScreen(int kind) {
    constexpr engine::Vec2 kScale{2.25F, 1.95F};
    switch (kind) {
        case 260:
        case 304:
            return engine::Vec2{96, 128} * kScale;
        case 307:
            return engine::Vec2{64, 34} * kScale;
        default:
            return engine::Vec2{64, 64} * kScale;
    }
}

TEST_F(EncounterTest, TheFoesOfEveryStoryBattleStandApart) {
    // A foe's drawing is narrower than its 64-pixel picture, so bands that read clearly, as the road's do, share up
    // to a quarter of their pictures; more, and they read as one heap, with the arrow over one pointing at another.
    constexpr float kMostSharedPart = 0.3F;
    constexpr std::array kStoryKinds{0, 1, 16, 17, 32, 80, 96, 144, 160, 176, 260, 300, 301, 302, 303, 304, 307};
    int pairs = 0;
    for (int battle = 1; battle <= std::ssize(MasterData::BattleDefinitionTable); ++battle) {
        const BattleDefinition& record = MasterData::BattleDefinitionTable[battle - 1];
        if (record._id != BattleDefinition::kFirstId + battle - 1) {
            continue;
        }
        BuildEvent(record);
        const std::vector<EnemyEntry> foes = GameState::EnemyEntries;
        for (int first = 0; first < std::ssize(foes); ++first) {
            for (int second = first + 1; second < std::ssize(foes); ++second) {
                const int a = foes[first].KindId;
                const int b = foes[second].KindId;
                if (std::ranges::count(kStoryKinds, a) == 0 || std::ranges::count(kStoryKinds, b) == 0) {
                    continue;
                }
                ++pairs;
                const engine::Vec2 footA = BattleHelpers::GetPositionForMember(first);
                const engine::Vec2 footB = BattleHelpers::GetPositionForMember(second);
                const engine::Vec2 sizeA = PictureOnScreen(a);
                const engine::Vec2 sizeB = PictureOnScreen(b);
                const float wide = std::min(footA.x + sizeA.x / 2, footB.x + sizeB.x / 2) -
                                   std::max(footA.x - sizeA.x / 2, footB.x - sizeB.x / 2);
                const float high = std::min(footA.y, footB.y) - std::max(footA.y - sizeA.y, footB.y - sizeB.y);
                const float shared = std::max(wide, 0.0F) * std::max(high, 0.0F);
                const float smaller = std::min(sizeA.x * sizeA.y, sizeB.x * sizeB.y);
                EXPECT_LE(shared / smaller, kMostSharedPart)
                    << "battle " << battle << ": foes " << first << " (" << a << ") and " << second << " (" << b << ")";
            }
        }
    }
    EXPECT_GT(pairs, 0);
}

TEST_F(EncounterTest, AFloorAboveTheCappedLaddersStillEnds) {
    const int highestFollower = MasterData::FindLadderEnemy(6, 183);
    bool followed = false;
    for (int i = 0; i < 200; ++i) {
        const std::vector<EnemyEntry> group = BuildRandom(i % kEncounterGroupCount, 6, 15);
        for (const EnemyEntry& entry : group) {
            followed = followed || entry.KindId != group[0].KindId;
            EXPECT_TRUE(entry.KindId == group[0].KindId || entry.KindId == highestFollower);
        }
    }
    EXPECT_TRUE(followed);
}

TEST_F(EncounterTest, TheSameSeedGivesTheSameGroups) {
    const auto run = [] {
        GameUtil::Seed(7);
        std::vector<std::vector<EnemyEntry>> groups;
        for (int i = 0; i < 20; ++i) {
            groups.push_back(BuildRandom(0, 0, 1));
        }
        return groups;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(EncounterTest, EveryNumberedBattleCanBeBuiltAndSetUp) {
    for (const BattleDefinition& record : MasterData::BattleDefinitionTable) {
        SCOPED_TRACE(record._id);
        EXPECT_LE(BuildEvent(record).size(), 5U);
        SetUpEncounter();
    }
    EXPECT_EQ(BuildEvent(MasterData::BattleDefinitionTable[3]), std::vector(5, 96));
}

TEST_F(EncounterTest, NumberedBattlesFillUpAndTakeTheirRosters) {
    EXPECT_EQ(BuildEvent(Fixed(6400, 3, 3)), (std::vector{3, 3, 3}));
    EXPECT_EQ(GameState::FormationIndex, 5);
    EXPECT_EQ(BuildEvent(Fixed(6400, 3, 6)).size(), 5U);
    EXPECT_EQ(BuildEvent(Fixed(6400, -1, 3)).size(), 0U);
    // A count of none, or one below the number listed, adds nobody and takes nobody away; the sixth enemy stays out.
    EXPECT_EQ(BuildEvent(Fixed(6400, 3, -1)), (std::vector{3}));
    BattleDefinition four = Fixed(6400, 3, 3);
    four._enemies = {3, 4, 5, 6, -1, 7};
    EXPECT_EQ(BuildEvent(four), (std::vector{3, 4, 5, 6}));
    EXPECT_EQ(BuildEvent(Fixed(6499, 3, 5)), (std::vector{160, 160, 161, 161}));
    EXPECT_EQ(GameState::FormationIndex, 2);
    EXPECT_EQ(BuildEvent(Fixed(6577, 3, 2)), (std::vector{91, 91}));
    EXPECT_EQ(BuildEvent(Fixed(6654, 3, 2)), (std::vector{3, 3}));

    BuildEvent(Fixed(6503, 3, 0));
    EXPECT_EQ(GameState::EnemyEntries, (std::vector<EnemyEntry>{{168, 6, 13}, {168, 14, 22}}));
}

TEST_F(EncounterTest, AGroupWithoutAFormationAddsItsCellsEnemyToTheListedOnes) {
    // Listed enemies, an encounter group and no formation of its own: the group's cell gives the formation and its
    // enemy joins after the listed ones, and the free places are counted from all of them.
    BattleDefinition record = Fixed(6400, 3, -1);
    record._enemies[1] = 4;
    record._encounterGroup = 1;
    const std::vector<int> ids = BuildEvent(record);
    ASSERT_GE(ids.size(), 3U);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], 4);
    const EncounterCell& cell = MasterData::EncounterTable[0][GameState::EncounterBand];
    EXPECT_EQ(ids[2], cell.EnemyNumber);
    EXPECT_EQ(GameState::FormationIndex, cell.FormationNumber);
    EXPECT_LE(std::ssize(ids), MasterData::EncounterFormations[cell.FormationNumber][0].MaxCount);
}

}  // namespace
}  // namespace ember::test
