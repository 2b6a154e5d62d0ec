// How the enemies come onto the stage: three plain slides side by side, and where each of the builders leaves its foe.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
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

}  // namespace
}  // namespace ember::test
