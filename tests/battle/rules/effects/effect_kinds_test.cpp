#include <array>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_screen.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

/// A task that holds its sprites until the manager is cleared.
class Holder : public BattleEffect {
public:
    bool Step() override { return true; }
};

/// A battle on its screen with both armies in two groups of ten, facing each other across the middle.
class EffectKinds : public test::RenderTest {
protected:
    EffectKinds() {
        ScreenManager::Initialize();
        battle = std::make_unique<BattleState>();
        for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
            BattleSide& side = battle->SideOf(id);
            side.groupCount = 2;
            side.slotCount = 2;
            for (int g = 0; g < 2; ++g) {
                side.groups[static_cast<std::size_t>(g)].slotCount = 1;
                side.groups[static_cast<std::size_t>(g)].slotIndices[0] = g;
                side.slots[static_cast<std::size_t>(g)].first = 10 * g;
                side.slots[static_cast<std::size_t>(g)].liveCount = 10;
            }
            for (int i = 0; i < 20; ++i) {
                CombatantRecord& unit = side.combatants[static_cast<std::size_t>(i)];
                side.memberIndex[static_cast<std::size_t>(i)] = i;
                unit.slot = i / 10;
                unit.x = (id == RuleSide::A ? 180 : 80) + 6 * (i % 5) + (i / 10) * 20;
                unit.y = 60 + 20 * (i % 10) / 2;
                unit.homeY = unit.y;
                unit.graphic = i % 8;
                unit.animPeriod = 8;
                unit.frameCount = 2;
                unit.facing = id == RuleSide::A ? 1 : 0;
                unit.hp = unit.hpMax = 100;
            }
            side.recordCount = 20;
            side.liveCount = 20;
        }
        battle->SetUpScreen();
        battle->CreateEffectManager();
    }
    ~EffectKinds() override { battle->ReleaseScreen(); }

    /// Runs frames until the current effect has finished, standing in for the player and the ending where an effect
    /// waits for them. The number of frames, or -1 past the limit.
    int RunUntilIdle(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            battle->messageSequenceActive = 0;
            battle->SetEffectNoWait(false);
            Draw([&] { battle->DrawFrame(); });
            if (battle->IsEffectIdle()) {
                return frame;
            }
        }
        return -1;
    }

    std::unique_ptr<BattleState> battle;
};

TEST_F(EffectKinds, EveryKindEndsAndGivesBackItsSprites) {
    constexpr std::array kKinds{1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 26, 28,
                                29, 30, 31, 32, 33, 34, 38, 40, 45, 46, 47, 48, 50, 51, 52, 53, 54, 55, 56, 90, 9,  49};
    for (const int kind : kKinds) {
        for (const int sideFlag : {1, 0}) {
            battle->RequestEffect(kind, sideFlag);
            const int frames = RunUntilIdle(2000);
            EXPECT_GT(frames, 0) << "kind " << kind << " side " << sideFlag;
            // What the effect left running ends on its own.
            for (int frame = 0; frame < 400 && battle->effectManager->Count() > 0; ++frame) {
                Draw([&] { battle->DrawFrame(); });
            }
            EXPECT_EQ(battle->effectManager->Count(), 0) << "kind " << kind << " side " << sideFlag;
            EXPECT_EQ(battle->effectManager->SpritesInUse(), 0) << "kind " << kind << " side " << sideFlag;
        }
    }
}

TEST_F(EffectKinds, KindsWithoutAnEffectChangeNothing) {
    for (const int kind : {0, 7, 8, 20, 35, 36, 57, 89, 91}) {
        battle->RequestEffect(kind, 1);
        EXPECT_TRUE(battle->IsEffectIdle()) << kind;
        EXPECT_EQ(battle->effectManager->Count(), 0) << kind;
    }
    battle->RequestEffect(55, 0);
    battle->RequestEffect(56, 0);
    EXPECT_TRUE(battle->IsEffectIdle());
}

