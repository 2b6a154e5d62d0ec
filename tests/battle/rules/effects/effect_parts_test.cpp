#include <array>

#include <gtest/gtest.h>

#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/effects/effect_parts.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

class EffectParts : public ::testing::Test {
protected:
    EffectParts()
        : manager(BattleEffectManager::Stage{
              .marksA = marksA, .marksB = marksB, .unitsA = unitsA, .unitsB = unitsB, .pool = pool}) {}

    /// Places side A's combatant at a grid point whose screen position is whole.
    void PlaceA(int slot, int gridX, int gridY) {
        unitsA[static_cast<std::size_t>(slot)].x = gridX;
        unitsA[static_cast<std::size_t>(slot)].y = gridY;
    }

    /// Runs frames until the task is done; the number of frames it took.
    int RunUntilDone(const BattleEffect& task, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            manager.RunAll();
            if (task.IsDone()) {
                return frame;
            }
        }
        return -1;
    }

    std::array<CombatantRecord, 40> unitsA{};
    std::array<CombatantRecord, 40> unitsB{};
    std::array<BattleOverlaySprite, 40> marksA{};
    std::array<BattleOverlaySprite, 40> marksB{};
    std::array<BattleSprite, 64> pool{};
    BattleEffectManager manager;
};

TEST_F(EffectParts, AWalkTakesItsDistanceOverItsSpeedPlusOneFramesAndFacesItsWay) {
    PlaceA(0, 100, 100);  // screen (434, 264)
    const auto move = manager.Spawn<UnitMovePart>();
    move->SetupSpeed(0, EffectSide::A, 0, true, 334, 264, 8);
    int steps = 0;
    while (!move->IsDone() && steps < 100) {
        manager.RunAll();
        ++steps;
    }
    // Twelve steps of 8 pixels and a thirteenth onto the target; done on the step after.
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(unitsA[0].x, static_cast<int>((334.0f - 214.0f) / 2.2f));
    EXPECT_EQ(unitsA[0].facing, 1);

    const auto back = manager.Spawn<UnitMovePart>();
    back->SetupSpeed(0, EffectSide::A, 0, true, 434, 264, 8);
    RunUntilDone(*back);
    EXPECT_EQ(unitsA[0].facing, 0);
}

TEST_F(EffectParts, AWalkOfNoLengthLandsAtOnceAndKeepsTheFacing) {
    PlaceA(3, 100, 100);
    unitsA[3].facing = 1;
    const auto move = manager.Spawn<UnitMovePart>();
    move->SetupSpeed(3, EffectSide::A, 0, true, 434, 264, 6);
    EXPECT_EQ(RunUntilDone(*move), 2);
    EXPECT_EQ(unitsA[3].facing, 1);
    EXPECT_EQ(unitsA[3].x, 100);
}

TEST_F(EffectParts, ARisingIconShowsSeventeenFramesPlusItsHold) {
    PlaceA(0, 100, 100);
    for (const auto& [hold, frames] : std::array{std::pair{0, 17}, std::pair{25, 42}}) {
        const auto mark = manager.Spawn<RisingMarkPart>();
        mark->Setup(0, 6, 2, EffectSide::A, 0, hold);
        int shown = 0;
        for (int frame = 0; frame < 100 && !mark->IsDone(); ++frame) {
            manager.RunAll();
            shown += pool[0].IsVisible() && manager.SpritesInUse() == 1 ? 1 : 0;
        }
        EXPECT_EQ(shown, frames) << hold;
        EXPECT_EQ(manager.SpritesInUse(), 0);
    }
}

TEST_F(EffectParts, ABurstAndAStrikeShowEveryImageItsFullTimeTheLastOneToo) {
    PlaceA(0, 100, 100);
    // Five images of three frames; eight of four.
    const auto burst = manager.Spawn<SequenceSpritePart>();
    burst->Setup(434, 264);
    const auto strike = manager.Spawn<UnitStrikePart>();
    strike->Setup(0, EffectSide::A, 0);
    std::array<int, 2> shown{};
    for (int frame = 0; frame < 100 && !(burst->IsDone() && strike->IsDone()); ++frame) {
        manager.RunAll();
        shown[0] += burst->IsDone() ? 0 : 1;
        shown[1] += strike->IsDone() ? 0 : 1;
    }
    EXPECT_EQ(shown[0], 5 * 3);
    EXPECT_EQ(shown[1], 8 * 4);
    EXPECT_EQ(manager.SpritesInUse(), 0);
}

