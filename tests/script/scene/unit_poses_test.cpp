/*
 * Checks which pose a member takes while it steps forward, guards, chooses in the menu or settles
 * at the end of a round. Poses are numbers in _unitStates, and the choice draws on the member's
 * condition or hit points, its slot flags, and its two reaction traits together with
 * GameState::StanceFromUnits. Most of the choices are laid out as tables, where each row writes
 * that state directly before the call. The stage, the unit and the static flags keep their values
 * from one row or check to the next, so the order of the rows and the resets between them matter.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "script/scene/command_args.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class UnitPoseTest : public StageTest {
protected:
    UnitPoseTest() { Enter(); }
};

TEST_F(UnitPoseTest, TheMemberWhoseTurnItIsStepsForwardInFourPosesAndTheEleventhCallReportsDone) {
    const std::vector<int> expected{2, 10, 5, 19, 19, 19, 19, 19, 19, 19};
    std::vector<int> shown;
    int calls = 0;
    bool done = false;
    // The bound of 20 stops a sequence that never reports done. The pose is recorded only on calls
    // that are not the last, which gives ten poses for eleven calls.
    while (!done && calls < 20) {
        done = Player().StepForwardPose(1);
        ++calls;
        if (!done) {
            shown.push_back(Stage()._unitStates[1]);
        }
    }
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(shown, expected);
    // _line is the count that these sequences share. Finishing one sets it back to 0, so that the
    // next starts with its first pose.
    EXPECT_EQ(Stage()._line, 0);

    // The list form counts the same way for every member on it; an empty list is done at once and counts nothing.
    Stage()._line = 0;
    EXPECT_TRUE(Stage().StepForwardPoses({}));
    EXPECT_EQ(Stage()._line, 0);
    EXPECT_FALSE(Stage().StepForwardPoses({0, 2}));
    EXPECT_EQ(Stage()._unitStates[0], 2);
    EXPECT_EQ(Stage()._unitStates[2], 2);
    // An abandoned sequence leaves the count where it stopped, and the next one goes on from there.
    EXPECT_FALSE(Stage().StepGuardPose(0));
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kBraced);
    EXPECT_FALSE(Stage().StepGuardPose(0));
    // From a count of 0 a guard takes four calls, as the next test shows. The single call for
    // members 0 and 2 had left the count at 1, so here the third call already reports done. The
    // count moves once for a call, not once for each member listed.
    EXPECT_TRUE(Stage().StepGuardPose(0)) << "the guard began on the count the step forward had reached";
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kTired);
}

TEST_F(UnitPoseTest, AMemberSettlesInThePoseThatItsChoicesAndItsHitPointsGive) {
    struct Case {
        int condition;
        bool active;
        bool braced;
        bool defending;
        int pose;
    };
    // The rows give an order of precedence: condition 1 is weak whatever else is set, then braced
    // wins over both active and defending, and with none of the flags set the member is tired.
    const std::vector<Case> cases{
        {0, true, false, false, stage_poses::kReady},     {0, false, false, false, stage_poses::kTired},
        {0, false, false, true, stage_poses::kDefending}, {0, false, true, true, stage_poses::kBraced},
        {0, true, true, false, stage_poses::kBraced},     {1, false, true, true, stage_poses::kWeak},
        {1, true, false, false, stage_poses::kWeak},
    };
    for (const Case& c : cases) {
        Stage()._slotConditions[2] = c.condition;
        Player().SetSlotState(2, c.active, c.braced, c.defending);
        EXPECT_EQ(Stage()._unitStates[2], c.pose) << c.condition << c.active << c.braced << c.defending;
        EXPECT_EQ(Stage()._slotFlagsB[2], c.braced) << "the choices are kept whatever the pose";
        EXPECT_EQ(Stage()._slotFlagsD[2], c.defending);
    }
    // Relies on the last row above having left condition 1 on member 2. A row added after it with
    // condition 0 would change the resting pose expected here.
    EXPECT_FALSE(Stage().StepGuardPose(2));
    EXPECT_FALSE(Stage().StepGuardPose(2));
    EXPECT_FALSE(Stage().StepGuardPose(2));
    EXPECT_TRUE(Stage().StepGuardPose(2));
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kWeak) << "a weak member rests weak after guarding";
}

TEST_F(UnitPoseTest, AMemberInACounterStanceWaitsBracedWhereTheBattleAsksForIt) {
    BattleUnit* unit = Stage().Unit(2);
    ASSERT_NE(unit, nullptr);
    struct Case {
        bool battleAsks;
        bool stanceA;
        bool stanceB;
        bool active;
        bool defending;
        int pose;
    };
    // SetSlotState is given false for braced in each of these rows, so a braced pose can come only
    // from a stance. Either stance is enough, and it wins over defending, but it counts only when
    // the battle asks and the member is no longer active.
    const std::vector<Case> cases{
        {true, true, false, false, false, stage_poses::kBraced},
        {true, false, true, false, true, stage_poses::kBraced},
        // Still to act, it stands ready whatever its stance.
        {true, true, true, true, false, stage_poses::kReady},
        {false, true, true, false, true, stage_poses::kDefending},
        {false, true, false, false, false, stage_poses::kTired},
        {true, false, false, false, false, stage_poses::kTired},
    };
    for (const Case& c : cases) {
        GameState::StanceFromUnits = c.battleAsks;
        unit->_reactionTraitA = c.stanceA;
        unit->_reactionTraitB = c.stanceB;
        Player().SetSlotState(2, c.active, false, c.defending);
        EXPECT_EQ(Stage()._unitStates[2], c.pose) << c.battleAsks << c.stanceA << c.stanceB << c.active << c.defending;
    }
    // The last row has already cleared both traits, so only the static flag is left to put back.
    GameState::StanceFromUnits = false;
}

TEST_F(UnitPoseTest, AtTheEndOfTheRoundABracedMemberSettlesAsItsFlagsSay) {
    struct Case {
        bool acted;
        bool defending;
        bool braced;
        int pose;
    };
    const std::vector<Case> cases{
        {true, false, false, stage_poses::kReady},
        {false, false, false, stage_poses::kTired},
        {true, true, false, stage_poses::kDefending},
        {false, true, true, stage_poses::kBraced},
    };
    for (const Case& c : cases) {
        // The member starts braced in each row, so any other pose at the end comes from the
        // settling. The last row ends braced because its own flag says so.
        Stage()._unitStates[0] = stage_poses::kBraced;
        Stage()._slotFlagsA[0] = c.acted;
        Stage()._slotFlagsD[0] = c.defending;
        Stage()._slotFlagsB[0] = c.braced;
        // Set before the scenes and expected to be false after them: settling the member uses the
        // flag up.
        Stage()._slotFlagsC[0] = true;
        // The first of two scenes leaves the pose alone; the round's last settles it.
        auto first = Action(SceneKind::EnemySkill, 10, 1, -1, 0);
        auto last = Action(SceneKind::EnemySkill, 10, 1, -1, 0);
        Start({first, last});
        bool keptUntilLast = true;
        for (int frame = 0; frame < 300 && _lastUpdate != 1; ++frame) {
            StageFrame();
            // ParticipantIndex is 0 while the first scene plays, so only its frames are sampled.
            // The frame that ends the run is left out, as the pose may have been settled by then.
            if (_lastUpdate != 1 && Player().ParticipantIndex() == 0) {
                keptUntilLast = keptUntilLast && Stage()._unitStates[0] == stage_poses::kBraced;
            }
        }
        // The 1 that ended this loop is cleared, so that the next row does not begin with it.
        _lastUpdate = 0;
        EXPECT_TRUE(keptUntilLast);
        EXPECT_EQ(Stage()._unitStates[0], c.pose) << c.acted << c.defending << c.braced;
        EXPECT_FALSE(Stage()._slotFlagsC[0]);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitPoseTest, TheMenusPosesFollowTheMembersHitPointsAndStances) {
    BattleUnit* unit = Stage().Unit(2);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->IsReadyForCommand());
    const int full = unit->GetMaxHp();
    // Hit points come first: 0 gives fallen, and 1 gives weak even in stance B. For a healthy
    // member the stances differ: B braces it whether or not the battle asks, A only when the
    // battle asks. With neither, the member takes the given code as its pose.
    struct Case {
        int hp;
        bool stanceA;
        bool stanceB;
        bool battleAsks;
        int refreshed;
    };
    // The code given is 8 throughout: a fallen member still takes 27.
    const std::vector<Case> cases{
        {0, false, false, false, stage_poses::kFallen},
        {1, false, true, false, stage_poses::kWeak},
        {full, false, false, false, 8},
        {full, false, true, false, stage_poses::kBraced},
        {full, true, false, false, 8},
        {full, true, false, true, stage_poses::kBraced},
    };
    for (const Case& c : cases) {
        // A fallen unit is not free to act; only an override leaves it taking commands.
        GameState::CommandOverride = c.hp == 0;
        unit->_hp.SetCurrent(c.hp);
        unit->_reactionTraitA = c.stanceA;
        unit->_reactionTraitB = c.stanceB;
        GameState::StanceFromUnits = c.battleAsks;
        // Cleared so that a pose left by the previous row cannot pass for this row's result.
        Stage()._unitStates[2] = 0;
        Stage().RefreshMemberPose(2, 8);
        EXPECT_EQ(Stage()._unitStates[2], c.refreshed) << c.hp << c.stanceA << c.stanceB << c.battleAsks;
    }
    GameState::StanceFromUnits = false;
    GameState::CommandOverride = false;
    unit->_reactionTraitA = false;
    unit->_reactionTraitB = false;
    unit->_hp.SetCurrent(full);
    Stage()._unitStates[2] = 0;
    // Healthy again and in no stance, the member takes the code it is given, whatever the number:
    // 14 becomes pose 14.
    Stage().RefreshMemberPose(2, 14);
    EXPECT_EQ(Stage()._unitStates[2], 14);

    for (const auto& [code, pose] : std::vector<std::pair<int, int>>{{47, stage_poses::kTired},
                                                                     {48, stage_poses::kDefending},
                                                                     {64, stage_poses::kDefending},
                                                                     {65, stage_poses::kTired}}) {
        // Tests both edges of a range of codes: 48 and 64 lie inside it and give defending, while
        // their neighbours 47 and 65 give tired.
        Stage().SetPosesForList({2}, code);
        EXPECT_EQ(Stage()._unitStates[2], pose) << code;
    }
    // The override keeps the member taking commands at 0 hit points, so it is the fallen state
    // that protects the pose here. Once it is lifted below, the same member takes no commands, and
    // pose 3 is left alone for that reason instead.
    GameState::CommandOverride = true;
    unit->_hp.SetCurrent(0);
    Stage()._unitStates[2] = stage_poses::kFallen;
    Stage().SetPosesForList({2}, 48);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kFallen) << "a fallen member keeps its pose";
    GameState::CommandOverride = false;
    Stage()._unitStates[2] = 3;
    Stage().RefreshMemberPose(2, 8);
    EXPECT_EQ(Stage()._unitStates[2], 3) << "a member that takes no commands is left alone";

    // Back from the menu: weak, braced where it was, else ready.
    for (const auto& [hp, before, after] :
         std::vector<std::tuple<int, int, int>>{{1, stage_poses::kBraced, stage_poses::kWeak},
                                                {full, stage_poses::kBraced, stage_poses::kBraced},
                                                {full, stage_poses::kDefending, stage_poses::kReady}}) {
        unit->_hp.SetCurrent(hp);
        Stage()._unitStates[2] = before;
        // Hit points are weighed before the old pose: 1 gives weak even to a braced member. At
        // full hit points braced is kept, while defending goes back to ready.
        Stage().ResetPosesForList({2});
        EXPECT_EQ(Stage()._unitStates[2], after) << hp << " " << before;
    }
    unit->_reactionTraitB = true;
    // The last row left the member ready at full hit points, so the braced pose can come only from
    // the stance just set.
    Stage().ResetPosesForList({2});
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kBraced) << "in the second stance";

    // Members in a stance are marked; the healthy ones stand braced.
    Stage()._unitStates[2] = stage_poses::kReady;
    // StanceFromUnits is off here, and a stance marks the member all the same.
    Stage().MarkFlaggedMembers();
    EXPECT_TRUE(Stage()._unitMarked[2]);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kBraced);
    EXPECT_FALSE(Stage()._unitMarked[1]);
    unit->_reactionTraitB = false;
    unit->_reactionTraitA = true;
    unit->_hp.SetCurrent(1);
    // The mark is cleared by hand, so the second call has to set it again, this time from the
    // other stance.
    Stage()._unitMarked[2] = false;
    Stage()._unitStates[2] = stage_poses::kWeak;
    Stage().MarkFlaggedMembers();
    EXPECT_TRUE(Stage()._unitMarked[2]);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kWeak) << "a weak member keeps its pose";
    unit->_reactionTraitA = false;

    // Slot 10 is the first enemy's and -1 comes before the first member. Both are refused with an
    // exception, by the single form as well as by the list form.
    EXPECT_THROW(Stage().RefreshMemberPose(10, 8), ScriptError);
    EXPECT_THROW(Stage().SetPosesForList({-1}, 8), ScriptError);
}

}  // namespace
}  // namespace ember::test
