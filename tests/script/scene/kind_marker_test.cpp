/*
 * Plays the kind marker commands to their end and checks the markers and the sound pairs they ask
 * for. The kinds come from _targetExtras, read by place, and decide which pair is asked for.
 * Markers A to C stand in stage slots and D in an entry of TextStyleTables::ModelCacheA, which
 * outlives a test. Sound pairs gather on the player until they are reset, so later runs in a test
 * add to earlier ones. The last test plays two whole scripts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

/// Three members act together, with the sword's, the rapier's and the axe's kinds.
class KindMarkerTest : public CurrentActionTest {
protected:
    KindMarkerTest() {
        _scene->_actorSlots = {0, 1, 4};
        _scene->_targetExtras = {1, 3, 5};
        Player().ResetSoundPairs();
    }
    ~KindMarkerTest() override {
        // The cache does not belong to the fixture, so a glow left in it by one test would still
        // be there for the next.
        for (auto& entry : TextStyleTables::ModelCacheA) {
            entry.reset();
        }
    }

    // A negative first number marks a free slot, which is skipped. The pairs come back in slot
    // order.
    std::vector<std::pair<int, int>> Pairs() const {
        std::vector<std::pair<int, int>> pairs;
        for (std::size_t slot = 0; slot < SceneScriptPlayer::kSoundPairSlots; ++slot) {
            if (_player->_soundPairFirst[slot] >= 0) {
                pairs.emplace_back(_player->_soundPairFirst[slot], _player->_soundPairSecond[slot]);
            }
        }
        return pairs;
    }
};

TEST_F(KindMarkerTest, EveryActorGetsItsKindsMarkerWhichFollowsItAndTheRapiersStaysTwoPassesLonger) {
    std::vector<int> present;
    engine::Vec2 followed{};
    const int passes = RunAlone("KindMarkerA", "", [&](int pass) {
        int count = 0;
        // Markers stand in slots 0 to 2 by the actor's place in the list, not by the actor's own
        // slot: actor 4 has its marker in slot 2.
        for (int slot = 0; slot < 3; ++slot) {
            count += Stage().Slot(slot) != nullptr ? 1 : 0;
        }
        present.push_back(count);
        if (pass == 1) {
            EXPECT_EQ(Stage().Slot(0)->Model().GetRenderQueue(), 2661) << "the leader's marker stands in front";
            EXPECT_EQ(Stage().Slot(1)->Model().GetRenderQueue(), 2659);
            EXPECT_EQ(Stage().Slot(2)->Model().GetRenderQueue(), 2663) << "the fifth place's";
            EXPECT_EQ(Stage().Slot(1)->GetAnimationIndex(), 5) << "the rapier's marker plays its sixth animation";
            // Actor 4 is moved after pass 1, so its marker reaches the expected point, 22 pixels
            // above the new position, only if pass 2 places it afresh.
            Stage()._slotPositions[4] += engine::Vec2(30, 0);
        }
        if (pass == 2) {
            followed = Stage().Slot(2)->GetScreenPosition();
        }
    });
    EXPECT_EQ(passes, 8) << "the rapier's marker goes on the eighth pass";
    EXPECT_EQ(present, (std::vector<int>{3, 3, 3, 3, 3, 1, 1, 0}));
    EXPECT_EQ(followed, Stage()._slotPositions[4] - engine::Vec2(0, 22));
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{66, 63}, {71, 60}, {69, 61}})) << "pairs D, E and A";
    _scene->_targetExtras = {2};
    EXPECT_EQ(RunAlone("KindMarkerA", ""), 6) << "without the rapier's kinds the markers go on the sixth pass";
    _scene->_actorSlots.clear();
    EXPECT_EQ(RunAlone("KindMarkerA", ""), 1) << "no actors, no markers";
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KindMarkerTest, TheSixthPairIsDroppedWhenFiveWait) {
    _scene->_targetExtras = {19, 19, 19};
    RunAlone("KindMarkerA", "");
    // Three actors ask for a pair in each run, six in all against five slots; the sixth is dropped
    // without an error.
    RunAlone("KindMarkerA", "");
    EXPECT_EQ(Pairs().size(), 5U);
    EXPECT_EQ(Pairs().back(), std::make_pair(72, 59)) << "pair F";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KindMarkerTest, AUnitsMarkerEndsOnItsThirteenthPassAndItsSlotKeepsAnEmptyObject) {
    std::vector<engine::Vec2> points;
    // The argument is the stage slot, 11, and a place in the list of kinds, 1. The model goes on
    // pass 13, so 12 points are gathered; the object stays, unlike the markers of KindMarkerA,
    // whose slots become null.
    EXPECT_EQ(RunAlone("KindMarkerB", "11_1",
                       [&](int) {
                           if (Stage().Slot(11)->HasModel()) {
                               points.push_back(Stage().Slot(11)->GetScreenPosition());
                           }
                       }),
              13);
    ASSERT_NE(Stage().Slot(11), nullptr);
    EXPECT_FALSE(Stage().Slot(11)->HasModel());
    EXPECT_EQ(points.size(), 12U);
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{71, 60}})) << "the kind at place 1, the rapier's";
    // Place 3 lies past the three kinds and gives the same pair that kind 1 gives in the first
    // test. The rapier's pair still waits, so the new one is last.
    RunAlone("KindMarkerB", "1_3");
    EXPECT_EQ(Pairs().back(), std::make_pair(66, 63)) << "a place past the list shows any other kind";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KindMarkerTest, TheTargetsMarkStandsAtItsMiddleUntilItHasPlayed) {
    engine::Vec2 at{};
    const int passes = RunAlone("KindMarkerC", "2_2", [&](int pass) {
        if (pass == 1) {
            at = Stage().Slot(12)->GetScreenPosition();
        }
        // The command waits for the mark's animation, which the test moves on by hand after every
        // pass. The slot is empty after the last pass, hence the check.
        if (DisplayObject* mark = Stage().Slot(12)) {
            mark->Update();
        }
    });
    EXPECT_GT(passes, 10);
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    EXPECT_EQ(at, Stage().GetPosition(middle, false, false));
    EXPECT_EQ(Stage().Slot(12), nullptr);
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{69, 61}})) << "the axe's pair";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KindMarkerTest, TheGlowPlaysTheAnimationOfTheFirstKindAndSinksOnItsThirdPass) {
    const struct {
        int kind;
        int animation;
        std::size_t pairs;
        // Only whether this is 2659 is compared, so 2650 stands for any other queue. With kind 16
        // the glow must still have 2659 on pass 3; with the others it must have left it.
        int queueAfterThree;
    } cases[] = {{23, 10, 1, 2650}, {16, 4, 1, 2659}, {9, 0, 0, 2650}, {0, 0, 0, 2650}};
    for (const auto& row : cases) {
        _scene->_targetExtras = {row.kind};
        Player().ResetSoundPairs();
        int animation = -1;
        int queue = -1;
        const int passes = RunAlone("KindMarkerD", "60", [&](int pass) {
            auto& glow = TextStyleTables::ModelCacheA[60];
            if (pass == 1) {
                animation = glow->GetAnimationIndex();
            }
            if (pass == 3) {
                queue = glow->Model().GetRenderQueue();
            }
            if (glow) {
                glow->Update();
            }
        });
        EXPECT_GT(passes, 3) << row.kind;
        EXPECT_EQ(animation, row.animation) << row.kind;
        EXPECT_EQ(Pairs().size(), row.pairs) << row.kind;
        EXPECT_EQ(queue == 2659, row.queueAfterThree == 2659) << row.kind;
        EXPECT_EQ(TextStyleTables::ModelCacheA[60], nullptr) << "the entry is emptied";
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KindMarkerTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"KindMarkerB", "20_0"},  {"KindMarkerB", "0_-3"},  {"KindMarkerB", "x_0"}, {"KindMarkerC", "90_0"},
        {"KindMarkerC", "0_-1"},  {"KindMarkerD", "121"},   {"KindMarkerD", "6a"},  {"KindMarkerBStep", ""},
        {"KindMarkerCStep", "z"}, {"KindMarkerDStep", "-1"}};
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        for (int slot = 0; slot < 20; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << name << ":" << argument << " " << slot;
        }
    }
    // Actor 0 is valid and stands first, yet gets no marker and no sound pair: one actor outside
    // the stage stops the command before it shows anything.
    _scene->_actorSlots = {0, 25};
    RunAlone("KindMarkerA", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "an actor outside the stage";
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_TRUE(Pairs().empty());
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(StageTest, TheWeaponArtsOfTheKindMarkersPlayToTheirEnd) {
    Enter();
    for (const auto& [script, pictures] :
         {std::pair{74, std::map<int, std::string>{{5, "kind_gale_cut_markers"}, {24, "kind_gale_cut_ring"}}},
          std::pair{75, std::map<int, std::string>{{8, "kind_lamp_swing_glow"}}}}) {
        auto scene = Action(SceneKind::AllySkill, 0, 10, script, 5);
        // The action is given the rapier's kind, 3, before it is played, since the markers take
        // their kind from the scene.
        scene->_targetExtras = {3};
        EXPECT_TRUE(PlayShowing(scene, pictures)) << script;
        EXPECT_EQ(TakeErrorCount(), 0) << script;
    }
}

}  // namespace
}  // namespace ember::test
