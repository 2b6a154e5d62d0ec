/*
 * Checks the questions that scene scripts ask about the action being shown, and the stage's
 * places, draw order, sounds, flashes and map models. Most tests build an action, hand it to the
 * stage through Show and compare the answers with a table of cases. The stage reads the action
 * through a pointer, so a test may change its lists afterwards and ask again without a second
 * Show. Slots below 10 are the party's side and those from 10 up the enemies'; a place, by
 * contrast, is an index into the action's own lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "field/models/model_object.h"
#include "field/models/screen_flash.h"
#include "field/tilemap/tile_map.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/participant_tests.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

TEST(UnitIdMatch, PicksOutTheUnitOfItsSlotAlone) {
    std::vector<BattleUnit> units(3);
    // The slot ids differ from the indexes in the vector, so a match by index would pick the wrong
    // unit: slot 2 sits at index 1.
    units[0]._slotId = 12;
    units[1]._slotId = 2;
    units[2]._slotId = 0;
    const UnitIdMatch second{2};
    EXPECT_EQ(std::ranges::count_if(units, [&](const BattleUnit& unit) { return second.Matches(unit); }), 1);
    EXPECT_TRUE(second.Matches(units[1]));
    // A match made without a value looks for slot 0.
    EXPECT_FALSE(UnitIdMatch{}.Matches(units[0])) << "the first enemy is no match for slot 0";
    EXPECT_TRUE(UnitIdMatch{}.Matches(units[2]));
}

class StageQueryTest : public StageTest {
protected:
    // Each test starts with the party already on the stage, but with no action shown until it
    // calls Show.
    StageQueryTest() { Enter(); }

    /// Shows `scene` as the current action without playing it.
    void Show(const std::shared_ptr<SceneRequest>& scene) {
        _shown = scene;
        Stage().SetCurrent(scene.get());
    }

    /// An ally's action on three targets: 10 missed, 11 hit but marked, 3 hit and left out.
    static std::shared_ptr<SceneRequest> ThreeTargets() {
        auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 12);
        scene->_targetSlots = {10, 11, 3};
        scene->_targetValues = {0, 12, 4};
        scene->_targetHit = {false, true, true};
        scene->_targetMarkA = {true, false, false};
        scene->_targetMarkB = {false, true, false};
        scene->_targetNoEffect = {false, false, true};
        scene->_targetReactions = {ReactionCode::None, ReactionCode::None, ReactionCode::None};
        // Unlike the lists above, which run parallel to the target slots, this one names the slots
        // themselves.
        scene->_flaggedTargetsE = {11};
        return scene;
    }

    // Keeps the shown action alive, since the stage has only a bare pointer to it and many tests
    // pass Show a temporary.
    std::shared_ptr<SceneRequest> _shown;
};

TEST_F(StageQueryTest, TheTargetQueriesReadTheMarksAndListsOfTheActionBeingShown) {
    // This has to come before the first Show. The two queries differ without an action: B answers
    // false, while A throws.
    EXPECT_FALSE(Player().AllTargetsMarkedB()) << "no action is being shown";
    EXPECT_THROW(Player().AllTargetsMarkedA(), ScriptError);

    Show(ThreeTargets());
    EXPECT_FALSE(Player().AllTargetsMarkedA());
    EXPECT_FALSE(Player().AllTargetsMarkedB());
    struct Case {
        int place;
        bool checkMarkB;
        bool available;
    };
    // Place 0 was missed. Place 1 was hit and carries mark B, which rules it out only when the
    // caller asks for that mark. Place 2 was hit but is flagged as without effect, and 3 and -1
    // lie outside the list.
    for (const Case& c : std::vector<Case>{{0, false, false},
                                           {1, false, true},
                                           {1, true, false},
                                           {2, false, false},
                                           {3, false, false},
                                           {-1, false, false}}) {
        EXPECT_EQ(Player().IsTargetAvailable(c.place, c.checkMarkB), c.available)
            << "place " << c.place << (c.checkMarkB ? " with mark B" : "");
    }
    EXPECT_TRUE(Player().ParticipantHasTag(11));
    EXPECT_FALSE(Player().ParticipantHasTag(10));

    // A list shorter than the targets makes every place beyond it unavailable.
    _shown->_targetHit = {true};
    // Place 1 was available under the same question above, so the shortened hit list alone makes
    // the difference.
    EXPECT_FALSE(Player().IsTargetAvailable(1, false));

    auto none = Action(SceneKind::AllySkill, 0, 10, 0, 12);
    none->_targetSlots.clear();
    none->_targetMarkA.clear();
    none->_targetMarkB.clear();
    Show(none);
    EXPECT_TRUE(Player().AllTargetsMarkedA()) << "true for an action without targets";
    EXPECT_TRUE(Player().AllTargetsMarkedB());
    // With no first target to look at, both of these answer false, whereas the two queries over
    // all targets answer true.
    EXPECT_FALSE(Player().IsFirstTargetSpecial());
    EXPECT_FALSE(Stage().FirstTargetIsPlainEnemy());
}

TEST_F(StageQueryTest, TheActionsSetsAndTheActorsEffectKindCodesFollowTheirTables) {
    struct Case {
        SceneKind kind;
        int code;
        bool outsideA;
        bool outsideB;
    };
    // The answers are negated: true means the code is not in the set. The sets depend on the kind
    // as well as the code, so 78 is inside both for an ally's skill and outside both for an
    // enemy's skill or a plan.
    for (const Case& c : std::vector<Case>{{SceneKind::AllySkill, 122, true, true},
                                           {SceneKind::AllySkill, 215, true, true},
                                           {SceneKind::AllySkill, 78, false, false},
                                           {SceneKind::AllySkill, 202, false, false},
                                           {SceneKind::AllySkill, 12, false, true},
                                           {SceneKind::EnemySkill, 78, true, true},
                                           {SceneKind::Plan, 25, true, false},
                                           {SceneKind::Plan, 78, true, true}}) {
        auto scene = Action(c.kind, 0, 10, 0, 12);
        scene->_code = c.code;
        Show(scene);
        EXPECT_EQ(Player().IsSubjectOutsideSetA(), c.outsideA) << static_cast<int>(c.kind) << " " << c.code;
        EXPECT_EQ(Player().IsSubjectOutsideSetB(), c.outsideB) << static_cast<int>(c.kind) << " " << c.code;
    }
    _shown->_targetExtras = {3, 4, 1};
    // Reads the last action left by the loop above. The extras 3 and 4 at places 0 and 1 give 7;
    // the extra 1 at place 2 gives 5, and so does a place before or beyond the list.
    for (const auto& [place, code] : std::vector<std::pair<int, int>>{{-1, 5}, {0, 7}, {1, 7}, {2, 5}, {3, 5}}) {
        EXPECT_EQ(Player().EffectKindCode(place), code) << place;
    }
}

TEST_F(StageQueryTest, TheActorsVariantFollowsTheActionsGroupAndTheFirstEffectKind) {
    auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 12);
    // The action before the first id of group one's list.
    scene->_code = TextStyleTables::IdList(1).front() - 1;
    Show(scene);
    EXPECT_EQ(Player().GetActorVariant(), 0) << "without effect kinds";
    // Only the first extra counts. The second is 2 throughout, which in first place gives variant
    // 1, yet kind 8 in front of it still gives 0.
    for (const auto& [kind, variant] : std::vector<std::pair<int, int>>{{8, 0}, {18, 3}, {2, 1}, {4, 2}}) {
        scene->_targetExtras = {kind, 2};
        EXPECT_EQ(Player().GetActorVariant(), variant) << kind;
    }
    scene->_code = TextStyleTables::IdList(3).front() - 1;
    scene->_targetExtras = {19};
    EXPECT_EQ(Player().GetActorVariant(), 2);
    // The extra 19 is still set and gave variant 2 a moment ago, so the 0 comes from the code
    // alone.
    scene->_code = 7;
    EXPECT_EQ(Player().GetActorVariant(), 0) << "an action of no group";
}

TEST_F(StageQueryTest, ATargetsResultTheFirstActorsOffsetAndWhetherEveryTargetIsAnEnemy) {
    auto scene = ThreeTargets();
    scene->_targetReactions = {ReactionCode::None, ReactionCode::Reaction4, ReactionCode::None};
    Show(scene);
    // The argument is a slot, not a place: 11 is the second target, the one given a reaction
    // above.
    EXPECT_FALSE(Player().TargetHasResult(10));
    EXPECT_TRUE(Player().TargetHasResult(11));
    EXPECT_THROW(Player().TargetHasResult(12), ScriptError) << "a unit that is not a target";
    EXPECT_FALSE(Player().AllTargetsPass()) << "member 3 is among the targets";
    scene->_targetSlots = {10, 11};
    EXPECT_TRUE(Player().AllTargetsPass());

    struct Case {
        int actor;
        int mode;
        engine::Vec2 offset;
    };
    // The offset is passed by reference and may be changed. Of these cases only slot 12 in mode 8
    // turns (10, 5) into (-20, -10); the same slot in mode 7 and slot 9 in mode 8 leave it alone.
    // The slot is returned either way.
    for (const Case& c : std::vector<Case>{{12, 8, {-20, -10}}, {12, 7, {10, 5}}, {9, 8, {10, 5}}}) {
        scene->_actorSlots = {c.actor, 1};
        engine::Vec2 offset{10, 5};
        EXPECT_EQ(Player().FirstActorWithOffset(offset, c.mode), c.actor);
        EXPECT_EQ(offset.x, c.offset.x) << c.actor << " in mode " << c.mode;
        EXPECT_EQ(offset.y, c.offset.y) << c.actor << " in mode " << c.mode;
    }
    scene->_actorSlots.clear();
    engine::Vec2 offset{};
    // Without an actor there is no slot to return, so the call throws.
    EXPECT_THROW(Player().FirstActorWithOffset(offset, 8), ScriptError);
}

TEST_F(StageQueryTest, TheTwoEnemiesOfTheChallengeArePresentedApartFromTheOthers) {
    struct Case {
        int target;
        int nameId;
        bool special;
        bool plainEnemy;
    };
    // A party member as first target counts as special whatever its name, so the name id of that
    // row is not used. An enemy is plain unless its character id is 258 or 282.
    for (const Case& c :
         std::vector<Case>{{1, 0, true, false}, {10, 0, false, true}, {10, 258, true, false}, {10, 282, true, false}}) {
        if (c.target >= 10) {
            Stage().Unit(c.target)->_characterId = c.nameId;
        }
        Show(Action(SceneKind::EnemySkill, 11, c.target, 0, 5));
        EXPECT_EQ(Player().IsFirstTargetSpecial(), c.special) << "target " << c.target << " named " << c.nameId;
        EXPECT_EQ(Stage().FirstTargetIsPlainEnemy(), c.plainEnemy) << "target " << c.target << " named " << c.nameId;
    }

    // Only the companion counts as the special actor.
    Stage().Unit(11)->_characterId = 258;
    Show(Action(SceneKind::EnemySkill, 11, 0, 0, 5));
    EXPECT_TRUE(Stage().ActorIsSpecialEnemy());
    Stage().Unit(11)->_characterId = 282;
    EXPECT_FALSE(Stage().ActorIsSpecialEnemy());
    Show(Action(SceneKind::AllySkill, 0, 11, 0, 5));
    EXPECT_FALSE(Stage().ActorIsSpecialEnemy());

    // An enemy slot without a unit is neither.
    Stage()._partyUnits[12].reset();
    Show(Action(SceneKind::AllySkill, 0, 12, 0, 5));
    EXPECT_FALSE(Player().IsFirstTargetSpecial());
    EXPECT_FALSE(Stage().FirstTargetIsPlainEnemy());
}

TEST_F(StageQueryTest, OffsetsBySizeOrAlongAnAxisAndAnchoredPlaces) {
    struct Case {
        const char* text;
        engine::Vec2 offset;
    };
    // A figure's cell is 54 by 62 pixels on the stage.
    for (const Case& c : std::vector<Case>{{"right", {54, 0}},
                                           {"down", {0, 62}},
                                           {"halfright", {27, 0}},
                                           {"halfdown", {0, 31}},
                                           {"left", {-54, 0}},
                                           {"up", {0, -62}},
                                           {"halfleft", {-27, 0}},
                                           {"halfup", {0, -31}},
                                           {"x-12", {-12, 0}},
                                           {"y40", {0, 40}}}) {
        EXPECT_EQ(Stage().ParseSlotOffset(2, c.text), c.offset) << c.text;
    }
    // Without a slot there is no cell to measure, so the offset is zero rather than an error.
    EXPECT_EQ(Stage().ParseSlotOffset(-1, "right"), engine::Vec2(0, 0));
    // The number is required and must run to the end of the text: a bare x has none, and x1a has a
    // letter left over.
    for (const char* bad : {"sideways", "x", "x1a", ""}) {
        EXPECT_THROW(Stage().ParseSlotOffset(2, bad), ScriptError) << bad;
    }

    const engine::Vec2 a{100, 40};
    const engine::Vec2 b{180, 0};
    EXPECT_EQ(SceneStage::LerpByFrame(1, 8, 0, a, b), a);
    EXPECT_EQ(SceneStage::LerpByFrame(1, 8, 8, a, b), b);
    // Frame 4 of 8 gives (140, 20), half of the way from (100, 40) to (180, 0).
    EXPECT_EQ(SceneStage::LerpByFrame(1, 8, 4, a, b), a + (b - a) * 0.5F);

    // An anchor read and written with the same kind puts the slot back on its point.
    Show(Action(SceneKind::AllySkill, 0, 10, 0, 5));
    const engine::Vec2 offset = Stage().GetSlotAnchorOffset(10, 1, false, false);
    const engine::Vec2 home(Stage()._slotBasePositions[10]);
    EXPECT_EQ(Stage().GetAnchorPosition(false, 1, true), home + offset);
    // The anchor's y counts upward while the stage's y grows downward, so the point given here
    // lies offset.y above home. Placing the slot has to take offset.x away and add offset.y back
    // to arrive at home.
    Stage().SetTargetPosition(1, 0, home.x + offset.x, home.y - offset.y);
    EXPECT_EQ(Stage()._slotPositions[10], home);
    Stage().SetActorPosition(1, 300, 200);
    EXPECT_EQ(Stage()._slotPositions[0], engine::Vec2(300, 200)) << "a figure has no anchors";
    Stage().SetTargetPosition(SceneValue::kNoAnchor, 0, 400, 220);
    EXPECT_EQ(Stage()._slotPositions[10], engine::Vec2(400, 220));
    const engine::Vec2 before = Stage()._slotPositions[10];
    // The action has a single target, so index 3 names none.
    Stage().SetTargetPosition(1, 3, 0, 0);
    EXPECT_EQ(Stage()._slotPositions[10], before) << "a target index beyond the list places nothing";
}

TEST_F(StageQueryTest, TheEscortBattleKeepsTheModelAnchorOfSlotTenAndDropsThatOfSlotEleven) {
    SceneValue first;
    first.slot = 10;
    first.kind = 1;
    SceneValue second = first;
    second.slot = 11;
    const engine::Vec2 firstAnchored = Stage().GetPosition(first, false, false);
    // Both anchors must shift the place to begin with, or the comparisons below would prove
    // nothing. These checks also come before the flag is set, so stopping here can't leave it on.
    ASSERT_NE(firstAnchored, Stage()._slotPositions[10]);
    ASSERT_NE(Stage().GetPosition(second, false, false), Stage()._slotPositions[11]);
    GameState::EventCode28 = true;
    EXPECT_EQ(Stage().GetPosition(first, false, false), firstAnchored);
    EXPECT_EQ(Stage().GetPosition(second, false, false), Stage()._slotPositions[11]);
    // The flag is static and outlives the fixture; left on, it would carry over into later tests.
    GameState::EventCode28 = false;
}

TEST_F(StageQueryTest, AShippedEnemyHasFiveAnchorsAndItsMouthIsNoFallBackToItsMiddle) {
    // Feet, middle, head, front and mouth: the mouth lies as far forward as the front and as high as the head.
    std::vector<engine::Vec2> anchors;
    for (int kind = 0; kind < 5; ++kind) {
        anchors.push_back(Stage().GetSlotAnchorOffset(10, kind, false, false));
    }
    EXPECT_EQ(anchors[0], engine::Vec2(0, 0));
    EXPECT_GT(anchors[1].y, 0.0F);
    EXPECT_GT(anchors[2].y, anchors[1].y);
    EXPECT_EQ(anchors[3].y, anchors[1].y);
    EXPECT_NE(anchors[3].x, 0.0F);
    // The mouth has no height or depth of its own to compare: its x must be the front's and its y
    // the head's.
    EXPECT_EQ(anchors[4], engine::Vec2(anchors[3].x, anchors[2].y));
    EXPECT_NE(anchors[4], anchors[1]);
}

TEST_F(StageQueryTest, FiguresLowerOnTheScreenAreDrawnInFront) {
    // The party of three stands at 300, 220 and 220; the empty places lie below it.
    const std::vector<int> heights{300, 220, 220};
    // The places without a figure get heights from 403 up, so if they were counted they would come
    // after the party and not shift its numbers.
    for (std::size_t slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        Stage()._slotBasePositions[slot].y = slot < heights.size() ? heights[slot] : 400 + static_cast<int>(slot);
    }
    Stage().SortSpritesByDepth();
    const auto queue = [&](int slot) { return Stage().Sprite(slot)->GetRenderQueue(); };
    // Slots 1 and 2 share the smallest height: they take 2655 and 2656 in either order.
    EXPECT_EQ(std::min(queue(1), queue(2)), 2655);
    EXPECT_EQ(std::max(queue(1), queue(2)), 2656);
    EXPECT_EQ(queue(0), 2657);
}

TEST_F(StageQueryTest, AnActorsEffectCodePlaysItsAnimationAndPutsItsPairOfSoundsAside) {
    struct Case {
        int code;
        int animation;
        int first;
        int second;
    };
    for (const Case& c : std::vector<Case>{{2, 3, 66, 63},
                                           {4, 5, 71, 60},
                                           {5, 0, 69, 61},
                                           {7, 1, 70, 70},
                                           {17, 2, 67, 62},
                                           {18, 4, 67, 62},
                                           {20, 6, 72, 59},
                                           {23, 10, 67, 62},
                                           {1, 9, 66, 63},
                                           {22, 9, 66, 63}}) {
        auto scene = Action(SceneKind::AllySkill, 1, 10, 0, 5);
        scene->_actorSlots = {0, 1};
        // The actor shown below is at place 1, so its code has to be the second extra; the 0
        // before it belongs to the other actor.
        scene->_targetExtras = {0, c.code};
        Show(scene);
        // Empties the waiting pairs, so that the pair of this case lands at index 0, where it is
        // read below.
        Player().ResetSoundPairs();
        DisplayObject effect;
        effect.CreateModel("models/effects/user_effect.mdl");
        ASSERT_EQ(effect.GetAnimationCount(), 11);
        // Starts on animation 10, so that, for example, the 0 expected for code 5 can only come
        // from the call under test.
        effect.PlayAnimation(effect.GetAnimationCount() - 1);
        Player().ShowUserEffect(effect, 1);
        EXPECT_EQ(effect.GetAnimationIndex(), c.animation) << "code " << c.code;
        EXPECT_EQ(Player()._soundPairFirst[0], c.first) << "code " << c.code;
        EXPECT_EQ(Player()._soundPairSecond[0], c.second) << "code " << c.code;
        effect.Release();
    }

    // A sixth pair while five wait is lost; a freed slot is filled before the later free ones.
    Player().ResetSoundPairs();
    for (int i = 0; i < 5; ++i) {
        Player().AddSoundPair(SceneScriptPlayer::SoundPair::A);
    }
    Player().AddSoundPair(SceneScriptPlayer::SoundPair::G);
    EXPECT_EQ(Player()._soundPairFirst, (std::array<int, 5>{69, 69, 69, 69, 69}));
    // A first sound of -1 marks a place as free. The second sounds are not touched here, so the
    // first alone decides.
    Player()._soundPairFirst[2] = -1;
    Player()._soundPairFirst[4] = -1;
    Player().AddSoundPair(SceneScriptPlayer::SoundPair::G);
    // Pair G starts with sound 65 and goes into index 2, the lowest free place; index 4 stays
    // free.
    EXPECT_EQ(Player()._soundPairFirst, (std::array<int, 5>{69, 69, 65, 69, -1}));
}

// Doesn't call Enter, because the entrance itself is what the test steps through.
class LateEntranceTest : public StageTest {};

TEST_F(LateEntranceTest, APartyWhoseRunInBeginsAfterTheFadeIsStillShown) {
    Player().Initialize();
    // The battle's fade-in passes before the run-in is first asked for.
    for (int frame = 0; frame < 20; ++frame) {
        StageFrame();
    }
    // The entrance is asked for before each frame and answers true once it is done. The limit only
    // stops the loop; what counts is whether the units are visible afterwards.
    for (int frame = 0; frame < 200 && !Player().UpdateEntrance(); ++frame) {
        StageFrame();
    }
    EXPECT_TRUE(Stage()._unitsVisible);
}

TEST_F(StageQueryTest, RestoringTheFiguresColoursEndsTheirTimedBlends) {
    Stage()._paletteBlendActive.fill(true);
    // The result is the number of places on a side, not the number of figures restored, which is
    // three here.
    EXPECT_EQ(Stage().RestoreSpritePalettes(), SceneStage::kSideSlots);
    // The party of three has figures; the empty places keep their flags.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(Stage()._paletteBlendActive[slot]) << "slot " << slot;
    }
    EXPECT_TRUE(Stage()._paletteBlendActive[3]);
}

TEST_F(StageQueryTest, TheShortWaitFlashesFaintlyOnItsFirstAndSixthFramesAndLastsFourteen) {
    Player().StartShortWait();
    std::vector<int> flashes;
    int frames = 0;
    // The wait is stepped directly instead of through whole stage frames, so the flash has to be
    // updated by hand below.
    while (Stage()._tween.IsPlaying() && frames < 100) {
        Stage()._tween.Step();
        ++frames;
        if (Player().Flash().IsActive()) {
            // Updating right after the step lets a flash show its starting colour on the very
            // frame that began it, so the recorded numbers are the frames on which flashes start.
            Player().Flash().Update();
            // A flash's first frame shows its starting colour.
            if (Player().Flash().GetColor() == SceneScriptPlayer::kHitFlashColor) {
                flashes.push_back(frames);
            }
        }
    }
    EXPECT_EQ(flashes, (std::vector<int>{1, 6}));
    EXPECT_EQ(frames, 15) << "its fourteen frames, and the step that finds the wait spent";
}

TEST_F(StageQueryTest, AFadeOverTheStageTakesTheMapsModelsThatDrawInFrontUnderIt) {
    TileMap village;
    ASSERT_TRUE(village.Load("maps/village"));
    ModelObject* mill = village.FindModelByName("windmill");
    ASSERT_NE(mill, nullptr);
    ASSERT_FALSE(SceneStage::SpriteHasEntry(*mill)) << "the mill draws in front of the stage";
    SceneStage::LowerMapModels(&village);
    // The whole model now lies at the queue the flash uses for models, so a fade covers it too.
    EXPECT_EQ(mill->GetLowestRenderQueue(), ScreenFlash::kModelQueue);

    // A model with a part behind the stage keeps its own order.
    mill->SetRenderQueueRecursive(2500);
    EXPECT_TRUE(SceneStage::SpriteHasEntry(*mill));
    SceneStage::LowerMapModels(&village);
    EXPECT_EQ(mill->GetLowestRenderQueue(), 2500);
    // A stage without a map is allowed; the call simply has to return.
    SceneStage::LowerMapModels(nullptr);
    // The mill belongs to the map, so its pointer must not be used after this.
    village.Dispose();
}

}  // namespace
}  // namespace ember::test
