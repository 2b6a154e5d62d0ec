// What the stage's pass costs in memory once its figures stand.

#include <gtest/gtest.h>

#include "data/battle/game_state.h"
#include "engine/object/live_count.h"
#include "menu/command/digit_sprite_set.h"
#include "stage_test.h"
#include "support/allocation_counter.h"
#include "support/live_counts.h"

namespace ember::test {
namespace {

class StageAllocationTest : public StageTest {
protected:
    /// Allocations made by the stage's own frames over so many frames, the engine's part of the frame left out.
    int StageAllocations(int frames) {
        int made = 0;
        for (int frame = 0; frame < frames; ++frame) {
            Frame([&] {
                _road.SetScroll(_road.mapWidth / 2, _road.mapHeight / 2);
                _road.Update();
                const int before = AllocationCount();
                _lastUpdate = Player().Update();
                made += AllocationCount() - before;
            });
        }
        return made;
    }
};

TEST_F(StageAllocationTest, ThePassOverTheStandingFiguresAllocatesNothing) {
    Enter();
    // The first frames draw each pose once, which keeps its mesh; then the pass only moves and draws what it holds.
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);

    // So also once a round has been shown and the stage stands idle again.
    ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageAllocationTest, WithABackdropOnThePassAllocatesOnlyWhenItsKindChanges) {
    Enter();
    Stage().SetBackgroundEffectOn(true);
    GameState::StageBackdrop = 2;
    // The first frame loads the pair; the next few draw each of its frames and fill the drawing layer's spares.
    EXPECT_GT(StageAllocations(1), 0);
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0) << "the backdrop is drawn, rendered through its camera and waved every frame";

    // The backdrop's camera then hands its picture to the device at once, as in a window.
    App().SetRasterizing(true);
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(60), 0) << "rasterised";
    App().SetRasterizing(false);

    GameState::StageBackdrop = 3;
    EXPECT_GT(StageAllocations(1), 0) << "a new kind loads its own pair";
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0);

    ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
    StageAllocations(10);
    EXPECT_EQ(StageAllocations(120), 0) << "nor once a round has been shown over it";
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::StageBackdrop = 0;
}

TEST_F(StageAllocationTest, WithABackdropTheObjectsAliveStayFlatOverManyFramesAndTwoBattles) {
    const auto battle = [&] {
        Enter();
        Stage().SetBackgroundEffectOn(true);
        StageAllocations(30);
    };
    const auto round = [&] {
        ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 61, 24), Action(SceneKind::EnemySkill, 11, 1, 8, 17)}));
        StageAllocations(30);
    };
    GameState::StageBackdrop = 2;
    battle();
    const engine::LiveCounts standing = LiveCountsBeyondCaches();
    StageAllocations(600);
    EXPECT_EQ(LiveCountsBeyondCaches(), standing);
    // The first round loads the pictures of its effects into the texture cache, where they stay for the next.
    round();
    const engine::LiveCounts settled = LiveCountsBeyondCaches();
    EXPECT_EQ(settled.meshes, standing.meshes);
    EXPECT_EQ(settled.materials, standing.materials);
    round();
    EXPECT_EQ(LiveCountsBeyondCaches(), settled) << "once the second round's effects have gone";

    Player().Release();
    StageAllocations(2);
    battle();
    EXPECT_EQ(LiveCountsBeyondCaches(), standing)
        << "the second battle, whose stage let go of the effects' pictures with the first";
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::StageBackdrop = 0;
}

TEST_F(StageAllocationTest, TheMembersNumbersOverTheStageAllocateNothingOnceLoaded) {
    Enter();
    DigitSpriteSet::Load();
    const auto drawNumbers = [](int frame) {
        DigitSpriteSet::BeginFrame();
        for (int member = 0; member < 3; ++member) {
            DigitSpriteSet::DrawValue((frame * 7 + member * 31) % 120, 100, 3, 300 + 40 * member, 200);
        }
    };
    int made = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame([&] {
            Player().Update();
            const int before = AllocationCount();
            drawNumbers(frame);
            made += AllocationCount() - before;
        });
    }
    EXPECT_EQ(made, 0) << "each digit takes the next sprite of the pool and only changes what it shows";
    DigitSpriteSet::Unload();
}

}  // namespace
}  // namespace ember::test
