/*
 * Drives trail, chain, spark and burst commands by hand and checks which slots or figure copies
 * they fill and where those stand. A test usually dispatches the starting command, clears the
 * queue so that the follow-up does not run by itself, and dispatches the step command with the
 * same argument as often as it needs. Where pieces have to play out, the stage is drawn after each
 * pass. Movement is imitated by writing the slot positions and the frame counters that the steps
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/commands/slot_burst_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ShotTrailTest : public CurrentActionTest {
protected:
    // Runs one command to its end and gives back the number of passes. Drawing after each pass
    // lets the models play on, which a wait for them depends on.
    int RunDrawn(const std::string& name, const std::string& argument) {
        return RunAlone(name, argument, [&](int) { Frame([&] { Stage().Draw(); }); });
    }
    // Counts the filled slots from the first up to, but not including, the last: (0, 8) looks at
    // slots 0 to 7.
    int LaidPieces(int from, int to) const {
        int laid = 0;
        for (int i = from; i < to; ++i) {
            laid += _player->Stage()._slots[static_cast<std::size_t>(i)] != nullptr ? 1 : 0;
        }
        return laid;
    }
};

TEST_F(ShotTrailTest, AnAimedTrailPastADodgeLaysTwiceThePiecesOverFourTimesTheLine) {
    Player().Dispatch("ShotTrailAimed", "20_4_0_0_target");
    Player().Queue().Clear();
    for (int pass = 1; pass <= 4; ++pass) {
        // The argument asks for four pieces, and one is laid on each pass.
        Player().Dispatch("ShotTrailAimedStep", "20_4_0_0_target");
    }
    EXPECT_EQ(LaidPieces(0, 8), 4);
    ASSERT_NE(Stage()._slots[3], nullptr);
    // Copied now, because the second trail lays its own pieces in the same slots. Slot 3 holds the
    // last of four pieces, which stands on the hit point.
    const engine::Vec2 hit = Stage()._slots[3]->GetScreenPosition();
    ASSERT_NE(Stage()._slots[0], nullptr);
    // One gap along the line. Three of the four gaps lie between this piece and the hit, so a
    // third of that distance further back is where the line starts.
    const engine::Vec2 first = Stage()._slots[0]->GetScreenPosition();

    _scene->_targetMarkA = {true, false};
    Player().Dispatch("ShotTrailAimed", "20_4_0_0_target");
    Player().Queue().Clear();
    for (int pass = 1; pass <= 8; ++pass) {
        Player().Dispatch("ShotTrailAimedStep", "20_4_0_0_target");
    }
    EXPECT_EQ(LaidPieces(0, 8), 8);
    // The line runs on three lengths past the aim (13 pixels beyond the target), so the fourth of eight pieces stands
    // half way along it.
    const engine::Vec2 start = first - (hit - first) / 3.0F;
    const engine::Vec2 missedFourth = Stage()._slots[3]->GetScreenPosition();
    // With the start at 0 and the hit at 100, the aim of a miss is at 113. The line is then 100
    // plus three times 113, or 439, and its half is 219.5: twice 100 plus 1.5 times 13.
    EXPECT_NEAR(missedFourth.x - start.x, 2 * (hit.x - start.x) + 1.5F * 13, 0.5F);
    EXPECT_GT(RunDrawn("ShotTrailAimedStep", "20_4_0_0_target"), 0);
    EXPECT_EQ(LaidPieces(0, 8), 0) << "each piece is put away once it has played";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShotTrailTest, AChainLaysAPieceForEachTargetOnItsIntervalAndVanishesWhole) {
    Player().Dispatch("TargetChain", "20_3_0_0_30_target_3");
    Player().Queue().Clear();
    std::vector<int> laid;
    for (int pass = 1; pass <= 7; ++pass) {
        Player().Dispatch("TargetChainStep", "20_3_0_0_30_target_3");
        // The two targets' pieces are kept apart: the first target's in slots from 0, the second's
        // in slots from 10.
        laid.push_back(LaidPieces(0, 3) + LaidPieces(10, 13));
    }
    // Pieces on passes 1, 4 and 7, one for each of the two targets each time.
    EXPECT_EQ(laid, (std::vector<int>{2, 2, 2, 4, 4, 4, 6}));
    // The lift raises the middle of the line; the last piece is on the end point.
    ASSERT_NE(Stage()._slots[2], nullptr);
    EXPECT_NEAR(Stage()._slots[2]->GetScreenPosition().x, Player().Motion()._slotMoveTo[0].x, 1e-3F);
    EXPECT_NEAR(Stage()._slots[2]->GetScreenPosition().y, Player().Motion()._slotMoveTo[0].y, 1e-3F);
    EXPECT_GT(RunDrawn("TargetChainStep", "20_3_0_0_30_target_3"), 0);
    EXPECT_EQ(LaidPieces(0, 20), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShotTrailTest, ASparkShowsOnlyOnAPlainHitAndABurstStandsFarBeforeTheWideSprite) {
    _scene->_targetMarkA = {true, false};
    // Place 0 is the missed target, while -1 and 2 lie outside the list of two. None of them
    // queues a wait, and the count at the end shows that none is reported as an error.
    for (const std::string place : {"0", "-1", "2"}) {
        Player().Queue().Clear();
        Player().Dispatch("HitSpark", place);
        EXPECT_TRUE(Player().Queue().Empty()) << place;
    }
    _scene->_targetSlots = {1, 11};
    _scene->_targetMarkA = {false, false};
    Player().Queue().Clear();
    Player().Dispatch("HitSpark", "0");
    ASSERT_NE(Stage()._slots[0], nullptr);
    EXPECT_EQ(Stage()._slots[0]->GetScale().x, -1) << "mirrored on a member";
    EXPECT_EQ(Stage()._slots[0]->GetScreenPosition(), Stage()._slotPositions[1] + engine::Vec2(20, -20));
    EXPECT_GT(RunDrawn("HitSparkWait", "0"), 0);
    EXPECT_EQ(Stage()._slots[0], nullptr);

    Player().Dispatch("ActorBurst", "185_30");
    ASSERT_NE(Stage()._slots[30], nullptr);
    // The burst is placed from the actor, not from a target: 100 to the right of slot 0 and 22
    // above it.
    EXPECT_EQ(Stage()._slots[30]->GetScreenPosition(), Stage()._slotPositions[0] + engine::Vec2(100, -22));
    ASSERT_EQ(Player().Queue().Pending().size(), 1U);
    // Of the argument 185_30 only the slot is passed on to the wait.
    EXPECT_EQ(Player().Queue().Pending()[0].argument, "30");
    EXPECT_GT(RunDrawn("SlotBurstWait", "30"), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShotTrailTest, TheCopiesOfATrailJoinOneAPassAndABurstFlaresAtOne) {
    SharedMotion& motion = Player().Motion();
    Player().Dispatch("ActorTrail", "3_5");
    Player().Queue().Clear();
    // A reference, so writing to it moves the actor on the stage, while home is a copy and keeps
    // the starting point.
    engine::Vec2& actor = Stage()._slotPositions[0];
    const engine::Vec2 home = actor;
    std::vector<bool> done;
    for (int pass = 1; pass <= 6; ++pass) {
        actor = home + engine::Vec2(static_cast<float>(-10 * pass), 0);
        // The step ends by this counter and not by its own passes, so the test has to advance it
        // as a move would.
        motion._actorMoveFrame = pass;
        done.push_back(Player().Dispatch("ActorTrailStep", "3_5"));
        Frame([&] { Stage().Draw(); });
    }
    // The step ends on the first pass whose move has gone past frame 5.
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, false, true}));
    // The actor stood at -60 on pass 6 and at -40 on pass 4, so this burst belongs at -40, lifted
    // by 22.
    Player().Dispatch("TrailBurst", "2");
    ASSERT_NE(Stage()._slots[2], nullptr);
    // Copy 2 stands where the actor stood two passes before the last.
    EXPECT_EQ(Stage()._slots[2]->GetScreenPosition(), home + engine::Vec2(-40, -22));
    Screenshot("trail_burst");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShotTrailTest, AMembersTrailUsesTheSevenCopiesOfItsOwnSlotAndFollowsThatMember) {
    SharedMotion& motion = Player().Motion();
    const TrailImageCommands& trail = Player().TrailImages();
    const engine::Vec2 actorHome = Stage()._slotPositions[0];
    engine::Vec2& member = Stage()._slotPositions[2];
    const engine::Vec2 home = member;
    Player().Dispatch("SlotTrail", "3_4_2");
    Player().Queue().Clear();
    std::vector<bool> done;
    for (int pass = 1; pass <= 5; ++pass) {
        member = home + engine::Vec2(static_cast<float>(12 * pass), 0);
        // Each member has a move frame of its own; the actor's counter plays no part here.
        motion._memberMoveFrame[2] = pass;
        done.push_back(Player().Dispatch("SlotTrailStep", "3_4_2"));
    }
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, true}));
    // After five passes copy i stands where the member stood i passes before.
    for (int i = 0; i < 3; ++i) {
        // Slot 2 owns the copies from 14 on, since 2 times 7 is 14. Copies 14, 15 and 16 stand 60,
        // 48 and 36 from home.
        EXPECT_EQ(trail.FigurePosition(14 + i), home + engine::Vec2(static_cast<float>(12 * (5 - i)), 0)) << i;
    }
    EXPECT_EQ(trail.FigurePosition(17), engine::Vec2(0, 0)) << "the fourth copy of the slot was not asked for";
    // The first copies of slots 0 and 1. Either would stand at 60, the newest position, had the
    // trail taken the wrong slot's copies.
    for (const int other : {0, 7}) {
        EXPECT_NE(trail.FigurePosition(other), home + engine::Vec2(60, 0)) << "copy " << other << " is another's";
    }
    EXPECT_EQ(Stage()._slotPositions[0], actorHome);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
