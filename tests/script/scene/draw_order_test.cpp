/*
 * Runs scene commands one at a time through RunAlone and reads back the render queues, turn values
 * and slot heights they leave on the stage. Where units matter, a test first fills in the slots of
 * _scene, since the commands pick their units from there. One object in the static ModelCacheB
 * carries state between a test's steps and must exist before its queue is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_caches.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class DrawOrderTest : public CurrentActionTest {
protected:
    // The cache is static and outlives the fixture, so the entry is dropped to let the next test
    // start without it.
    ~DrawOrderTest() override { TextStyleTables::ModelCacheB[kEntry].reset(); }

    int QueueOf(int unit) {
        if (unit < SceneStage::kSideSlots) {
            return Stage().Sprite(unit)->GetRenderQueue();
        }
        return Stage().Model(unit)->GetRenderQueue();
    }
    // Dereferences the entry unchecked, so GetCachedAnimationAlt(kEntry) has to run first.
    static int EntryQueue() { return TextStyleTables::ModelCacheB[kEntry]->Model().GetRenderQueue(); }

    static constexpr std::size_t kEntry = 30;
};

TEST_F(DrawOrderTest, TheUnitsThatTakeNoPartGoBehindTheStageAndComeBackToTheirOwnOrders) {
    _scene->_targetSlots = {0, 10};
    const int actor = QueueOf(0);
    const int target = QueueOf(10);
    RunAlone("OrderAndPoseA", "");
    EXPECT_EQ(QueueOf(1), 2619);
    EXPECT_EQ(QueueOf(2), 2619);
    EXPECT_EQ(QueueOf(11), 2619);
    EXPECT_EQ(QueueOf(0), actor) << "an actor who is also a target takes part";
    EXPECT_EQ(QueueOf(10), target);
    RunAlone("OrderAndPoseAStep", "");
    // Units 1 and 11 shared 2619 but return to 2655 and 2652, so each gets its own order back.
    EXPECT_EQ(QueueOf(1), 2655);
    EXPECT_EQ(QueueOf(11), 2652);
    EXPECT_EQ(QueueOf(0), actor);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(DrawOrderTest, ASceneModelTakesTheOrderThatItsWordOrNumberGives) {
    GetCachedAnimationAlt(kEntry);
    // A number is the order itself, while a word picks a fixed one; the unknown word other ends at
    // 2654.
    for (const auto& [argument, queue] :
         {std::tuple{"settwo_30_2700", 2700}, std::tuple{"settwo_30_amongfigures", 2659},
          std::tuple{"settwo_30_overactor", 2661}, std::tuple{"settwo_30_other", 2654}}) {
        RunAlone("OrderAndPoseBStep", argument);
        EXPECT_EQ(EntryQueue(), queue) << argument;
    }
    // The loop's last case left 2654 and both commands ask for 2700, so a wrongly accepted set
    // name would show.
    RunAlone("OrderAndPoseBStep", "setone_30_2700");
    RunAlone("OrderAndPoseBStep", "nosuchset_30_2700");
    EXPECT_EQ(EntryQueue(), 2654) << "another set, or no set, leaves it";
    EXPECT_EQ(TakeErrorCount(), 0) << "an entry not made yet is left alone";
}

TEST_F(DrawOrderTest, TheOrderIsPassedOnOnlyForAMemberOnAMemberInThePartysTable) {
    GetCachedAnimationAlt(kEntry);
    // Only the first row meets every condition; the others bring in an enemy target, an enemy
    // actor, no target, or another kind.
    for (const auto& [actor, targets, kind, passed] : {std::tuple{0, std::vector<int>{1}, SceneKind::AllySkill, true},
                                                       std::tuple{0, std::vector<int>{10}, SceneKind::AllySkill, false},
                                                       std::tuple{10, std::vector<int>{1}, SceneKind::AllySkill, false},
                                                       std::tuple{0, std::vector<int>{}, SceneKind::AllySkill, false},
                                                       std::tuple{0, std::vector<int>{1}, SceneKind::Plan, false}}) {
        // Set again for each row, or the first row's 2700 would remain in the rows that expect no
        // change.
        TextStyleTables::ModelCacheB[kEntry]->SetRenderQueue(5000);
        _scene->_actorSlots = {actor};
        _scene->_targetSlots = targets;
        _scene->_kind = kind;
        RunAlone("OrderAndPoseB", "settwo_30_2700");
        EXPECT_EQ(EntryQueue(), passed ? 2700 : 5000) << actor << " " << static_cast<int>(kind);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(DrawOrderTest, TheSecondPoseRaisesTheActingMembersByACellEachTimeAndIsClearedBySide) {
    _scene->_actorSlots = {0, 1};
    _scene->_targetSlots = {2, 10};
    const float y0 = Stage()._slotPositions[0].y;
    const float cell = static_cast<float>(SceneStage::GetCellDimension(0, 1));
    RunAlone("OrderAndPoseC", "self_3");
    EXPECT_EQ(Stage()._slotTurn[0], 2) << "value 3 stores 2";
    EXPECT_EQ(Stage()._slotTurn[1], 2);
    EXPECT_FLOAT_EQ(Stage()._slotPositions[0].y, y0 - cell);
    RunAlone("OrderAndPoseC", "self_3");
    EXPECT_FLOAT_EQ(Stage()._slotPositions[0].y, y0 - 2 * cell) << "and raises again each time";
    const float y2 = Stage()._slotPositions[2].y;
    RunAlone("OrderAndPoseC", "target_3");
    EXPECT_EQ(Stage()._slotTurn[2], 2);
    EXPECT_FLOAT_EQ(Stage()._slotPositions[2].y, y2) << "targets are not raised";
    RunAlone("OrderAndPoseC", "target_5");
    EXPECT_EQ(Stage()._slotTurn[2], 5);
    RunAlone("OrderAndPoseCStep", "self");
    EXPECT_EQ(Stage()._slotTurn[0], 0);
    EXPECT_EQ(Stage()._slotTurn[1], 0);
    EXPECT_EQ(Stage()._slotTurn[2], 5);
    // A word other than self clears the target side, where slot 2 still held 5.
    RunAlone("OrderAndPoseCStep", "anything");
    EXPECT_EQ(Stage()._slotTurn[2], 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(DrawOrderTest, ABadArgumentIsReportedOnceAndChangesNothing) {
    GetCachedAnimationAlt(kEntry);
    TextStyleTables::ModelCacheB[kEntry]->SetRenderQueue(5000);
    const auto turns = Stage()._slotTurn;
    // The rows lack an order, name a bad index, go beyond the cache, lack a value, or give one
    // that is no number. Expecting 1 each time relies on TakeErrorCount starting afresh once read.
    for (const auto& [name, argument] :
         {std::tuple{"OrderAndPoseBStep", "settwo_30"}, std::tuple{"OrderAndPoseBStep", "settwo_x_2700"},
          std::tuple{"OrderAndPoseBStep", "settwo_9999_2700"}, std::tuple{"OrderAndPoseC", "self"},
          std::tuple{"OrderAndPoseC", "self_up"}}) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " " << argument;
    }
    // Slot 3 is valid and comes first, yet the turns must still equal the copy, so the bad slot 40
    // has to stop the command before it writes to slot 3.
    _scene->_targetSlots = {3, 40};
    RunAlone("OrderAndPoseC", "target_4");
    EXPECT_EQ(TakeErrorCount(), 1) << "a target outside the stage";
    EXPECT_EQ(EntryQueue(), 5000);
    EXPECT_EQ(Stage()._slotTurn, turns);
}

}  // namespace
}  // namespace ember::test
