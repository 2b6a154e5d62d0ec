// What an army battle's screen makes while it runs: its figures, the pool's sprites, the strip and the effects' parts
// are made when the battle sets up or when an effect first plays, and a frame that draws them and steps the effects,
// sounds included, makes nothing new.

#include <gtest/gtest.h>

#include <memory>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/effects/effect_parts.h"
#include "battle/rules/view/battle_screen.h"
#include "core/util/game_util.h"
#include "effects/panels/battle_side_panel.h"
#include "support/allocation_counter.h"
#include "support/game_test.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr int kPerSide = 40;

/// Both armies whole, two groups of twenty a side facing each other, on the screen with the strip.
class ScreenAllocations : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootIdle();
        GameUtil::Seed(1);
        battle = std::make_unique<BattleState>();
        for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
            BattleSide& side = battle->SideOf(id);
            side.groupCount = 2;
            side.slotCount = 2;
            for (int g = 0; g < 2; ++g) {
                side.groups[static_cast<std::size_t>(g)].slotCount = 1;
                side.groups[static_cast<std::size_t>(g)].slotIndices[0] = g;
                side.slots[static_cast<std::size_t>(g)].first = kPerSide / 2 * g;
                side.slots[static_cast<std::size_t>(g)].liveCount = kPerSide / 2;
            }
            for (int i = 0; i < kPerSide; ++i) {
                CombatantRecord& unit = side.combatants[static_cast<std::size_t>(i)];
                side.memberIndex[static_cast<std::size_t>(i)] = i;
                unit.slot = i / (kPerSide / 2);
                unit.x = (id == RuleSide::A ? 170 : 50) + 8 * (i % 8);
                unit.y = 40 + 18 * (i / 8);
                unit.homeY = unit.y;
                unit.graphic = i % 8;
                unit.animPeriod = 8;
                unit.frameCount = 2;
                unit.facing = id == RuleSide::A ? 1 : 0;
                unit.hp = unit.hpMax = 100;
            }
            side.recordCount = kPerSide;
            side.liveCount = kPerSide;
        }
        battle->SetUpScreen();
        battle->CreateEffectManager();
        battle->backdrop = std::make_shared<BattleSidePanel>();
        battle->backdrop->Setup();
        battle->screen->battleField.SetScrollSpeed(3);
        Frames(10);
        battle->screen->battleField.StartEndlessScroll();
    }

    void TearDown() override {
        label.reset();
        battle->backdrop->Release();
        battle->ReleaseScreen();
        battle.reset();
        GameTest::TearDown();
    }

    /// A whole frame of the battle's screen: the effects step, the field, the strip, the figures and the pool draw,
    /// the frame is drawn, its sounds start and the sound driver plays them. The allocations that it made.
    int Frame() {
        const int before = test::AllocationCount();
        RunFrames(1, [&] {
            battle->DrawFrame();
            if (label) {
                label->Draw();
            }
        });
        return test::AllocationCount() - before;
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame();
        }
    }

    std::unique_ptr<BattleState> battle;
    /// Words of two lines over the field, drawn each frame as the battle's labels are.
    std::shared_ptr<UiLabel> label;
};

TEST_F(ScreenAllocations, AFullFieldWithEverySpriteInFlightDrawsWithoutMakingAnything) {
    label = std::make_shared<UiLabel>("Tally", "Ours 40\nTheirs 40");
    for (int slot = 0; slot < BattleEffectManager::kPoolSize; ++slot) {
        const auto mark = battle->effectManager->Spawn<RisingMarkPart>();
        mark->Setup(slot % kPerSide, 5 + slot % 3, 2, slot < kPerSide ? EffectSide::A : EffectSide::B, 0, 100000);
    }
    Frames(20);
    ASSERT_EQ(battle->effectManager->SpritesInUse(), BattleEffectManager::kPoolSize);
    int allocations = 0;
    for (int frame = 0; frame < 120; ++frame) {
        battle->backdrop->SetLeftGauge(120 - frame, 120);
        battle->backdrop->SetRightGauge(frame, 120);
        allocations += Frame();
    }
    EXPECT_EQ(allocations, 0) << "over 120 frames";
}

TEST_F(ScreenAllocations, AnEffectThatHasPlayedOnceStepsWithoutMakingAnything) {
    // Each kind plays once to make what it needs, then again counted from its second frame: the request itself and
    // the first step, which take its tasks, are the effect's start. Its parts, their sprites, tints and sounds come
    // from what the first run left. Left out: the kinds whose work is to load a picture or a map as they go (22, 26,
    // 38), and those that ask the screen for a fade or a transition, whose first frame takes one more of the frame's
    // meshes and materials than the frame before had (4, 5, 48, 50, 51, 53, 54).
    constexpr int kKinds[] = {1,  2,  3,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23,
                              24, 28, 29, 30, 31, 32, 33, 34, 40, 45, 46, 47, 52, 55, 56, 90};
    // The frames that the kind's run took and the allocations made after its start, or -1 frames past the limit.
    const auto play = [&](int kind) {
        battle->RequestEffect(kind, 1);
        Frame();
        int allocations = 0;
        for (int frame = 2; frame < 2000; ++frame) {
            battle->messageSequenceActive = 0;
            battle->SetEffectNoWait(false);
            allocations += Frame();
            if (battle->IsEffectIdle() && battle->effectManager->Count() == 0) {
                return std::pair{frame, allocations};
            }
        }
        return std::pair{-1, allocations};
    };
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        ASSERT_GT(play(kind).first, 0);
        const auto [frames, allocations] = play(kind);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
    }
}

}  // namespace
}  // namespace ember
