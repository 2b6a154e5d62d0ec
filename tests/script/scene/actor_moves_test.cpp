#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/battle/game_state.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member acts on the two enemies and moves about the stage from 30 pixels right of its home.
class ActorMovesTest : public CurrentActionTest {
protected:
    ActorMovesTest() { At(0) = Start(); }
    ~ActorMovesTest() override { GameState::EventCode28 = false; }
    engine::Vec2& At(int slot) { return Stage()._slotPositions[static_cast<std::size_t>(slot)]; }
    engine::Vec2 Home(int slot) { return engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(slot)]); }
    engine::Vec2 Start() { return Home(0) + engine::Vec2(30, 0); }
};

TEST_F(ActorMovesTest, EachStartAimsItsMoveAndTheStepsEndOnTheirCurvesLastPass) {
    struct Case {
        const char* command;
        bool skipping;
        engine::Vec2 end;
        int passes;
    };
    // Every move is "self", 3 frames, 7 to the right: the arc ends on the pass after its last frame, the eased steps
    // on their last frame.
    const std::vector<Case> cases{
        {"MoveActor", false, Home(0) + engine::Vec2(7, 0), 4},
        {"MoveActorQuickA", false, Home(0) + engine::Vec2(7, 0), 4},
        {"MoveActorQuickE", true, Home(0), 4},
        {"MoveActorBackEaseOut", false, Home(0) + engine::Vec2(-50, 0), 3},
        {"MoveActorBackEaseIn", true, Home(0), 3},
        {"MoveActorEaseIn", false, Home(0) + engine::Vec2(7, 0), 3},
        {"HopActorInPlace", false, Start() + engine::Vec2(7, 0), 4},
        {"StepActorForward", false, Start() + engine::Vec2(57, 0), 4},
        {"MoveActorNearOffset", false, Home(0) + engine::Vec2(7, 0), 4},
        {"MoveActorUnlessSkipping", false, Home(0) + engine::Vec2(7, 0), 4},
        {"MoveActorUnlessSkipping", true, Start(), 1},
    };
    for (const Case& c : cases) {
        GameState::EventCode28 = c.skipping;
        At(0) = Start();
        EXPECT_EQ(RunAlone(c.command, "self_3_7_0_0"), c.passes) << c.command;
        EXPECT_NEAR(At(0).x, c.end.x, 1e-3) << c.command << (c.skipping ? " skipping" : "");
        EXPECT_NEAR(At(0).y, c.end.y, 1e-3) << c.command;
    }
    // A skipped move is set up but queues no step.
    GameState::EventCode28 = true;
    Player().Queue().Clear();
    Player().Motion()._actorMoveFrame = 5;
    Player().Dispatch("MoveActorUnlessSkipping", "self_3_7_0_0");
    EXPECT_EQ(Player().Motion()._actorMoveFrame, 0);
    EXPECT_TRUE(Player().Queue().RestartPending());
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorMovesTest, AnUnknownPlaceKeepsTheLastDestinationAndAMovedActorIsLeftWhereItWasPut) {
    RunAlone("MoveActor", "target_2_0_0_0");
    EXPECT_EQ(At(0), Home(10));
    At(0) = Start();
    RunAlone("MoveActor", "nowhere_2_0_0_0");
    EXPECT_EQ(At(0), Home(10)) << "towards the previous destination";

    // Something moves the actor a pixel between the start and its first step.
    At(0) = Start();
    Player().Dispatch("MoveActor", "self_4_0_0_0");
    At(0).x += 1;
    EXPECT_EQ(RunAlone("MoveActorStep", "self_4_0_0_0"), 1);
    EXPECT_EQ(At(0), Start() + engine::Vec2(1, 0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorMovesTest, ADistanceCarriesTheMoveOnPastTheTargetAndMinusOneToTheEdgeOfThePlayArea) {
    const engine::Vec2 way = Home(10) - Start();
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    RunAlone("MoveActor", "target_1_0_0_0_plain_25");
    EXPECT_NEAR(At(0).x, Home(10).x + way.x * 25 / length, 1e-3);
    EXPECT_NEAR(At(0).y, Home(10).y + way.y * 25 / length, 1e-3);
    for (const char* still : {"target_1_0_0_0_plain_0", "target_1_0_0_0_plain_-2"}) {
        At(0) = Start();
        RunAlone("MoveActor", still);
        EXPECT_EQ(At(0), Home(10)) << still;
    }
    At(0) = Start();
    RunAlone("MoveActor", "target_1_0_0_0_plain_-1");
    const engine::Vec2 end = At(0);
    const bool onEdge = std::abs(end.x - 120) < 1e-3 || std::abs(end.x - 840) < 1e-3 || std::abs(end.y) < 1e-3 ||
                        std::abs(end.y - 540) < 1e-3;
    EXPECT_TRUE(onEdge) << end.x << ", " << end.y;
    const engine::Vec2 beyond = end - Home(10);
    EXPECT_NEAR(beyond.x * way.y - beyond.y * way.x, 0, 1e-2) << "along the way of the move";
    EXPECT_GT(beyond.x * way.x + beyond.y * way.y, 0) << "ahead of the target, not behind it";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorMovesTest, TheStepOutMovesTheActorOffItsHomeThroughThreePosesAndIsLeftOutWhenSkipping) {
    std::vector<int> poses;
    Stage()._unitStates[0] = 1;
    RunAlone("StepOutSequence", "", [&](int) {
        if (poses.empty() || poses.back() != Stage()._unitStates[0]) {
            poses.push_back(Stage()._unitStates[0]);
        }
    });
    EXPECT_EQ(poses, (std::vector<int>{1, 12, 6, 13, 6}));
    EXPECT_EQ(At(0), Home(0) + engine::Vec2(-40, 0));

    GameState::EventCode28 = true;
    At(0) = Start();
    Stage()._unitStates[0] = 1;
    EXPECT_EQ(RunAlone("StepOutSequence", ""), 1);
    EXPECT_EQ(At(0), Start());
    EXPECT_EQ(Stage()._unitStates[0], 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorMovesTest, AnEnemyMovingToTheCentreStandsByItsPicturesOwnUnscaledSize) {
    // A picture whose width or height does not survive the stage's scaling cut to whole pixels.
    std::size_t kind = 0;
    while (kind < GameState::EnemySpriteSizes.size()) {
        const engine::Vec2 size = GameState::EnemySpriteSizes[kind];
        if (std::floor(size.x * 2.25F) / 2.25F != size.x || std::floor(size.y * 1.95F) / 1.95F != size.y) {
            break;
        }
        ++kind;
    }
    ASSERT_LT(kind, GameState::EnemySpriteSizes.size());
    ASSERT_FALSE(GameState::EnemyEntries.empty());
    const int kept = GameState::EnemyEntries[0].KindId;
    GameState::EnemyEntries[0].KindId = static_cast<int>(kind);
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    Stage().SetCurrent(_scene.get());
    RunAlone("MoveActor", "centre_2_0_0_0");
    const engine::Vec2 size = GameState::EnemySpriteSizes[kind];
    EXPECT_FLOAT_EQ(At(10).x, 480 - size.x / 2);
    EXPECT_FLOAT_EQ(At(10).y, 270 + size.y);
    GameState::EnemyEntries[0].KindId = kept;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorMovesTest, AMoveByALargeFoeTellsItByItsPicturesSizeEvenWhereTheSlotMeasuresItsModel) {
    // In the escorted line's battle slot 10 measures the model it shows (188 x 166), which fits either reference
    // picture, whatever its record's picture.
    GameState::EventCode28 = true;
    Stage().LoadModelSlot(0, 257, 600, 300);
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    const int kept = GameState::EnemyEntries[0].KindId;
    const auto end = [&](const char* command, int picture) {
        GameState::EnemyEntries[0].KindId = picture;
        At(0) = Start();
        RunAlone(command, "target_1_0_0_0");
        return At(0);
    };
    constexpr int kSmallPicture = 0;    // 64 x 56: fits the reference 141 (112 x 128)
    constexpr int kLargePicture = 310;  // 136 x 168: wider and taller than either reference
    struct Case {
        const char* command;
        float shift;
    };
    // The large foe's move ends 20 further left and steps 20 further; the move past a small foe goes 50 beyond it.
    for (const Case& c : {Case{"MoveActorSizeAdjusted", -40}, Case{"MoveActorPastSmall", -50}}) {
        const engine::Vec2 small = end(c.command, kSmallPicture);
        const engine::Vec2 large = end(c.command, kLargePicture);
        EXPECT_FLOAT_EQ(large.x, small.x + c.shift) << c.command;
        EXPECT_FLOAT_EQ(large.y, small.y) << c.command;
    }
    GameState::EnemyEntries[0].KindId = kept;
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
