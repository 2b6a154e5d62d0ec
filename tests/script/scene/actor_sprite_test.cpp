/*
 * Runs the scene commands that put sprites on acting units and checks their place, facing, depth,
 * sounds and end. In most tests a start command places sprites in the stage's slots and queues a
 * step, which RunAlone then plays pass by pass, calling the test's lambda after each one. The
 * lambda reads the sprites, moves a unit if the test needs it, and lets the animations advance,
 * because the steps end by the animation. Moves made in a lambda are therefore first seen by the
 * next pass. The last tests play whole scenes on an entered stage and check that shared models
 * bring no new textures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "engine/object/live_count.h"
#include "render/display/display_object.h"
#include "script/scene/command_queue.h"
#include "script/scene/commands/slot_animation_commands.h"
#include "script/scene/scene_caches.h"
#include "stage_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

// The size of a sprite's horizontal scale; its sign gives the facing, so a sprite turned the other
// way reads -2.25.
constexpr float kScale = 2.25F;

/// Three members act together, with the spear's far kind, the rapier's and the axe's, on the two enemies.
class ActorSpriteTest : public CurrentActionTest {
protected:
    ActorSpriteTest() {
        // The two lists run side by side: the kind at index 1 belongs to the actor at index 1.
        // Tests that change one list must keep the other long enough for the places they use.
        _scene->_actorSlots = {0, 1, 2};
        _scene->_targetExtras = {19, 3, 5};
        // Pairs recorded earlier would otherwise show up in Pairs(), which is compared with exact
        // lists below.
        Player().ResetSoundPairs();
    }

    /// Every sprite moves on a frame, as the stage's drawing does.
    void Animate() {
        for (int slot = 0; slot < SceneStage::kSpriteSlotCount; ++slot) {
            // A slot may be empty, or may hold an object whose model is gone, which is how some of
            // these commands leave it at their end. Both are passed over.
            if (DisplayObject* sprite = Stage().Slot(slot); sprite != nullptr && sprite->HasModel()) {
                sprite->Update();
            }
        }
    }

    // There is no null check, so the caller must know that the slot holds an object. Queue() needs
    // a model as well.
    engine::Vec2 At(int slot) const { return _player->Stage().Slot(slot)->GetScreenPosition(); }
    // A lower number lies further back: 2659 is sunk against 2661, and 2650 passes behind where
    // 2658 does not.
    int Queue(int slot) const { return _player->Stage().Slot(slot)->Model().GetRenderQueue(); }
    // Reads the live position, so an expectation written after a run already contains the moves
    // that the lambda made during it.
    engine::Vec2 Point(int unit) const { return _player->Stage()._slotPositions[static_cast<std::size_t>(unit)]; }

    // A negative first number marks a free entry. The pairs come out in slot order, which the
    // expected lists below have to follow.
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

// The samples are taken by index, one for each pass that still has a model, so index 0 is pass 1
// and index 2 is pass 3.
TEST_F(ActorSpriteTest, TheSpriteOnTheActorFollowsItFacesTheTargetAndStandsHigherOverAnEnemy) {
    std::vector<engine::Vec2> points;
    std::vector<float> facing;
    std::vector<int> queues;
    int animation = -1;
    // 100 to the right of the foe and 10 below it: the first sample must have the positive scale
    // and the nearer queue number, 2658.
    Stage()._slotPositions[0] = Point(10) + engine::Vec2(100, 10);
    const int passes = RunAlone("ActorSpriteOnUnit", "30_self", [&](int pass) {
        if (pass == 1) {
            animation = Stage().Slot(30)->GetAnimationIndex();
        }
        // The move comes after pass 2 has run its command, so the sprite can follow only on pass
        // 3. That is why the checks below use index 2.
        if (pass == 2) {
            // The member steps past the target and above it.
            Stage()._slotPositions[0] = Point(10) + engine::Vec2(-40, -30);
        }
        if (Stage().Slot(30)->HasModel()) {
            points.push_back(At(30));
            facing.push_back(Stage().Slot(30)->GetScale().x);
            queues.push_back(Queue(30));
        }
        // The animation advances after the samples are taken. Without this call the sprite would
        // not play to its end, which the command waits for.
        Animate();
    });
    EXPECT_GT(passes, 10);
    EXPECT_EQ(animation, 2) << "the spear's far kind";
    ASSERT_GE(points.size(), 3U);
    // A member's sprite stands 22 above the unit's point. Point(0) is read after the run and so
    // gives the place the member moved to.
    EXPECT_EQ(points[2], Point(0) - engine::Vec2(0, 22)) << "it follows the member";
    EXPECT_EQ(facing[0], kScale) << "the member stands right of the foe";
    // The member is now 40 left of the foe, so the sign of the scale has turned while its size is
    // unchanged.
    EXPECT_EQ(facing[2], -kScale);
    EXPECT_EQ(queues[0], 2658);
    EXPECT_EQ(queues[2], 2650) << "above the foe it passes behind it";
    ASSERT_NE(Stage().Slot(30), nullptr);
    EXPECT_FALSE(Stage().Slot(30)->HasModel()) << "the slot keeps its object, without a model";

    // An enemy actor: drawn 22 up at the start, then 5 right and 50 up.
    _scene->_actorSlots = {10};
    _scene->_targetSlots = {0};
    Player().Queue().Clear();
    // Dispatch runs the start alone, so the next line sees the first placing before a step has
    // moved the sprite.
    Player().Dispatch("ActorSpriteOnUnit", "31_self");
    EXPECT_EQ(At(31), Point(10) - engine::Vec2(0, 22));
    std::vector<engine::Vec2> enemy;
    RunAlone("ActorSpriteOnUnit", "31_self", [&](int) {
        if (Stage().Slot(31)->HasModel()) {
            enemy.push_back(At(31));
        }
        Animate();
    });
    ASSERT_FALSE(enemy.empty());
    // The first sample of a run comes after a step, so it has the offset used for following an
    // enemy, (5, -50), and no longer the (0, -22) of the start.
    EXPECT_EQ(enemy.front(), Point(10) + engine::Vec2(5, -50));
    EXPECT_EQ(TakeErrorCount(), 0);
}

// The depths are kept in a map by pass number, so the checks can name the passes on both sides of
// each change: 2 and 3 for sinking, 16 and 17 for rising.
TEST_F(ActorSpriteTest, APairFollowsItsActorsSinksOnItsThirdPassRisesOnItsSeventeenthAndEndsWithTheFirst) {
    // The rapier's kind at place 1 plays a marker's sinking animation; the spear's far kind at place 0 plays one too.
    _scene->_targetExtras = {2, 3, 5};
    std::map<int, std::pair<int, int>> queues;
    engine::Vec2 second{};
    const int passes = RunAlone("ActorSpritePair", "0", [&](int pass) {
        // Once the pair has ended both slots are empty, and Queue() would go through a null
        // pointer.
        if (Stage().Slot(0) == nullptr) {
            return;
        }
        queues[pass] = {Queue(0), Queue(1)};
        if (pass == 4) {
            // The second actor moves after pass 4, and the sample after pass 5 must show its
            // sprite at the new point.
            Stage()._slotPositions[1] += engine::Vec2(12, 6);
        }
        if (pass == 5) {
            second = At(1);
        }
        if (pass == 20) {
            // The second sprite still plays, but the pair goes with the first.
            Animate();
            // One frame before its end, the first sprite finishes for the next pass. That makes
            // pass 21 the last, the count checked below, whatever is left of the second sprite's
            // animation.
            Stage().Slot(0)->SetFrame(Stage().Slot(0)->GetEndFrame() - 1);
            return;
        }
        Animate();
    });
    EXPECT_EQ(passes, 21);
    EXPECT_EQ(queues[2], std::make_pair(2661, 2661));
    // Only the second number changes, from 2661 to 2659, so the depth belongs to each sprite's
    // kind and not to the pair as a whole.
    EXPECT_EQ(queues[3], std::make_pair(2661, 2659)) << "the sword's kind keeps its depth, the rapier's sinks";
    EXPECT_EQ(queues[16].second, 2659);
    EXPECT_EQ(queues[17].second, 2661);
    // Point(1) already includes the (12, 6) added after pass 4; a sprite left at its starting
    // place would miss by that much.
    EXPECT_EQ(second, Point(1) - engine::Vec2(0, 22));
    // Unlike the sprite on a unit, the pair leaves no object behind in its slots.
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_EQ(Stage().Slot(1), nullptr);
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{66, 63}, {71, 60}})) << "pairs D and E";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorSpriteTest, TheSecondActorsSpriteSinksOnItsFourthPassAndRisesOnItsTwentySixth) {
    std::map<int, int> queues;
    const int passes = RunAlone("ActorSpriteSecond", "", [&](int pass) {
        // The slot can be read without a null check because this command keeps its object there
        // and drops only the model, as the end of the test confirms.
        if (!Stage().Slot(0)->HasModel()) {
            return;
        }
        queues[pass] = Queue(0);
        EXPECT_EQ(At(0), Point(1) - engine::Vec2(0, 22)) << pass;
        // The actor goes one pixel left after each check, so the step has to read the position
        // anew on every pass. A sprite placed once would already be a pixel off on pass 2.
        Stage()._slotPositions[1].x -= 1;
        Animate();
    });
    EXPECT_GT(passes, 26);
    // Passes 3 and 4 enclose the sinking. The sprite is up again on pass 26, so it can be down for
    // at most 22 passes, 4 to 25.
    EXPECT_EQ(queues[3], 2661);
    EXPECT_EQ(queues[4], 2659);
    EXPECT_EQ(queues[26], 2661);
    ASSERT_NE(Stage().Slot(0), nullptr);
    EXPECT_FALSE(Stage().Slot(0)->HasModel());
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{71, 60}}));
    EXPECT_EQ(TakeErrorCount(), 0);
}

// The kinds are 19, 3 and 5 in the order of the slots, so the three depths of a pass can be read
// against them.
TEST_F(ActorSpriteTest, ATrioStandsOverThreeActorsAndTheHighOneUsesItsOwnModel) {
    std::map<int, std::vector<int>> queues;
    const int passes = RunAlone("ActorSpriteTrioHigh", "", [&](int pass) {
        if (Stage().Slot(0) == nullptr) {
            return;
        }
        for (int slot = 0; slot < 3; ++slot) {
            // Indexing the map makes the entry for a new pass, and the slots are added in order,
            // so each vector reads as first, second, third actor.
            queues[pass].push_back(Queue(slot));
            EXPECT_EQ(At(slot), Point(slot) - engine::Vec2(0, 22)) << pass;
        }
        // Only the third actor moves, one pixel down a pass; the other two sprites must stay where
        // they are while it is followed.
        Stage()._slotPositions[2].y += 1;
        Animate();
    });
    EXPECT_GT(passes, 3);
    EXPECT_EQ(queues[2], (std::vector<int>{3000, 3000, 3000}));
    // The third sprite is still at 3000 where the others have dropped to 2659: its kind, 5, does
    // not sink here.
    EXPECT_EQ(queues[3], (std::vector<int>{2659, 2659, 3000})) << "the spear's far kind and the rapier's sink";
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Stage().Slot(slot), nullptr);
    }
    // One pair for each of the three actors; only their number is checked, not which they are.
    EXPECT_EQ(Pairs().size(), 3U);
    // Four actors are accepted without an error and only the first three get sprites, whereas the
    // two actors further down are refused.
    _scene->_actorSlots = {0, 1, 2, 3};
    RunAlone("ActorSpriteTrio", "", [&](int pass) {
        if (pass == 1) {
            EXPECT_EQ(Stage().Slot(3), nullptr) << "a fourth member of the plan has no sprite";
        }
        Animate();
    });
    EXPECT_EQ(TakeErrorCount(), 0);
    _scene->_actorSlots = {0, 1};
    RunAlone("ActorSpriteTrio", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "two actors are not a trio";
    // The refusal comes before a sprite is made, so even the first slot stays empty.
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

TEST_F(ActorSpriteTest, FollowingSpritesGoToTheBackOfTheQueueOnEveryPassAndEndOnce) {
    // The enemy's tween stands idle at the corner of the screen; the member follows its running tween.
    _scene->_actorSlots = {0, 10};
    // An idle tween still has a value, here the corner (0, 0). Following it would put the enemy's
    // sprite there, which the check on pass 2 would show.
    Stage()._modelTweens[0] = Tween(0, 0);
    // This is a reference into the stage, so the assignment and the steps below change the tween
    // that the command reads.
    Tween& tween = Stage()._slotTweens[0];
    const engine::Vec2 from = Point(0);
    tween = Tween(from.x, from.y);
    TweenStep walk(from.x, from.y);
    walk.SetMoveStraight(200, TweenEase::Linear, from, from + engine::Vec2(-200, 0));
    tween.AddStep(std::move(walk));
    // Ten of the walk's 200 frames go by first, so the tween's value differs from Point(0) and the
    // checks can tell which of the two a sprite follows.
    for (int frame = 0; frame < 10; ++frame) {
        tween.Step();
    }
    Player().Queue().Clear();
    Player().QueueCommand("ActorSpritesFollow", "moves");
    // The second command is there to make the order visible, and its 400 frames outlast the loop,
    // so it must still be pending when the sprites end.
    Player().QueueCommand("WaitFrames", "400");
    std::vector<std::string> order;
    int ends = 0;
    // The limit of 100 passes lets the test fail on its checks instead of hanging if the sprites'
    // step does not finish.
    for (int pass = 1; pass < 100 && !Player().Queue().Empty(); ++pass) {
        Player().Queue().RunPass([&](const std::string& name, const std::string& argument) {
            // The lambda does the queue's dispatching itself to note each name, and must hand back
            // the result, which tells the queue whether the command is done.
            const bool done = Player().Dispatch(name, argument);
            if (pass <= 3) {
                order.push_back(name);
            }
            // The step can come up twice in a pass, so its end is counted. A second end would make
            // this 2 and fail the check below.
            ends += done && name == "ActorSpritesFollowStep" ? 1 : 0;
            return done;
        });
        if (pass == 2) {
            EXPECT_EQ(At(0), tween.GetValue() - engine::Vec2(0, 22)) << "the member rides its move";
            // Slots go by place in the actor list, not by unit: slot 1 holds the sprite of unit
            // 10.
            EXPECT_EQ(At(1), Point(10) - engine::Vec2(0, 22)) << "an idle tween is not followed to its old point";
        }
        Animate();
        // Stopping right after the end leaves the queue as it then is, with only the wait's poll
        // in it.
        if (ends > 0) {
            break;
        }
    }
    // Pass 1: the start and the wait queue their polls; the sprites' poll goes behind the wait's, which thereby
    // misses the pass, and meets itself once more at the back. Later passes run the wait's poll and then the
    // sprites'.
    EXPECT_EQ(order, (std::vector<std::string>{"ActorSpritesFollow", "WaitFrames", "ActorSpritesFollowStep",
                                               "ActorSpritesFollowStep", "WaitFramesPoll", "ActorSpritesFollowStep",
                                               "WaitFramesPoll", "ActorSpritesFollowStep"}));
    EXPECT_EQ(ends, 1);
    // The queue's length is asserted first, because the next line takes its front element.
    ASSERT_EQ(Player().Queue().Pending().size(), 1U) << "the wait is not lost";
    EXPECT_EQ(Player().Queue().Pending().front().name, "WaitFramesPoll");
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_EQ(Stage().Slot(1), nullptr);

    // Keeping to their places, the sprites ignore the tween.
    RunAlone("ActorSpritesFollow", "places", [&](int pass) {
        if (pass == 2) {
            // The member's tween has walked on and still holds that value, yet the sprite stands
            // over Point(0).
            EXPECT_EQ(At(0), Point(0) - engine::Vec2(0, 22));
        }
        Animate();
    });
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Each row is run twice: once by its start alone, for the first placing, and once through
// RunAlone, for animation, depth and the followed place.
TEST_F(ActorSpriteTest, ASpritePickedByPlaceFollowsTwoPixelsLowerAndTheThirdsSpearSinksFromTheStart) {
    // The place is both the index into the actor list and the sprite slot. The queues are the
    // depths after passes 1 to 4.
    const struct {
        int place;
        int kind;
        int animation;
        std::vector<int> queues;
    } cases[] = {
        // Place 0, the rapier's kind: animation 15, which sinks on the third pass.
        {0, 3, 15, {3000, 3000, 2659, 2659}},
        // The third place, the rapier's kind: animation 5, up on pass 1 and down on pass 2.
        {2, 4, 5, {2661, 2659, 2659, 2659}},
        // The third place, the spear's far kind: animation 8 starts behind the figures and stays there.
        {2, 19, 8, {2659, 2659, 2659, 2659}},
        // Any other kind at place 1: animation 10, which never sinks.
        {1, 9, 10, {3000, 3000, 3000, 3000}},
        // The night arts' kind: 21 for the third, 20 for the others.
        {2, 23, 21, {3000, 3000, 3000, 3000}},
        {0, 23, 20, {3000, 3000, 3000, 3000}},
    };
    for (const auto& row : cases) {
        // All three places get the same kind, so a difference between two rows of one kind can
        // come only from the place.
        _scene->_targetExtras = {row.kind, row.kind, row.kind};
        Player().Queue().Clear();
        Player().Dispatch("ActorSpriteIndexed", std::to_string(row.place));
        const engine::Vec2 start = At(row.place);
        std::vector<int> queues;
        int animation = -1;
        engine::Vec2 followed{};
        RunAlone("ActorSpriteIndexed", std::to_string(row.place), [&](int pass) {
            DisplayObject* sprite = Stage().Slot(row.place);
            if (!sprite->HasModel()) {
                return;
            }
            // The rows list four depths, so later passes are left out; the two vectors are
            // compared whole.
            if (pass <= 4) {
                queues.push_back(Queue(row.place));
            }
            if (pass == 1) {
                animation = sprite->GetAnimationIndex();
                followed = At(row.place);
            }
            sprite->Update();
        });
        // The start puts it 22 up; every pass after puts it 20 up.
        EXPECT_EQ(start, Point(row.place) + engine::Vec2(5, -22)) << row.place << " " << row.kind;
        // The x offset stays at 5 while y goes from -22 to -20, which is two pixels lower on a
        // screen whose y grows downward.
        EXPECT_EQ(followed, Point(row.place) + engine::Vec2(5, -20)) << row.place << " " << row.kind;
        EXPECT_EQ(animation, row.animation) << row.place << " " << row.kind;
        EXPECT_EQ(queues, row.queues) << row.place << " " << row.kind;
        ASSERT_NE(Stage().Slot(row.place), nullptr);
        EXPECT_FALSE(Stage().Slot(row.place)->HasModel());
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

// The expected values are worked out from the stage's own anchor points after the run, then
// compared with what the sprite had on pass 1.
TEST_F(ActorSpriteTest, AReachSpansTheWayToTheTargetAndTheActorAsItsOwnTargetGetsTheRingsUnturned) {
    int passes = 0;
    engine::Vec3 scale{};
    float angle = 0;
    engine::Vec2 origin{};
    int queue = 0;
    passes = RunAlone("ActorSpriteReach", "2", [&](int pass) {
        if (pass == 1) {
            queue = Stage().Slot(0)->Model().GetRenderQueue();
            scale = Stage().Slot(0)->GetScale();
            angle = Stage().Slot(0)->Model().GetRotation();
            origin = At(0);
        }
        Animate();
    });
    EXPECT_GT(passes, 10);
    // The same kind of anchor is asked for on both units, so the way measured here runs between
    // like points of actor and target.
    SceneValue anchor;
    anchor.slot = 0;
    anchor.kind = 3;
    const engine::Vec2 from = Stage().GetPosition(anchor, false, false);
    anchor.slot = 10;
    const engine::Vec2 to = Stage().GetPosition(anchor, false, false);
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    EXPECT_EQ(origin, from);
    EXPECT_EQ(queue, 5000) << "the ray is drawn among the effects";
    // The width follows the distance: a way of 161 gives 0.5 and one of 644 gives 2. The height
    // keeps its 0.9 whatever the distance.
    EXPECT_FLOAT_EQ(scale.x, length / 322);
    EXPECT_FLOAT_EQ(scale.y, 0.9F);
    // The y difference is taken as from minus to because screen y grows downward. A target 100 to
    // the left and 100 higher gives atan2(100, -100), which is 135 degrees.
    EXPECT_FLOAT_EQ(angle, std::atan2(from.y - to.y, to.x - from.x) * 180 / std::numbers::pi_v<float>);
    EXPECT_GT(std::abs(angle), 90) << "the foes stand to the left";
    EXPECT_EQ(Stage().Slot(0), nullptr) << "the slot is emptied";

    // On its own target the actor gets the rings, at the plain scale and unturned.
    _scene->_targetSlots = {0};
    RunAlone("ActorSpriteReach", "4", [&](int pass) {
        if (pass == 1) {
            // The argument selects the look, and an actor that is its own target gets a separate
            // model. With no way between the two there is no length or angle to apply.
            EXPECT_EQ(Stage().Slot(0)->Model().GetName(), "models/effects/reach_dusk_self.mdl");
            EXPECT_EQ(Stage().Slot(0)->GetScale(), engine::Vec3(1, 1, 1));
            EXPECT_EQ(Stage().Slot(0)->Model().GetRotation(), 0);
        }
        Animate();
    });
    EXPECT_EQ(TakeErrorCount(), 0);
}

// The cases cover missing parts, text in place of numbers, and numbers below and above the range.
// Steps are listed too, since they check their argument themselves.
TEST_F(ActorSpriteTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{{"ActorSpriteOnUnit", "30"},
                                                                 {"ActorSpriteOnUnit", "100_self"},
                                                                 {"ActorSpriteOnUnit", "21_ActorTrail"},
                                                                 {"ActorSpriteOnUnit", "x_self"},
                                                                 {"ActorSpriteOnUnitStep", "-1_self"},
                                                                 {"ActorSpritePair", "2"},
                                                                 {"ActorSpritePair", "-1"},
                                                                 {"ActorSpritePair", "99"},
                                                                 {"ActorSpritePair", "a"},
                                                                 {"ActorSpriteIndexed", "3"},
                                                                 {"ActorSpriteIndexed", "-1"},
                                                                 {"ActorSpriteIndexedStep", "5"},
                                                                 {"ActorSpriteReach", "5"},
                                                                 {"ActorSpriteReach", "-1"},
                                                                 {"ActorSpriteReach", ""},
                                                                 {"ActorSpritePairStep", "99"}};
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        // TakeErrorCount also resets the count, so each case starts from zero. A bad command that
        // stayed in the queue and reported on each pass would give more than 1.
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        for (int slot = 0; slot < 40; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << name << ":" << argument << " " << slot;
        }
    }
    const std::vector<std::string> needsActors{"ActorSpriteSecond", "ActorSpriteTrio", "ActorSpriteTrioHigh",
                                               "ActorSpriteIndexed"};
    _scene->_actorSlots = {0};
    for (const std::string& name : needsActors) {
        // With one actor the index 1 is a valid place but has nobody in it, which is an error
        // different from the out-of-range places above.
        RunAlone(name, name == "ActorSpriteIndexed" ? "1" : "");
        EXPECT_EQ(TakeErrorCount(), 1) << name << " with one actor";
        EXPECT_EQ(Stage().Slot(0), nullptr) << name;
    }
    // The first actor is valid and the second is not. Slot 0 must stay empty too, so the units are
    // checked before a sprite is placed.
    _scene->_actorSlots = {0, 25};
    RunAlone("ActorSpritesFollow", "places");
    EXPECT_EQ(TakeErrorCount(), 1) << "an actor outside the stage";
    EXPECT_EQ(Stage().Slot(0), nullptr);
    _scene->_actorSlots = {0};
    _scene->_targetSlots.clear();
    RunAlone("ActorSpriteReach", "0");
    EXPECT_EQ(TakeErrorCount(), 1) << "a reach without a target";
    EXPECT_EQ(Stage().Slot(0), nullptr);
    // This holds for the whole test: none of the refused commands got as far as recording a sound
    // pair.
    EXPECT_TRUE(Pairs().empty());
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(StageTest, TheSkillsPlansAndFoesWithSpritesOnTheirActorsPlayToTheirEnd) {
    Enter();
    // The action names its actor and its target, units 0 and 10; in the enemy's action below they
    // are the other way round.
    auto reach = Action(SceneKind::AllySkill, 0, 10, 177, 5);
    reach->_targetExtras = {19};
    EXPECT_TRUE(PlayShowing(reach, {{18, "actor_sprite_long_reach_flare"}, {48, "actor_sprite_long_reach_ray"}}));
    auto thorn = Action(SceneKind::EnemySkill, 10, 0, 43, 5);
    EXPECT_TRUE(PlayShowing(thorn, {{20, "actor_sprite_thorn_shot"}}));
    // Each row gives a plan's script, its members and the pictures to compare. The first member
    // leads and is the actor the action is made with.
    for (const auto& [script, members, pictures] :
         {std::tuple{8, std::vector<int>{0, 1, 2},
                     std::map<int, std::string>{{14, "actor_sprite_decoy_trio"}, {63, "actor_sprite_decoy_follow"}}},
          std::tuple{46, std::vector<int>{0, 1},
                     std::map<int, std::string>{{18, "actor_sprite_twin_pair"}, {90, "actor_sprite_twin_indexed"}}}}) {
        auto plan = Action(SceneKind::Plan, members.front(), 10, script, 5);
        // The action is made for a single actor, so the full list has to be put in before playing,
        // or the pair and trio commands would report too few actors.
        plan->_actorSlots = members;
        plan->_targetExtras = {3, 19, 16};
        plan->_code = script;
        EXPECT_TRUE(PlayShowing(plan, pictures)) << script;
    }
    EXPECT_EQ(TakeErrorCount(), 0);

    // The caption over the scene is in the player's language.
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    // The text is looked up at the moment of the call, so it has to be fetched after the language
    // is changed. The action itself is played a second time.
    reach->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::Skill, 118);
    EXPECT_TRUE(PlayShowing(reach, {{3, "actor_sprite_long_reach_caption_ja"}}));
    // The language is static state of GameMain and would carry over into later tests. EXPECT does
    // not leave the test, so this line is reached even when the picture differs.
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(StageTest, TheGlowAndTheSparkThatManyCommandsShareAreReadBeforeTheFirstScene) {
    Enter();
    // Counted after Enter(), so the textures that the stage loads for itself are part of the
    // starting number.
    const engine::LiveCounts before = engine::GetLiveCounts();
    for (const std::string_view model :
         {SlotAnimationCommands::kFigureGlowModel, SlotAnimationCommands::kHitSparkModel}) {
        DisplayObject object;
        ASSERT_TRUE(object.CreateModel(SceneModelPath(model), true)) << model;
        object.Release();
    }
    // Both models are released by now, so only textures that outlive their model can raise the
    // count.
    EXPECT_EQ(engine::GetLiveCounts().textures, before.textures) << "their pictures were made with the stage";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
