/*
 * Checks how a combatant that flees or falls is moved, placed and heard. The motion tests install
 * a script, start the motion of record 3, then step it one call at a time and read the offsets and
 * flags off the record. The script tables are shared by the whole program, so the fixture edits a
 * copy taken at set-up and resets the tables after each test.
 */
#include <array>

#include "battle/rules/battle_state.h"
#include "battle/rules/view/battle_screen.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "support/game_test.h"

namespace ember {
namespace {

/// Exit motions over a motion script of the test's own.
class ExitMotion : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        tables = BattleTables::Data();
        battle = std::make_unique<BattleState>();
    }
    void TearDown() override { BattleTables::Reset(); }

    void UseScript(std::initializer_list<std::int16_t> steps) {
        BattleTableData data = tables;
        // A step takes three numbers, and 255 as the first of them ends the script. Filling the
        // rest with 255 makes whatever follows the given steps read as an end too.
        data.motionScripts.fill(255);
        std::ranges::copy(steps, data.motionScripts.begin());
        BattleTables::Install(data);
    }

    CombatantRecord& Start(RuleSide side) {
        battle->StartExitMotion(side, 3);
        return battle->SideOf(side).combatants[3];
    }

    BattleTableData tables;
    std::unique_ptr<BattleState> battle;
};

TEST_F(ExitMotion, AWaitStepHoldsForItsParameterInCalls) {
    UseScript({0, 255, 6, 2, 0, 0, 255, 0, 0});
    CombatantRecord& unit = Start(RuleSide::A);
    EXPECT_EQ(unit.motionState, 2);
    EXPECT_EQ(unit.animPeriod, 30);
    battle->StepExitMotion(RuleSide::A, 3);
    // The first call reads {0, 255, 6} and only loads the wait. Six more calls use it up, the
    // eighth applies {2, 0, 0}, and the ninth meets 255 and stops on step 2, counted from zero.
    EXPECT_EQ(unit.motionWait, 6);
    for (int call = 0; call < 6; ++call) {
        battle->StepExitMotion(RuleSide::A, 3);
    }
    EXPECT_EQ(unit.motionDx, 0);
    battle->StepExitMotion(RuleSide::A, 3);
    EXPECT_EQ(unit.motionDx, 2);
    battle->StepExitMotion(RuleSide::A, 3);
    EXPECT_EQ(unit.motionState, -1);
    EXPECT_EQ(unit.motionStep, 2);
}

TEST_F(ExitMotion, SideBMovesTheOtherWayAndAFlipStepTogglesTheMirror) {
    UseScript({4, 0, 0x4000, 4, 0, 0x4000, 1, 1, 0xC06, 255, 0, 0});
    CombatantRecord& unit = Start(RuleSide::B);
    battle->StepExitMotion(RuleSide::B, 3);
    // Side B negates the script's horizontal 4 but not its vertical 1. The two steps that carry
    // 0x4000 set the flag and then clear it.
    EXPECT_EQ(unit.motionDx, -4);
    EXPECT_EQ(unit.motionFlags, 0x4000);
    battle->StepExitMotion(RuleSide::B, 3);
    EXPECT_EQ(unit.motionDx, -8);
    EXPECT_EQ(unit.motionFlags, 0);
    battle->StepExitMotion(RuleSide::B, 3);
    EXPECT_EQ(unit.motionAltSprite, 1);
    EXPECT_EQ(unit.motionDy, 1);
}

TEST_F(ExitMotion, AScriptThatEndsAtOnceParksTheFigureBeyondTheOtherSide) {
    UseScript({255, 0, 0});
    battle->SideOf(RuleSide::A).frontReset = 40;
    battle->SideOf(RuleSide::B).frontReset = 200;
    CombatantRecord& fleeingB = Start(RuleSide::B);
    CombatantRecord& fleeingA = Start(RuleSide::A);
    battle->StepExitMotion(RuleSide::B, 3);
    battle->StepExitMotion(RuleSide::A, 3);
    battle->DrawExitingCombatant(RuleSide::B, 3, 0, 0, 0, false, 0, 0, false);
    battle->DrawExitingCombatant(RuleSide::A, 3, 0, 0, 0, false, 0, 0, false);
    // Each figure ends 16 past the other side's frontReset: 40 + 16 = 56 for B, 200 - 16 = 184 for
    // A.
    EXPECT_EQ(fleeingB.x, 56);
    EXPECT_EQ(fleeingA.x, 184);
}

TEST_F(ExitMotion, ADefeatWithoutEffectsStillResetsTheFigure) {
    CombatantRecord& unit = battle->SideOf(RuleSide::A).combatants[0];
    unit.frame = 3;
    unit.motionDx = 9;
    battle->StartDefeatEffect(RuleSide::A, 0);
    EXPECT_EQ(unit.frame, 0);
    EXPECT_EQ(unit.frameCount, 2);
    EXPECT_EQ(unit.motionDx, 0);
    EXPECT_TRUE(battle->IsEffectIdle());
}

TEST_F(ExitMotion, TheLeadersFallTheOthersFallAndAnExitEachSoundTheirOwn) {
    BattleTables::soundMuteFlags = 0;
    const auto started = [](int id) {
        return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(2, id + 1)));
    };
    const struct {
        int index;
        bool exit;
        int sound;
    } cases[] = {{0, false, 95}, {3, false, 65}, {0, true, 68}, {3, true, 68}};
    for (const auto& c : cases) {
        // Must run before each case, which also expects the other two sounds to be silent, the one
        // from the case before among them.
        AudioManager::Update();
        if (c.exit) {
            battle->StartExitMotion(RuleSide::B, c.index);
        } else {
            battle->StartDefeatEffect(RuleSide::B, c.index);
        }
        for (const int sound : {95, 65, 68}) {
            EXPECT_EQ(started(sound), sound == c.sound) << "record " << c.index << ", sound " << sound;
        }
    }
}

}  // namespace
}  // namespace ember
