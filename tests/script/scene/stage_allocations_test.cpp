// What the stage's pass costs in memory once its figures stand.

#include <gtest/gtest.h>

#include "menu/command/digit_sprite_set.h"
#include "stage_test.h"
#include "support/allocation_counter.h"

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