TEST_F(EffectKinds, KindElevenWaitsForItsBlinkAndKindNineCutsAllShort) {
    battle->RequestEffect(11, 1);
    EXPECT_EQ(battle->effectManager->Count(), 2);
    battle->RequestEffect(99, 1);
    Draw([&] { battle->DrawFrame(); });
    EXPECT_FALSE(battle->IsEffectIdle());
    battle->screen->battleField.StartShake();
    battle->RequestEffect(9, 1);
    // The cycle that never ends was cleared with the rest, and its figure has its own colours again.
    EXPECT_FALSE(battle->screen->overlaySpritesA[0].HasPaletteOverride());
    EXPECT_EQ(battle->effectManager->Count(), 1);
}

TEST_F(EffectKinds, AFullPoolLetsAFallingMarkEffectShowFourMarks) {
    const auto holder = battle->effectManager->Spawn<Holder>();
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(battle->effectManager->AllocSprite(*holder), nullptr);
    }
    battle->RequestEffect(10, 1);
    Draw([&] { battle->DrawFrame(); });
    EXPECT_EQ(battle->effectManager->SpritesInUse(), 64);
    EXPECT_GT(RunUntilIdle(200), 0);
    EXPECT_EQ(battle->screen->battleField.GetState(), BattleFieldMap::State::Idle);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(EffectKinds, EachKindIsPhotographedHalfWay) {
    struct Shot {
        int kind;
        int sideFlag;
        int frame;
    };
    for (const Shot& shot :
         {Shot{1, 1, 30}, Shot{2, 1, 70}, Shot{10, 1, 30}, Shot{11, 1, 60}, Shot{13, 0, 20}, Shot{22, 1, 120},
          Shot{24, 1, 40}, Shot{26, 1, 150}, Shot{34, 1, 40}, Shot{38, 1, 45}, Shot{45, 0, 40}, Shot{48, 1, 25},
          Shot{53, 0, 60}, Shot{54, 0, 30}, Shot{14, 1, 60}, Shot{19, 1, 80}}) {
        battle->RequestEffect(shot.kind, shot.sideFlag);
        for (int frame = 0; frame < shot.frame; ++frame) {
            battle->messageSequenceActive = 0;
            Draw([&] { battle->DrawFrame(); });
        }
        Screenshot("army_effect_" + std::to_string(shot.kind));
        EXPECT_GT(RunUntilIdle(2000), 0) << shot.kind;
        battle->effectManager->Clear();
    }
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(EffectKinds, APileOntoTheFoeRetiresTheActingSidesOwnCombatantsOnce) {
    // Eleven targets of side B: the eleventh hop keeps one frame, and a target already out is not counted again.
    BattleState::EffectTargetList targets;
    for (int slot = 0; slot < 11; ++slot) {
        targets.PushBack(slot);
    }
    BattleSide& sideB = battle->SideOf(RuleSide::B);
    sideB.combatants[4].state = combatant_state::kRemoved;
    const int removedBefore = sideB.tally.removed;
    const auto pile = battle->effectManager->Spawn<BattleEffect18>();
    pile->Start(EffectSide::B, targets);
    battle->currentEffect = pile;
    EXPECT_GT(RunUntilIdle(600), 0);
    EXPECT_EQ(sideB.tally.removed - removedBefore, 10);
    EXPECT_EQ(battle->SideOf(RuleSide::A).tally.removed, 0);
    for (int slot = 0; slot < 11; ++slot) {
        EXPECT_NE(sideB.combatants[static_cast<std::size_t>(slot)].state & combatant_state::kRemoved, 0) << slot;
    }
}

TEST_F(EffectKinds, TheLeapLandsBetweenTheOtherSidesFirstAndLastGroups) {
    // Side A's groups stand about 192 and 212, side B's about 92 and 112; each side's leap lands between the other's.
    struct Case {
        EffectSide side;
        int lowest;
        int highest;
    };
    const auto standing = battle->SideOf(RuleSide::A).combatants;
    const auto standingB = battle->SideOf(RuleSide::B).combatants;
    for (const Case c : {Case{EffectSide::A, 95, 110}, Case{EffectSide::B, 195, 210}}) {
        // Each leap starts from where the armies first stood.
        battle->SideOf(RuleSide::A).combatants = standing;
        battle->SideOf(RuleSide::B).combatants = standingB;
        BattleState::EffectTargetList targets;
        for (int slot = 0; slot < 4; ++slot) {
            targets.PushBack(slot);
        }
        battle->frontLineX = 0;
        const auto leap = battle->effectManager->Spawn<BattleEffect45>();
        leap->Start(c.side, targets);
        battle->currentEffect = leap;
        EXPECT_GT(RunUntilIdle(600), 0);
        EXPECT_GE(battle->frontLineX, c.lowest) << "side " << static_cast<int>(c.side);
        EXPECT_LE(battle->frontLineX, c.highest) << "side " << static_cast<int>(c.side);
    }
}

TEST_F(EffectKinds, TheWonBattlesLeaveTakingGoesOnSixtyStepsAfterTheArmiesHaveGone) {
    for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
        for (CombatantRecord& unit : battle->SideOf(id).combatants) {
            unit.state = combatant_state::kRemoved;
        }
    }
    CombatantRecord& leader = battle->SideOf(RuleSide::A).combatants[0];
    leader.x = 0;
    const auto leave = battle->effectManager->Spawn<BattleEffect09>();
    leave->Start();
    int steps = 0;
    while (leader.x != 150 && steps < 200) {
        leave->Step();
        ++steps;
    }
    // Ten steps of waiting and the one that sends the armies off, sixty once they are gone, and the one that places
    // the leaders.
    EXPECT_EQ(steps, 10 + 1 + 60 + 1);

    // The leaders' scene waits for as long as the battle holds the skip flag; the step after the one that finds it
    // cleared starts the leader's run.
    EXPECT_TRUE(battle->GetEffectNoWait());
    const int tasks = battle->effectManager->Count();
    for (int step = 0; step < 5; ++step) {
        leave->Step();
    }
    EXPECT_EQ(battle->effectManager->Count(), tasks);
    battle->SetEffectNoWait(false);
    leave->Step();
    EXPECT_EQ(battle->effectManager->Count(), tasks);
    leave->Step();
    EXPECT_EQ(battle->effectManager->Count(), tasks + 1);
}

