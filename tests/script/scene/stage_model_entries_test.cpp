// How the enemies come onto the stage: three plain slides side by side, and where each of the builders leaves its foe.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "field/models/map_model.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The road's two foes and a third, a second road bandit.
class ThreeEnemyStageTest : public StageTest {
protected:
    static constexpr int kEnemies = 3;

    ThreeEnemyStageTest() {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[2];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
        GameMain::Preset().EnemyParty.GetMember(2).SetupFromEnemy(0);
        Enter();
    }

    engine::Vec2 Place(int index) const {
        return _player->Stage()._slotPositions[static_cast<std::size_t>(10 + index)];
    }
    bool Moving(int index) const { return _player->Stage()._modelTweens[static_cast<std::size_t>(index)].IsPlaying(); }

    /// Where foe 0 stands on each of the first frames of its entry; it is put back home after.
    std::vector<engine::Vec2> EntryPath(engine::Vec2 home) {
        std::vector<engine::Vec2> path;
        for (int frame = 0; frame < 40; ++frame) {
            StageFrame();
            path.push_back(Place(0));
        }
        Stage()._slotPositions[10] = home;
        Stage().Model(10)->SetScale(MapModel::kScaleX, MapModel::kScaleY);
        Stage().Model(10)->SetUserValue(0);
        return path;
    }
};

TEST_F(ThreeEnemyStageTest, ThreePlainEntriesWaitTenTwelveAndFourteenFramesAndSlideFourHundredAndEightyInSixteen) {
    std::array<engine::Vec2, kEnemies> homes{};
    for (int index = 0; index < kEnemies; ++index) {
        ASSERT_NE(Stage().Model(10 + index), nullptr) << index;
        homes[static_cast<std::size_t>(index)] = Place(index);
    }
    for (int index = 0; index < kEnemies; ++index) {
        Stage().RunEntryBuilder(0, index);
    }
    // The update on which each foe first left its start, and the one on which it stood at home.
    std::array<int, kEnemies> left{-1, -1, -1};
    std::array<int, kEnemies> arrived{-1, -1, -1};
    for (int frame = 1; frame <= 60; ++frame) {
        StageFrame();
        for (int index = 0; index < kEnemies; ++index) {
            const auto i = static_cast<std::size_t>(index);
            const engine::Vec2 place = Place(index);
            if (left[i] < 0 && place != homes[i] - engine::Vec2(480, 0)) {
                left[i] = frame;
                EXPECT_EQ(place.y, homes[i].y) << index << ": the slide keeps to its line";
                EXPECT_GT(place.x, homes[i].x - 480) << index;
            }
            if (arrived[i] < 0 && place == homes[i]) {
                arrived[i] = frame;
            }
        }
    }
    for (int index = 0; index < kEnemies; ++index) {
        const auto i = static_cast<std::size_t>(index);
        const int wait = 10 + 2 * index;
        // A step of n frames shows its start on its first update and reaches its end on update n + 1: the wait ends
        // on update wait + 1, the slide shows its start once more, moves on the next, and is home 17 updates after
        // the wait's end.
        EXPECT_EQ(left[i], wait + 3) << index;
        EXPECT_EQ(arrived[i], wait + 1 + 17) << index;
        EXPECT_FALSE(Moving(index)) << index;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ThreeEnemyStageTest, EveryBuilderEndsAtHomeButTheCrossingsWhichStopAScreenToTheRight) {
    const engine::Vec2 home = Place(0);
    for (const bool escort : {false, true}) {
        GameState::EventCode28 = escort;
        for (int builder = 0; builder < SceneStage::kEntryBuilderCount; ++builder) {
            Stage().RunEntryBuilder(builder, 0);
            int ran = 0;
            while (Moving(0) && ran < 1200) {
                StageFrame();
                ++ran;
            }
            EXPECT_LT(ran, 1200) << builder << ": the entry never ends";
            // Builder 13 comes in from the right only in the escort battle; elsewhere it crosses like 12.
            const bool crosses = builder == 12 || (builder == 13 && !escort);
            EXPECT_EQ(Place(0), crosses ? home + engine::Vec2(960, 0) : home)
                << "builder " << builder << (escort ? " in the escort battle" : "");
            Stage()._slotPositions[10] = home;
            Stage().Model(10)->SetScale(MapModel::kScaleX, MapModel::kScaleY);
            Stage().Model(10)->SetUserValue(0);
        }
    }
    GameState::EventCode28 = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ThreeEnemyStageTest, AFoeEntersByItsPlacementRuleAndEitherSwitchSendsEveryFoeInByRuleSix) {
    const engine::Vec2 home = Place(0);
    const auto byBuilder = [&](int builder) {
        Stage().RunEntryBuilder(builder, 0);
        return EntryPath(home);
    };
    const auto byRule = [&](int enemyNumber) {
        GameState::EnemyEntries[0].KindId = enemyNumber;
        Stage().StartModelEntry(0);
        return EntryPath(home);
    };
    const int ownEnemy = GameState::EnemyEntries[0].KindId;
    // Enemy 16 holds rule 2; the road bandit holds -1, which stands for rule 0.
    ASSERT_EQ(MasterData::EnemyPlacementRules[16], 2);
    ASSERT_EQ(MasterData::EnemyPlacementRules[0], -1);
    ASSERT_NE(byBuilder(0), byBuilder(2));
    ASSERT_NE(byBuilder(6), byBuilder(2));
    EXPECT_EQ(byRule(16), byBuilder(2));
    EXPECT_EQ(byRule(0), byBuilder(0));
    for (bool* forced : {&GameState::ForcedEntryA, &GameState::ForcedEntryB}) {
        *forced = true;
        EXPECT_EQ(byRule(16), byBuilder(6));
        EXPECT_EQ(byRule(0), byBuilder(6));
        *forced = false;
    }
    GameState::EnemyEntries[0].KindId = ownEnemy;
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