TEST_F(EffectParts, DustShowsItsLastPuffItsFullTimeAndALightRestsOnTheTopBeforeItGoes) {
    PlaceA(0, 100, 100);
    const auto dust = manager.Spawn<BattleEffect18Part>();
    dust->Setup(0, EffectSide::A, 0);
    // Four puffs of four frames; the sprite goes back in the frame after.
    EXPECT_EQ(RunUntilDone(*dust), 4 * 4 + 1);

    const auto light = manager.Spawn<RisingSpritePart>();
    light->Setup(EffectSide::A, 0, 0);
    // The frame that shows it at the figure, thirty on the way up, then the one that gives it back.
    for (int frame = 1; frame <= 31; ++frame) {
        manager.RunAll();
        ASSERT_FALSE(light->IsDone()) << frame;
    }
    EXPECT_FLOAT_EQ(pool[0].GetPosition().x, 256);
    EXPECT_FLOAT_EQ(pool[0].GetPosition().y, 0);
    manager.RunAll();
    EXPECT_TRUE(light->IsDone());
    EXPECT_EQ(manager.SpritesInUse(), 0);
}

TEST_F(EffectParts, ACastWhoseLightGetsNoSpriteEndsAfterItsFirstRound) {
    PlaceA(2, 100, 100);
    struct Holder : BattleEffect {
        bool Step() override { return true; }
    };
    const auto cast = manager.Spawn<UnitCastPart>();
    cast->Setup(EffectSide::A, 2, 0);
    const auto holder = manager.Spawn<Holder>();
    while (manager.AllocSprite(*holder) != nullptr) {
    }
    // Shown in frame 1, then a picture every three frames: the light leaves in frame 7 and is done at once, so the
    // first return to the first picture, in frame 13, ends the cast.
    EXPECT_EQ(RunUntilDone(*cast), 13);
    EXPECT_TRUE(marksA[2].IsEnabled());
}

TEST_F(EffectParts, AnEntranceWaitsOffItsPlaceUntilItIsReleased) {
    PlaceA(0, 100, 100);
    const auto advance = manager.Spawn<SideAdvancePart>();
    advance->Setup(EffectSide::A, false, 6);
    for (int frame = 0; frame < 10; ++frame) {
        manager.RunAll();
    }
    EXPECT_EQ(unitsA[0].x, static_cast<int>((434.0f + 192 - 214) / 2.2f));
    EXPECT_FALSE(advance->IsDone());
    advance->ReleaseWaiting();
    EXPECT_GT(RunUntilDone(*advance), 0);
    EXPECT_EQ(unitsA[0].x, 100);
}

TEST_F(EffectParts, APaletteCycleWithoutEndGivesTheFigureItsColoursBackWhenCleared) {
    const auto cycle = manager.Spawn<UnitPalettePart>();
    cycle->Setup(0, EffectSide::A, 0, 0);
    for (int frame = 0; frame < 50; ++frame) {
        manager.RunAll();
    }
    EXPECT_TRUE(marksA[0].HasPaletteOverride());
    EXPECT_FALSE(cycle->IsDone());
    manager.Clear();
    EXPECT_FALSE(marksA[0].HasPaletteOverride());
}

TEST_F(EffectParts, ACastCutShortShowsTheFigureAgain) {
    PlaceA(2, 100, 100);
    const auto cast = manager.Spawn<UnitCastPart>();
    cast->Setup(EffectSide::A, 2, 0);
    manager.RunAll();
    EXPECT_FALSE(marksA[2].IsEnabled());
    manager.Clear();
    EXPECT_TRUE(marksA[2].IsEnabled());
}

TEST_F(EffectParts, AThrownBladeWithoutASpriteStillLandsAndTheHopsFollow) {
    PlaceA(1, 100, 100);
    for (int i = 0; i < 64; ++i) {
        ASSERT_NE(manager.AllocSprite(*manager.Spawn<BattleEffect>()), nullptr);
    }
    manager.RunAll();  // the holders end and give their sprites back
    const auto holder = manager.Spawn<UnitHopPart>();
    holder->SetupInPlace(0, EffectSide::A, 100, 0);
    for (int i = 0; i < 64; ++i) {
        ASSERT_NE(manager.AllocSprite(*holder), nullptr);
    }
    const auto thrown = manager.Spawn<ThrownMarkPart>();
    thrown->Setup(1, EffectSide::A, 0);
    EXPECT_GT(RunUntilDone(*thrown), 0);
    EXPECT_EQ(unitsA[1].x, 100);
}

}  // namespace
}  // namespace ember