TEST_F(EffectKinds, TheyWhoRunOffAreCountedSoThatTheirSpentGroupIsTakenOut) {
    // Side B's first group runs off whole, one of them having gone past the front limit already: each is counted
    // once, and the compaction then takes the group out, so the second group leads the side's moves.
    BattleSide& sideB = battle->SideOf(RuleSide::B);
    battle->PassFrontLimitB(3);
    BattleState::EffectTargetList targets;
    for (int slot = 0; slot < 10; ++slot) {
        targets.PushBack(slot);
    }
    const auto runOff = battle->effectManager->Spawn<BattleEffect21>();
    runOff->Start(EffectSide::B, targets);
    battle->currentEffect = runOff;
    EXPECT_GT(RunUntilIdle(600), 0);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_NE(sideB.combatants[static_cast<std::size_t>(slot)].state & combatant_state::kPassedFront, 0) << slot;
    }
    EXPECT_EQ(sideB.groups[0].passedCount, 10);
    EXPECT_EQ(sideB.tally.passedFront, 10);
    EXPECT_EQ(sideB.groups[1].passedCount, 0);
    battle->CompactGroupsB();
    EXPECT_EQ(battle->workFlags, 4);
    EXPECT_EQ(sideB.groupCount, 1);
    EXPECT_EQ(sideB.groups[0].slotIndices[0], 1);
}

