/*
 * Steps the pull-and-throw command pass by pass and checks where the targets stand, which cues are
 * queued on which pass, and when the action ends. Run starts the command, then drives its poll by
 * hand and gathers the cues by pass number. The throw moves on cached model 145, which the fixture
 * makes beforehand. A second target starts 17 passes after the first, and the steps of both feed
 * one closing count.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class PullThrowTest : public CurrentActionTest {
protected:
    // The returned model is not kept here because the cache holds it. It has to exist before the
    // command starts, or the command reports an error and ends on its first pass.
    PullThrowTest() { GetCachedAnimationAlt(145); }
    // The cache is static and outlives the test, so the model is dropped here and the next test
    // starts without it.
    ~PullThrowTest() override { TextStyleTables::ModelCacheB[145].reset(); }

    /// Runs the pull, its poll alone, pass after pass; what each pass cued, by pass, and the passes until it ended.
    int Run(std::map<int, std::vector<std::string>>& cues, const std::function<void(int)>& each = {}) {
        Player().Queue().Clear();
        Player().Dispatch("PullThrowA", "");
        // Clearing the queue removes the poll that the start command queued, so the step runs once
        // a pass, by the loop's own Dispatch.
        Player().Queue().Clear();
        for (int pass = 1; pass < 200; ++pass) {
            const bool done = Player().Dispatch("PullThrowAStep", "");
            for (const auto& command : Player().Queue().Pending()) {
                // An entry comes into being only for a pass that queued something. Reading the
                // cues of a quiet pass with [] gives an empty list.
                cues[pass].push_back(command.name + ":" + command.argument);
            }
            Player().Queue().Clear();
            if (each) {
                each(pass);
            }
            // The end is tested after the cues and the callback, so the last pass is recorded too;
            // the commands that close the action are queued on that very pass. A result of -1
            // means that 199 passes did not end it.
            if (done) {
                return pass;
            }
        }
        return -1;
    }
    engine::Vec2 At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
};

TEST_F(PullThrowTest, OneTargetIsDrawnInFlungAndCarriedHomeWhileTheClosingChainEndsTheAction) {
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    const engine::Vec2 home(Stage()._slotBasePositions[10]);
    const engine::Vec2 actor = At(0);
    std::map<int, std::vector<std::string>> cues;
    std::map<int, engine::Vec2> points;
    // Home on pass 26, where the closing counter starts at 1; each later pass's step sees it and counts it on.
    EXPECT_EQ(Run(cues, [&](int pass) { points[pass] = At(10); }), 26 + 35);
    EXPECT_EQ(cues[14], (std::vector<std::string>{"MissSoundForUnit:10", "IfUnitHit_HitSound:11_0_10",
                                                  "IfUnitHit_HitSound:13_0_10"}));
    EXPECT_EQ(cues[18], std::vector<std::string>{"ActorSwingFront:plain"});
    EXPECT_EQ(points[18].x, actor.x - 10) << "beside the actor on pass 18";
    EXPECT_EQ(points[22], engine::Vec2(120, 270)) << "flung to the left middle";
    EXPECT_EQ(points[26], home);
    EXPECT_EQ(TextStyleTables::ModelCacheB[145]->GetFrame(), 70);
    // Pass 26 + n sees the closing count at n, so the fade comes at count 24 in pass 50 and the
    // end at count 35 in pass 61.
    EXPECT_EQ(cues[26 + 24], (std::vector<std::string>{"SeFadeStop:13_200", "FadeOut:0"}));
    EXPECT_EQ(cues[26 + 35], (std::vector<std::string>{"ResetTargetOrder:", "EndScript:"}));
    EXPECT_EQ(Stage().Model(10)->GetRenderQueue(), 2661);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PullThrowTest, AMarkedTargetGetsItsCuesButNeverMovesAndTheNextStartsWhenTheFirstIsIn) {
    _scene->_targetSlots = {10, 11};
    _scene->_targetMarkA = {true, false};
    const engine::Vec2 first = At(10);
    const engine::Vec2 second = At(11);
    std::map<int, std::vector<std::string>> cues;
    std::map<int, engine::Vec2> firstPoints;
    std::map<int, engine::Vec2> secondPoints;
    // The positions are copied after each pass, so the whole course of both targets can be checked
    // afterwards, not just where they end.
    const int passes = Run(cues, [&](int pass) {
        firstPoints[pass] = At(10);
        secondPoints[pass] = At(11);
    });
    // The second's first pass comes in the first's 18th, so it is home in pass 43; from then on both targets' steps
    // count the closing chain on, two a pass, and it reaches 35 in pass 61.
    EXPECT_EQ(passes, 61);
    EXPECT_EQ(cues[14].size(), 3U) << "the marked target's cues still come";
    EXPECT_EQ(cues[18].front(), "ActorSwingFront:plain");
    for (const auto& [pass, point] : firstPoints) {
        EXPECT_EQ(point, first) << pass;
    }
    EXPECT_EQ(secondPoints[17], second);
    EXPECT_NE(secondPoints[18], second) << "the second starts in the pass in which the first reaches 18";
    // The second target's own pass n is pass 17 + n of the run, so its three cues of pass 14 fall
    // in pass 31.
    EXPECT_EQ(cues[17 + 14].size(), 3U);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PullThrowTest, AsEachTargetIsNearlyInItsBlowAndWhooshAreHeardWhenItWasHitAndTheMissWhenItWasNot) {
    _scene->_targetSlots = {10, 11};
    _scene->_targetMarkA = {false, true};
    const auto started = [](int number) {
        return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(0, number)));
    };
    std::map<int, std::vector<std::string>> cues;
    Run(cues);
    // Pass 14 of each target, the second's coming 17 passes after the first's, played as the queue would play them.
    for (const auto& [pass, hit] : {std::pair{14, true}, std::pair{17 + 14, false}}) {
        // The update makes the audio manager forget the sounds started so far. Without it the blow
        // heard for the first target would still count when the second, a miss, is checked.
        AudioManager::Update();
        std::vector<std::pair<std::string, std::string>> pending;
        for (const std::string& cue : cues[pass]) {
            // Run joined name and argument with a colon. Cutting at the first one gives both back,
            // even if the argument held another.
            const std::size_t colon = cue.find(':');
            pending.emplace_back(cue.substr(0, colon), cue.substr(colon + 1));
        }
        // A conditional cue does not sound by itself but queues an inner command, so what a round
        // queues is played in the next. Four rounds are the limit, which keeps a command that
        // queues itself again from looping for ever.
        for (int round = 0; round < 4 && !pending.empty(); ++round) {
            for (const auto& [name, argument] : pending) {
                EXPECT_TRUE(FindSceneCommand(name).has_value()) << name << " is no command";
                Player().Dispatch(name, argument);
            }
            // The list is emptied only after the loop over it has finished, then filled from the
            // queue for the next round.
            pending.clear();
            for (const auto& command : Player().Queue().Pending()) {
                pending.emplace_back(command.name, command.argument);
            }
            Player().Queue().Clear();
        }
        EXPECT_EQ(started(scene_keywords::kPullBlowSound), hit) << pass;
        EXPECT_EQ(started(scene_keywords::kPullWhooshSound), hit) << pass;
        EXPECT_EQ(started(221), !hit) << pass << ": the miss";
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PullThrowTest, ThePullWithoutItsSceneModelOrWithBadTargetsIsReportedAndMovesNothing) {
    TextStyleTables::ModelCacheB[145].reset();
    // This copy of the positions is compared after all three refusals, so a target moved by any of
    // them would show.
    const auto before = Stage()._slotPositions;
    EXPECT_EQ(RunAlone("PullThrowA", ""), 1);
    EXPECT_EQ(TakeErrorCount(), 1) << "the model that the throw moves on was never made";
    GetCachedAnimationAlt(145);
    _scene->_targetSlots = {10, 30};
    RunAlone("PullThrowA", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "a target outside the stage";
    // Slot 10 is a good target, so the number of entries, eleven, is the one thing wrong with this
    // list.
    _scene->_targetSlots = std::vector<int>(11, 10);
    RunAlone("PullThrowA", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "more targets than counters";
    EXPECT_EQ(Stage()._slotPositions, before);
    EXPECT_TRUE(Player().Queue().Empty());
}

}  // namespace
}  // namespace ember::test
