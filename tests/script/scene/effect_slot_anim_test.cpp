/*
 * Plays the EffectSlotAnim commands and checks what they show in the stage's overlay slots and how
 * they end. A start command puts a display object into a slot, and its Step command is then called
 * once a pass until it returns true. Some tests dispatch both by hand and call Update on the
 * effect after each step; others leave the whole run to RunStepping. EffectSlotAnimB is looked for
 * in the stage's Slot(0) instead of an overlay. TakeErrorCount closes most tests, so a command
 * that works but reports an error still fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class EffectSlotAnimTest : public CurrentActionTest {
protected:
    // Hands out the owning pointer by reference, so a test can fill or reset a slot as well as
    // look into it. Slots run from 0 to 19.
    std::unique_ptr<DisplayObject>& Effect(int slot) { return Stage()._overlays[static_cast<std::size_t>(slot)]; }

    /// Runs the command, stepping the effects' animations as the stage does.
    int RunStepping(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {}) {
        // The result is the number of passes that the command took. `each` comes before the Update
        // calls, so it sees the effects before this pass moves their animations on.
        return RunAlone(name, argument, [&](int pass) {
            // Calling an empty std::function throws, and callers may leave `each` out.
            if (each) {
                each(pass);
            }
            for (auto& effect : Stage()._overlays) {
                // A slot can be empty or hold an object without a model; neither has an animation
                // to step.
                if (effect && effect->HasModel()) {
                    effect->Update();
                }
            }
            // EffectSlotAnimB plays here and not in an overlay, so the loop above would miss it.
            if (DisplayObject* sprite = Stage().Slot(0); sprite != nullptr && sprite->HasModel()) {
                sprite->Update();
            }
        });
    }
};

// The ring has no length of its own: 300 steps in a row report it unfinished, and the first step
// after ReleaseHold finishes it and empties the slot.
TEST_F(EffectSlotAnimTest, TheHeldRingTurnsUntilTheHoldIsLetGoAndLettingGoAloneOnlyClearsTheFlag) {
    Player().Queue().Clear();
    Player().Dispatch("EffectSlotAnimC", "");
    for (int pass = 0; pass < 300; ++pass) {
        EXPECT_FALSE(Player().Dispatch("EffectSlotAnimCStep", "")) << pass;
        Effect(0)->Update();
    }
    EXPECT_TRUE(Effect(0)->IsVisible());
    Player().Dispatch("ReleaseHold", "");
    EXPECT_TRUE(Player().Dispatch("EffectSlotAnimCStep", ""));
    EXPECT_EQ(Effect(0), nullptr);
    // With no ring left to end, a second release must leave the flag down and report nothing.
    Player().Dispatch("ReleaseHold", "");
    EXPECT_FALSE(Player().Motion()._holdActive);
    Player().Queue().Clear();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, ThePairTakesTheLastFreeSlotAndSlotZeroAndPassesBehindOnItsOwnFrames) {
    _scene->_targetSlots = {1};
    // Only the last slot is free.
    for (int slot = 0; slot < 19; ++slot) {
        Effect(slot) = std::make_unique<DisplayObject>();
    }
    std::map<int, std::pair<int, int>> queues;
    int pass = 0;
    Player().Queue().Clear();
    Player().Dispatch("EffectSlotAnimH", "");
    ASSERT_NE(Effect(19), nullptr);
    // The objects put into slots 0 to 18 have no model, so a model in slot 0 proves that the
    // second swirl replaced the one standing there.
    ASSERT_TRUE(Effect(0)->HasModel()) << "the second swirl wraps round into slot 0";
    for (pass = 1; pass < 200; ++pass) {
        const bool done = Player().Dispatch("EffectSlotAnimHStep", "");
        // The finishing step empties both slots, so the loop must leave before it reads their
        // models.
        if (done) {
            break;
        }
        queues[pass] = {Effect(19)->Model().GetRenderQueue(), Effect(0)->Model().GetRenderQueue()};
        Effect(19)->Update();
        Effect(0)->Update();
    }
    Player().Queue().Clear();
    // The counters start at 0 and grow after each pass's queues are chosen: pass p shows count p - 1.
    for (const auto& [count, first, second] :
         {std::tuple{11, 2661, 2661}, std::tuple{12, 2654, 2661}, std::tuple{26, 2654, 2661},
          std::tuple{27, 2661, 2661}, std::tuple{28, 2661, 2654}, std::tuple{43, 2654, 2661},
          std::tuple{58, 2661, 2654}, std::tuple{71, 2661, 2654}}) {
        // Count 27, for example, is read from pass 28. A pass that was never recorded gives {0, 0}
        // from the map, so a pair that ends before pass 72 fails here too.
        EXPECT_EQ(queues[count + 1].first, first) << count;
        EXPECT_EQ(queues[count + 1].second, second) << count;
    }
    EXPECT_EQ(Effect(19), nullptr);
    EXPECT_EQ(Effect(0), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, ThePairPlaysTheAnimationThatThePlacementsBandNamesAndTheFirstTwoWithoutOne) {
    // An action that places by the foe's size and names a band past the first; 201 has no placement of its own.
    std::pair<int, int> banded{-1, -1};
    for (const int code : {44, 55, 49, 137}) {
        for (const int target : {10, 11}) {
            _scene->_code = code;
            _scene->_targetSlots = {target};
            // Keeps the first code and target whose band is above 0. The search leaves the scene
            // on its last combination, which is why the loop below sets both fields again.
            if (banded.first < 0 && EffectPlacementHelper::BuildResult(Stage(), *_scene, "")._bandA > 0) {
                banded = {code, target};
            }
        }
    }
    ASSERT_GE(banded.first, 0) << "no foe of the stage is large enough";
    for (const auto& [code, target] : {banded, std::pair{201, 11}, std::pair{44, 1}}) {
        _scene->_code = code;
        _scene->_targetSlots = {target};
        const int band = EffectPlacementHelper::BuildResult(Stage(), *_scene, "")._bandA;
        // A negative band means that none was named, and the pair then starts from animation 0.
        const int expected = std::max(band, 0);
        Player().Queue().Clear();
        Player().Dispatch("EffectSlotAnimH", "");
        ASSERT_NE(Effect(0), nullptr);
        ASSERT_NE(Effect(1), nullptr);
        const int last = Effect(0)->Model().GetAnimationCount() - 1;
        // Both indices stop at the model's last animation: with two animations and band 1, the
        // first plays 1 and the second, asking for 2, also plays 1.
        EXPECT_EQ(Effect(0)->Model().GetAnimationIndex(), std::min(expected, last)) << code << " on " << target;
        EXPECT_EQ(Effect(1)->Model().GetAnimationIndex(), std::min(expected + 1, last)) << code << " on " << target;
        // With a single animation the clamp would turn every expectation into 0, so the banded
        // case must also show that a later one was really chosen.
        if (code == banded.first && target == banded.second) {
            EXPECT_GT(Effect(0)->Model().GetAnimationIndex(), 0) << "the band names a later animation";
        }
        Player().Queue().Clear();
        // Emptied so that the next case's pair lands in slots 0 and 1 again.
        Effect(0).reset();
        Effect(1).reset();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, TheGlowOverTheActorWaitsOnWhenItsSlotIsTakenAndTheOthersAreDone) {
    Player().Queue().Clear();
    Player().Dispatch("EffectSlotAnimI", "");
    // Emptying the slot by hand takes the glow away from its step. That step goes on waiting,
    // while the D and F steps below count an empty slot as finished.
    Effect(0).reset();
    for (int pass = 0; pass < 20; ++pass) {
        EXPECT_FALSE(Player().Dispatch("EffectSlotAnimIStep", ""));
    }
    EXPECT_TRUE(Player().Dispatch("EffectSlotAnimDStep", "3")) << "an empty numbered slot";
    EXPECT_TRUE(Player().Dispatch("EffectSlotAnimFStep", "")) << "an empty free slot";
    Player().Queue().Clear();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, TheBloomIsSizedByItsTarget) {
    BattleUnit* enemy = Stage().Unit(10);
    ASSERT_NE(enemy, nullptr);
    const float reference = GameState::EnemySpriteSizes[71].y;
    int tall = -1;
    for (int id = 0; id < static_cast<int>(GameState::EnemySpriteSizes.size()); ++id) {
        // The first entry taller than the reference gives a scale above 1, which can't be mistaken
        // for an unscaled bloom or for the fixed 0.7 of a member.
        if (GameState::EnemySpriteSizes[id].y > reference) {
            tall = id;
            break;
        }
    }
    ASSERT_GE(tall, 0);
    enemy->_characterId = tall;
    Player().Dispatch("EffectSlotAnimE", "");
    // The scale is the target's height over that of entry 71, so a foe half as tall again gets
    // 1.5.
    const float expected = GameState::EnemySpriteSizes[tall].y / reference;
    EXPECT_FLOAT_EQ(Effect(0)->GetScale().x, expected);
    _scene->_targetSlots = {1};
    Player().Dispatch("EffectSlotAnimE", "");
    EXPECT_FLOAT_EQ(Effect(0)->GetScale().x, 0.7F) << "a member's is smaller";
    Player().Queue().Clear();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, ThePillarTintsAPartyTargetMasksTheGroundAndPutsEverythingBack) {
    _scene->_targetSlots = {1};
    int passes = RunStepping("EffectSlotAnimJ", "", [&](int pass) {
        if (pass == 1) {
            EXPECT_FLOAT_EQ(Stage().Sprite(1)->GetOpacity(), 0.98F);
        }
    });
    EXPECT_GT(passes, 10);
    EXPECT_FLOAT_EQ(Stage().Sprite(1)->GetOpacity(), 0);
    EXPECT_EQ(Effect(0), nullptr);
    EXPECT_EQ(RunAlone("EffectSlotAnimKStep", ""), 1) << "the actor's pillar is done when its slot is empty";
    _scene->_targetSlots = {10};
    passes = RunStepping("EffectSlotAnimK", "");
    EXPECT_GT(passes, 10);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, EveryPlainEffectPlaysAndIsPutAway) {
    // The two D rows show that its argument names the slot: "7" must appear in slot 7 and leave
    // that slot empty.
    for (const auto& [name, argument, slot] :
         {std::tuple{"EffectSlotAnimA", "", 0}, std::tuple{"EffectSlotAnimD", "1", 1},
          std::tuple{"EffectSlotAnimD", "7", 7}, std::tuple{"EffectSlotAnimF", "", 0},
          std::tuple{"EffectSlotAnimG", "", 0}}) {
        bool seen = false;
        // Latched because the slot is empty again at the end; without it, an effect that never
        // appeared would pass the last check.
        const int passes = RunStepping(name, argument, [&](int) { seen = seen || Effect(slot) != nullptr; });
        EXPECT_TRUE(seen) << name << argument;
        EXPECT_GT(passes, 1) << name << argument;
        EXPECT_EQ(Effect(slot), nullptr) << name << argument;
    }
    const int passes = RunStepping("EffectSlotAnimB", "");
    EXPECT_GT(passes, 1);
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EffectSlotAnimTest, ABadArgumentOrAMissingTargetIsReportedOnceAndShowsNothing) {
    // One past the last slot, one below the first, and no number at all.
    for (const std::string argument : {"20", "-1", "x"}) {
        RunAlone("EffectSlotAnimD", argument);
        // Each round expects exactly 1, which relies on TakeErrorCount starting again from zero
        // after every call.
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    _scene->_targetSlots.clear();
    for (const std::string name :
         {"EffectSlotAnimA", "EffectSlotAnimB", "EffectSlotAnimD", "EffectSlotAnimE", "EffectSlotAnimF",
          "EffectSlotAnimG", "EffectSlotAnimH", "EffectSlotAnimJ", "EffectSlotAnimK"}) {
        // D needs a valid slot number here, so that the missing target is its only error.
        RunAlone(name, "1");
        EXPECT_EQ(TakeErrorCount(), 1) << name;
    }
    for (const auto& effect : Stage()._overlays) {
        EXPECT_EQ(effect, nullptr);
    }
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

// Plays whole spell scripts where the tests above run single commands; each must leave the
// overlays empty before the next one starts.
TEST_F(StageTest, TheSpellsOfTheEffectSlotsPlayToTheirEnd) {
    Enter();
    for (const auto& [script, pictures] :
         {std::pair{40, std::map<int, std::string>{{24, "slot_deep_well"}}},
          std::pair{45, std::map<int, std::string>{{30, "slot_high_noon"}}},
          std::pair{46, std::map<int, std::string>{{14, "slot_dawn_chorus_ring"}, {44, "slot_dawn_chorus_glow"}}},
          std::pair{50, std::map<int, std::string>{{20, "slot_nightfall"}}},
          std::pair{54, std::map<int, std::string>{{20, "slot_starless_night"}}}}) {
        auto scene = Action(SceneKind::AllySkill, 0, 10, script, 5);
        EXPECT_TRUE(PlayShowing(scene, pictures)) << script;
        EXPECT_EQ(TakeErrorCount(), 0) << script;
        for (const auto& effect : Stage()._overlays) {
            EXPECT_EQ(effect, nullptr) << script;
        }
    }
}

}  // namespace
}  // namespace ember::test
