/*
 * Checks the scene commands SpriteSweepA, SpriteSweepB and SpriteSweepC, and then two whole plans,
 * pass by pass. The tests set the actors and targets on the shared scene, run a command and record
 * positions, poses or queued sounds under the pass number, which starts at 1. Expected positions
 * are worked out from the stage's own slot positions, so they follow the layout. Most tests also
 * check which slots are empty at the end, since a sprite left behind would stand in the way of the
 * next command.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "script/scene/scene_command_names.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class SpriteSweepTest : public CurrentActionTest {
protected:
    /// Runs the command, stepping every sprite's animation as the stage does each frame.
    int RunStepping(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {}) {
        // The callback runs before the sprites are stepped, so what it records for a pass does not
        // yet include that pass's animation step.
        return RunAlone(name, argument, [&](int pass) {
            if (each) {
                each(pass);
            }
            for (int slot = 0; slot < 30; ++slot) {
                if (DisplayObject* sprite = Stage().Slot(slot); sprite != nullptr && sprite->HasModel()) {
                    sprite->Update();
                }
            }
        });
    }
};

TEST_F(SpriteSweepTest, TheActorsSpritesSetOffOneAfterAnotherAndReachTheFarPointOnTheTwentyFirstPass) {
    _scene->_actorSlots = {0, 1, 2};
    std::vector<int> shownOnPass(3, 0);
    std::map<int, engine::Vec2> first;
    std::vector<int> poses;
    const engine::Vec2 home = Stage()._slotPositions[0] - engine::Vec2(0, 22);
    RunStepping("SpriteSweepA", "0", [&](int pass) {
        for (int slot = 0; slot < 3; ++slot) {
            // The zero test comes first so that a slot is no longer read once its first showing is
            // noted; the command empties the slots by its end. Until then each of the three must
            // hold a sprite, even while hidden.
            if (shownOnPass[static_cast<std::size_t>(slot)] == 0 && Stage().Slot(slot)->IsVisible()) {
                shownOnPass[static_cast<std::size_t>(slot)] = pass;
            }
        }
        if (Stage().Slot(0) != nullptr && Stage().Slot(0)->HasModel()) {
            first[pass] = Stage().Slot(0)->GetScreenPosition();
        }
        poses.push_back(Stage()._unitStates[0]);
    });
    EXPECT_EQ(shownOnPass, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(first[5], home) << "it waits five passes";
    // The way out is 500 pixels in sixteen equal steps of 31.25. Starting from home on pass 5, the
    // sprite is one step out on pass 6 and all sixteen on pass 21, and sixteen more passes bring
    // it home on pass 37.
    EXPECT_EQ(first[6], home + engine::Vec2(-500.0F / 16, 0));
    EXPECT_EQ(first[21], home + engine::Vec2(-500, 0));
    EXPECT_EQ(first[37], home) << "back at its start on the 37th";
    EXPECT_EQ(poses[0], 23);
    EXPECT_EQ(poses[2], 25);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Stage().Slot(slot), nullptr);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteSweepTest, TheSwayOfModeFourTurnsTheFirstTwoOneWayAndModeFiveByTheSlot) {
    // Each sign gives the direction of the vertical sway for the actor at the same index: -1 moves
    // towards smaller y, 1 towards larger y, and 0 means no sway, as in mode 3.
    const struct {
        int mode;
        std::vector<int> actors;
        std::vector<float> signs;
    } cases[] = {{4, {0, 1, 2}, {-1, -1, 1}}, {5, {0, 1, 2}, {1, -1, 1}}, {3, {0, 1, 2}, {0, 0, 0}}};
    for (const auto& row : cases) {
        _scene->_actorSlots = row.actors;
        std::vector<float> dy(3, 0);
        std::vector<engine::Vec2> starts(3);
        RunStepping("SpriteSweepA", std::to_string(row.mode), [&](int pass) {
            if (pass == 1) {
                for (int i = 0; i < 3; ++i) {
                    starts[static_cast<std::size_t>(i)] = Player().Motion()._slotMoveFrom[static_cast<std::size_t>(i)];
                }
            }
            for (int i = 0; i < 3; ++i) {
                const DisplayObject* sprite = Stage().Slot(i);
                // The sway is sampled at one fixed move frame of each slot, not on a fixed pass,
                // because the sprites set off at different times.
                if (Player().Motion()._slotMoveFrame[static_cast<std::size_t>(i)] == 9 && sprite != nullptr) {
                    dy[static_cast<std::size_t>(i)] =
                        sprite->GetScreenPosition().y - starts[static_cast<std::size_t>(i)].y;
                }
            }
        });
        for (std::size_t i = 0; i < 3; ++i) {
            // 0.19634955 is a sixteenth of pi, so four of them make a quarter of pi. The sine is
            // about 0.7071 and the expected offset about 141.4 pixels up or down.
            const float expected = row.signs[i] * 200 * std::sin(4 * 0.19634955F);
            EXPECT_NEAR(dy[i], expected, 1e-3F) << row.mode << " " << i;
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteSweepTest, TheTargetsSparklesWakeSixPassesApartEachWithTwoSounds) {
    _scene->_targetSlots = {10, 11, 1};
    _scene->_targetMarkA = {false, false, false};
    std::map<int, int> sounds;
    Player().Queue().Clear();
    Player().Dispatch("SpriteSweepB", "");
    // What the start queued is dropped, and the loop then dispatches the step itself, once a pass.
    // With the queue also emptied after each pass, the pending commands are just those of the
    // current step.
    Player().Queue().Clear();
    int pass = 0;
    for (pass = 1; pass < 200; ++pass) {
        const bool done = Player().Dispatch("SpriteSweepBStep", "");
        for (const PendingCommand& command : Player().Queue().Pending()) {
            EXPECT_EQ(command.name, SceneCommandText(SceneCommand::SePlayAtUnit));
            ++sounds[pass];
        }
        Player().Queue().Clear();
        for (int slot = 10; slot < 13; ++slot) {
            if (DisplayObject* sprite = Stage().Slot(slot); sprite != nullptr && sprite->HasModel()) {
                sprite->Update();
            }
        }
        if (done) {
            break;
        }
    }
    // Three targets six passes apart wake on passes 1, 7 and 13, with two sounds each. Passes
    // without a sound have no entry, so the map comparison also proves the silence between them.
    EXPECT_EQ(sounds, (std::map<int, int>{{1, 2}, {7, 2}, {13, 2}}));
    EXPECT_GT(pass, 13);
    EXPECT_EQ(Stage().Slot(12), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteSweepTest, TheTrainGoesOutInEightPassesIsHeldAndComesBackByTheThirtyFirst) {
    for (const auto& [word, pieces] : {std::pair{"train", 4}, std::pair{"long", 8}}) {
        const glm::ivec2 actor = Stage()._slotBasePositions[0];
        const glm::ivec2 target = Stage()._slotBasePositions[10];
        const engine::Vec2 start(static_cast<float>(actor.x), static_cast<float>(actor.y) - 50);
        const engine::Vec2 end(static_cast<float>(target.x) + 5, static_cast<float>(target.y) - 10);
        std::map<int, engine::Vec2> last;
        int count = 0;
        const int passes = RunAlone("SpriteSweepC", word, [&](int pass) {
            count = 0;
            for (int slot = 0; slot < 8; ++slot) {
                count += Stage().Slot(slot) != nullptr ? 1 : 0;
            }
            // Follows the last piece of the train: slot 3 for the four pieces of the first word,
            // slot 7 for the eight of the second.
            if (DisplayObject* piece = Stage().Slot(pieces - 1); piece != nullptr && piece->HasModel()) {
                last[pass] = piece->GetScreenPosition();
            }
        });
        EXPECT_EQ(passes, 32) << word;
        // On the way out, pass p stands at (p + 1) / 9 of the distance: 2/9 on pass 1 and 9/9, the
        // end point, on pass 8.
        EXPECT_NEAR(last[1].x, start.x + (end.x - start.x) * 2 / 9, 1e-3F) << word;
        EXPECT_NEAR(last[8].x, end.x, 1e-3F) << word;
        EXPECT_NEAR(last[8].y, end.y, 1e-3F) << word;
        EXPECT_NEAR(last[31].x, start.x, 1e-3F) << word;
        EXPECT_NE(Stage().Slot(0), nullptr) << "a piece still playing stays";
        // Pieces still stand after the run, so the stage is released, entered again and given the
        // scene back before the second word starts from empty slots.
        Stage().Release();
        Enter();
        Stage().SetCurrent(_scene.get());
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteSweepTest, ABadStartIsReportedOnceAndShowsNothing) {
    RunAlone("SpriteSweepA", "x");
    EXPECT_EQ(TakeErrorCount(), 1);
    // Slot 0 is a valid actor and 30 is not. The check at the end finds slot 0 empty too, so one
    // bad actor keeps the whole command from showing anything.
    _scene->_actorSlots = {0, 30};
    RunAlone("SpriteSweepA", "4");
    EXPECT_EQ(TakeErrorCount(), 1) << "an actor outside the stage";
    _scene->_actorSlots.clear();
    RunAlone("SpriteSweepA", "4");
    EXPECT_EQ(TakeErrorCount(), 1) << "no actor";
    _scene->_actorSlots = {0};
    _scene->_targetSlots.clear();
    RunAlone("SpriteSweepB", "");
    RunAlone("SpriteSweepC", "train");
    EXPECT_EQ(TakeErrorCount(), 2) << "no target";
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_EQ(Stage().Slot(slot), nullptr) << slot;
    }
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(StageTest, TheAmbushAndRelayPlansPlayToTheirEndWithTwoAndThreeMembers) {
    Enter();
    for (const auto& [script, members, pictures] :
         {std::tuple{9, std::vector<int>{0, 1, 2}, std::map<int, std::string>{{16, "sweep_ambush"}}},
          std::tuple{11, std::vector<int>{0, 1}, std::map<int, std::string>{{10, "sweep_relay_train"}}}}) {
        auto plan = Action(SceneKind::Plan, members.front(), 10, script, 5);
        // The action is built with one actor and one target; the full lists replace them here. The
        // mark list keeps one entry for each target.
        plan->_actorSlots = members;
        plan->_code = script;
        plan->_targetSlots = {10, 11};
        plan->_targetMarkA = {false, false};
        EXPECT_TRUE(PlayShowing(plan, pictures)) << script;
        // Both sides' slots must be empty before the next plan plays on the same stage.
        for (int slot = 0; slot < 20; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << script << " " << slot;
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
