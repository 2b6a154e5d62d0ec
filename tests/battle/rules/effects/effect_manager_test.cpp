/*
 * Exercises the battle effect manager without a screen: tasks are spawned into it, RunAll steps
 * them one frame at a time, and counters inside each task show what was done to it. A task stays
 * while its Step returns true; when it ends, its follow-up joins the same pass and its sprites go
 * back to the pool. A clear drops the tasks at once, or at the end of the pass when a step asks
 * for it. The tests hold shared pointers, so a task's counters can still be read after the manager
 * has let it go.
 */
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "battle/rules/effects/battle_effect.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

/// A task that runs for a number of steps, and counts its steps and releases in a shared journal.
class CountingTask : public BattleEffect {
public:
    // The count rises before the hook runs, so a hook sees 1 in the first step. A length of 1 ends
    // the task in that step, a length of 2 in the next.
    bool Step() override {
        ++steps;
        if (onStep) {
            onStep(*this);
        }
        return steps < length;
    }
    void Release() override { ++releases; }

    int length = 1;
    int steps = 0;
    int releases = 0;
    std::function<void(CountingTask&)> onStep;
};

class EffectManager : public ::testing::Test {
protected:
    EffectManager() : manager(BattleEffectManager::Stage{.unitsA = unitsA, .unitsB = unitsB, .pool = pool}) {}

    std::array<CombatantRecord, 40> unitsA{};
    std::array<CombatantRecord, 40> unitsB{};
    std::array<BattleSprite, 64> pool{};
    // Declared last, so that the arrays its stage refers to are built before it and outlive it.
    BattleEffectManager manager;
};

TEST_F(EffectManager, ATaskThatEndsAtOnceGoesInItsFirstFrameAndHandsOnItsFollowUp) {
    const auto first = manager.Spawn<CountingTask>();
    const std::shared_ptr<CountingTask> kept = first->Chain<CountingTask>();
    CountingTask& follow = *kept;
    follow.length = 2;
    const auto later = manager.Spawn<CountingTask>();
    later->length = 5;
    manager.RunAll();
    EXPECT_TRUE(first->IsDone());
    // A task that ends by itself is released twice, a cleared one once, so a Release must bear
    // being repeated.
    EXPECT_EQ(first->releases, 2);
    // The follow-up joined behind the last task and ran in the same pass.
    EXPECT_EQ(follow.steps, 1);
    EXPECT_EQ(manager.Count(), 2);
    manager.RunAll();
    EXPECT_EQ(follow.steps, 2);
    EXPECT_EQ(follow.releases, 2);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(later->steps, 2);
}

TEST_F(EffectManager, PartsSpawnedDuringAPassAreSteppedInThatPass) {
    std::shared_ptr<CountingTask> spawned;
    const auto owner = manager.Spawn<CountingTask>();
    owner->length = 3;
    owner->onStep = [&](CountingTask&) {
        if (!spawned) {
            spawned = manager.Spawn<CountingTask>();
            spawned->length = 10;
        }
    };
    manager.RunAll();
    EXPECT_EQ(spawned->steps, 1);
    EXPECT_EQ(manager.CountOtherEffects(), 2);
}

TEST_F(EffectManager, ThePoolLendsItsLowestFreeSpritesAndTakesThemBackWithTheTask) {
    const auto holder = manager.Spawn<CountingTask>();
    holder->length = 1;
    const auto greedy = manager.Spawn<CountingTask>();
    greedy->length = 100;
    std::array<BattleSprite*, 3> lent{};
    for (BattleSprite*& sprite : lent) {
        sprite = manager.AllocSprite(*holder);
        sprite->SetVisible(true);
        sprite->SetRenderQueue(5000);
    }
    // The holder's 3 and these 61 use up all 64 sprites, so the next request gets null.
    for (int i = 3; i < 64; ++i) {
        ASSERT_NE(manager.AllocSprite(*greedy), nullptr);
    }
    EXPECT_EQ(manager.AllocSprite(*greedy), nullptr);
    manager.RunAll();  // the holder ends
    EXPECT_EQ(manager.SpritesInUse(), 61);
    for (int i = 0; i < 3; ++i) {
        BattleSprite* again = manager.AllocSprite(*greedy);
        EXPECT_EQ(again, &pool[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(again->IsVisible());
        EXPECT_EQ(again->GetRenderQueue(), 0);
    }
}

TEST_F(EffectManager, AClearReleasesEveryTaskAndFreesItsSprites) {
    const auto a = manager.Spawn<CountingTask>();
    const auto b = manager.Spawn<CountingTask>();
    a->length = b->length = 50;
    ASSERT_NE(manager.AllocSprite(*b), nullptr);
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(b->releases, 1);
    EXPECT_EQ(manager.SpritesInUse(), 0);
}

TEST_F(EffectManager, AClearAskedForDuringAPassWaitsForItsEndAndSparesWhatCameAfter) {
    std::shared_ptr<CountingTask> successor;
    const auto asker = manager.Spawn<CountingTask>();
    const auto bystander = manager.Spawn<CountingTask>();
    asker->length = bystander->length = 50;
    asker->onStep = [&](CountingTask& self) {
        // Only the first step clears; a later one would take the successor away again.
        if (self.steps == 1) {
            manager.Clear();
            successor = manager.Spawn<CountingTask>();
            successor->length = 50;
        }
    };
    manager.RunAll();
    // The asker finished its step in place; the task behind it was not stepped once the clear was asked for.
    EXPECT_EQ(asker->releases, 1);
    EXPECT_EQ(bystander->steps, 0);
    EXPECT_EQ(bystander->releases, 1);
    EXPECT_EQ(successor->steps, 1);
    EXPECT_EQ(manager.Count(), 1);
}

TEST(EffectGeometry, GridAndScreenPositionsConvertBothWays) {
    // The point lies just outside the origin at (214, 44): -0.1 / 2.2 is cut to 0, where a floor
    // would give -1.
    EXPECT_EQ(BattleEffectManager::ScreenToGrid(213.9f, 43.9f), (glm::ivec2{0, 0}));
    // One grid unit is 2.2 pixels: 214 + 22 = 236 and 44 + 22 = 66.
    EXPECT_EQ(BattleEffectManager::GridToScreen(10, 10), (engine::Vec2{236, 66}));
    EXPECT_EQ(BattleEffectManager::GridToScreen(100, 100), (engine::Vec2{434, 264}));
}

TEST(EffectGeometry, AllDoneCountsAbsentTasksAsEnded) {
    const std::array<std::shared_ptr<BattleEffect>, 3> none{};
    EXPECT_TRUE(BattleEffect::AllDone(none));
    EXPECT_TRUE(BattleEffect::AllDone(std::vector<std::shared_ptr<BattleEffect>>{}));
}

}  // namespace
}  // namespace ember