TEST_F(EffectKinds, EffectsCutShortPutTheFieldBack) {
    battle->RequestEffect(38, 1);
    for (int frame = 0; frame < 20; ++frame) {
        Draw([&] { battle->DrawFrame(); });
    }
    EXPECT_FALSE(battle->screen->battleField.animateTiles);
    battle->RequestEffect(33, 1);
    Draw([&] { battle->DrawFrame(); });
    battle->RequestEffect(10, 1);
    Draw([&] { battle->DrawFrame(); });
    EXPECT_EQ(battle->screen->battleField.GetState(), BattleFieldMap::State::Shaking);
    battle->RequestEffect(9, 1);
    EXPECT_TRUE(battle->screen->battleField.animateTiles);
    EXPECT_EQ(battle->screen->battleField.GetShakeOffset(), (engine::Vec2{}));
    EXPECT_EQ(battle->screen->battleField.GetState(), BattleFieldMap::State::Idle);
}

TEST_F(EffectKinds, TheDarkOpeningEndsItsTintSoThatLaterEffectsCanStart) {
    battle->RequestEffect(53, 0);
    EXPECT_GT(RunUntilIdle(600), 0);
    Draw([&] { battle->DrawFrame(); });
    Draw([&] { battle->DrawFrame(); });
    EXPECT_EQ(battle->effectManager->Count(), 0);
    battle->RequestEffect(21, 1);
    EXPECT_GT(RunUntilIdle(600), 0);
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(EffectKinds, TheRushThrowsEveryTargetOffTheFieldAndLeavesItsFigureAsItWas) {
    BattleSide& sideB = battle->SideOf(RuleSide::B);
    const auto standing = sideB.combatants;
    battle->screen->overlaySpritesB[3].SetEnabled(false);
    EffectSlots targets;
    for (const int slot : {0, 3, 7}) {
        targets.PushBack(slot);
    }
    const auto rush = battle->effectManager->Spawn<BattleEffect02>();
    rush->Start(targets);
    battle->currentEffect = rush;
    EXPECT_GT(RunUntilIdle(2000), 0);
    for (int slot = 0; slot < 20; ++slot) {
        const bool target = slot == 0 || slot == 3 || slot == 7;
        const auto index = static_cast<std::size_t>(slot);
        EXPECT_EQ(sideB.combatants[index].x, target ? -32 : standing[index].x) << slot;
        // Ten blinks put each figure back as it was.
        EXPECT_EQ(battle->screen->overlaySpritesB[index].IsEnabled(), slot != 3) << slot;
    }
    EXPECT_EQ(battle->effectManager->SpritesInUse(), 0);

    // With no targets the markers still race past, and nobody moves.
    const auto thrown = sideB.combatants;
    const auto empty = battle->effectManager->Spawn<BattleEffect02>();
    empty->Start({});
    battle->currentEffect = empty;
    EXPECT_GT(RunUntilIdle(2000), 0);
    for (std::size_t slot = 0; slot < thrown.size(); ++slot) {
        EXPECT_EQ(sideB.combatants[slot].x, thrown[slot].x) << slot;
        EXPECT_EQ(sideB.combatants[slot].y, thrown[slot].y) << slot;
    }
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

TEST_F(EffectKinds, AVolleyNeverDrawsTheLastShooterOfItsList) {
    BattleSide& sideA = battle->SideOf(RuleSide::A);
    EffectSlots shooters;
    for (const int slot : {0, 1, 2}) {
        shooters.PushBack(slot);
    }
    EffectSlots hits;
    hits.PushBack(0);
    const auto volley = battle->effectManager->Spawn<BattleEffect24>();
    volley->Start(EffectSide::A, shooters, hits);
    battle->currentEffect = volley;
    std::array<int, 3> home{};
    for (std::size_t slot = 0; slot < home.size(); ++slot) {
        home[slot] = sideA.combatants[slot].y;
    }
    std::array<bool, 3> hopped{};
    int frame = 0;
    for (; frame < 600 && !battle->IsEffectIdle(); ++frame) {
        battle->messageSequenceActive = 0;
        Draw([&] { battle->DrawFrame(); });
        for (std::size_t slot = 0; slot < home.size(); ++slot) {
            hopped[slot] = hopped[slot] || sideA.combatants[slot].y != home[slot];
        }
    }
    EXPECT_LT(frame, 600);
    EXPECT_TRUE(hopped[0] || hopped[1]);
    EXPECT_FALSE(hopped[2]);
}

}  // namespace
}  // namespace ember
