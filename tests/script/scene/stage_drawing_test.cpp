/*
 * Puts the stage into a known state, draws it, and judges shadows, tints, screen layers and
 * backdrops by counting the pixels that reach the screen. A typical test takes a baseline of the
 * bare road or of the plain figure, writes straight into the stage's fields or into GameState,
 * runs a frame, and compares the new count with the baseline. That frame has to come between the
 * write and the reading, since the pixels belong to the last frame drawn. Some tests read sprite
 * positions, wave phases or slot numbers instead. GameState is shared static state, so several
 * tests put a flag back as soon as its frame is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/battle/game_state.h"
#include "engine/math/rect.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The stage after the party's entrance, with the struck enemy's picture measured against the road behind it.
class StageDrawingTest : public StageTest {
protected:
    StageDrawingTest() { Enter(); }

    /// The first enemy, from its home point.
    engine::Rect FirstEnemyBox() {
        // Model i stands at position slot 10 + i, so the first enemy, model 0, is read at index
        // 10. The box reaches 70 pixels to either side of that point, 130 above it and 10 below.
        const engine::Vec2 home = Stage()._slotPositions[10];
        return {home.x - 70, home.y - 130, 140, 140};
    }

    /// The box around a member's figure.
    engine::Rect MemberBox(int slot) {
        const engine::Vec2 point = Stage()._slotPositions[static_cast<std::size_t>(slot)];
        return {point.x - 24, point.y - 24, 48, 56};
    }

    // Samples every second pixel of every second row, row by row, so the 140 by 140 enemy box
    // gives 70 * 70 = 4900 entries. Two results can be compared entry by entry as long as they
    // come from the same box.
    std::vector<engine::Color32> Pixels(const engine::Rect& box) {
        std::vector<engine::Color32> pixels;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.MaxY()); y += 2) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.MaxX()); x += 2) {
                pixels.push_back(VirtualPixel(x, y));
            }
        }
        return pixels;
    }

    // Two samples differ when their channel differences add up to more than 24: (10, 10, 10)
    // against (18, 18, 18) gives exactly 24 and still counts as equal. Entries beyond the shorter
    // list are ignored, and an empty list gives 0.
    static int CountDiffering(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
        int differing = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int d = std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
            differing += d > 24 ? 1 : 0;
        }
        return differing;
    }

    static int Count(const std::vector<engine::Color32>& pixels, const std::function<bool(engine::Color32)>& test) {
        int count = 0;
        for (const engine::Color32 c : pixels) {
            count += test(c) ? 1 : 0;
        }
        return count;
    }

    // The bound is strict and holds for all three channels: a grey of 16 is dark, a grey of 32 is
    // not. The dark palette of the shadow test has both.
    static bool IsDark(engine::Color32 c) { return c.r < 24 && c.g < 24 && c.b < 24; }

    /// The road behind the first enemy, with the enemies hidden: a neighbour may stand within its box.
    std::vector<engine::Color32> RoadBehindFirstEnemy() {
        // Remembers just the models that were visible, so that the restoring loop does not reveal
        // one that was hidden before the call.
        std::vector<MapModel*> hidden;
        for (const auto& model : Stage()._slotModels) {
            if (model && model->IsVisible()) {
                model->SetVisible(false);
                hidden.push_back(model.get());
            }
        }
        // The hidden state has to be drawn before the pixels are read. No frame follows the
        // restoring loop, so a caller must run one itself before it reads the foe again.
        StageFrame();
        std::vector<engine::Color32> road = Pixels(FirstEnemyBox());
        for (MapModel* model : hidden) {
            model->SetVisible(true);
        }
        return road;
    }
};

TEST_F(StageDrawingTest, AStruckFoeGoesThroughTheEffectCameraOnlyWhileItIsListedAndALayerIsOn) {
    const std::vector<engine::Color32> road = RoadBehindFirstEnemy();
    StageFrame();
    // The number of samples that differ from the bare road serves as the size of the foe's figure;
    // later bounds are fractions of it.
    const int plain = CountDiffering(Pixels(FirstEnemyBox()), road);
    const int plainDark = Count(Pixels(FirstEnemyBox()), IsDark);
    ASSERT_GT(plain, 100) << "the foe shows on the road";

    StageCaptures& captures = Stage()._captures;
    // The two conditions are tried apart before they are joined: first a layer without a listed
    // model, then a listed model without a layer. Neither alone may change the count of dark
    // pixels.
    captures.darkenOn = true;
    captures.darkenColor = {0, 0, 0, 1};
    StageFrame();
    EXPECT_FALSE(Stage().RoutesThroughEffectCamera(0)) << "no model is listed";
    EXPECT_EQ(Count(Pixels(FirstEnemyBox()), IsDark), plainDark);

    captures.darkenOn = false;
    captures.darkenedModels = {0};
    StageFrame();
    EXPECT_FALSE(Stage().IsScreenEffectActive());
    EXPECT_EQ(Count(Pixels(FirstEnemyBox()), IsDark), plainDark) << "a listed foe without a layer shows as it is";

    captures.darkenOn = true;
    StageFrame();
    Screenshot("drawing_foe_darkened");
    EXPECT_TRUE(Stage().RoutesThroughEffectCamera(0));
    EXPECT_FALSE(Stage().RoutesThroughEffectCamera(1));
    // Samples that were dark already add nothing to the count, so half of the figure is asked for:
    // with 400 samples of foe and 50 dark ones before, more than 250 must be dark now.
    EXPECT_GT(Count(Pixels(FirstEnemyBox()), IsDark), plainDark + plain / 2) << "the foe's whole figure is black";

    Stage().Release();
    // The reference still points at the stage's own captures, so it shows what Release did to
    // them. The layer was on and the foe listed up to that call.
    EXPECT_TRUE(captures.darkenedModels.empty()) << "the next battle's stage starts clean";
    EXPECT_FALSE(Stage().IsScreenEffectActive());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageDrawingTest, TheMoonSpellShowsItsTargetAsAShadowWhileTheDarkLasts) {
    StageFrame();
    const int plainDark = Count(Pixels(FirstEnemyBox()), IsDark);
    Start({Action(SceneKind::AllySkill, 0, 10, 49, 5)});
    int darkFrames = 0;
    int darkest = 0;
    // Runs until the script reports 1, with 300 frames as a bound so that a script that never ends
    // fails the check below instead of hanging.
    for (int frame = 0; frame < 300 && _lastUpdate != 1; ++frame) {
        StageFrame();
        if (Stage()._captures.darkenOn) {
            // The picture is measured in the twelfth dark frame, well inside the twenty. Were
            // there fewer than twelve, `darkest` would stay 0 and the comparison with the plain
            // count would fail.
            if (++darkFrames == 12) {
                Screenshot("drawing_moon_spell");
                darkest = Count(Pixels(FirstEnemyBox()), IsDark);
            }
        }
    }
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_EQ(darkFrames, 20) << "the darkening lasts its 20 frames";
    EXPECT_GT(darkest, plainDark + 100);
    EXPECT_TRUE(Stage()._captures.darkenedModels.empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageDrawingTest, EachLayerLaysTheStruckFoeOverTheStage) {
    // One layer with the setting that turns it on. The function gets freshly reset captures, so it
    // names just the fields its own layer needs.
    struct Case {
        const char* name;
        std::function<void(StageCaptures&)> switchOn;
    };
    const std::vector<Case> cases{
        {"wave_a",
         [](StageCaptures& c) {
             c.a = {true, {20, 0.02F, 0.3F, 0}, {1, -0.05F, 0, 0}};
         }},
        {"wave_b",
         [](StageCaptures& c) {
             c.b = {true, {40, 0.04F, 0.2F, 0}, {}};
         }},
        {"wave_c",
         [](StageCaptures& c) {
             c.c = {true, {40, 0.02F, 0.1F, 0}, {}};
         }},
        {"wave_d",
         [](StageCaptures& c) {
             c.d = {true, {}, {14, -0.03F, 0.2F, 0}};
         }},
        {"wave_g",
         [](StageCaptures& c) {
             c.g = {true, {0.5F, 0.01F, 0, 0}, {}};
         }},
        {"blocks", [](StageCaptures& c) { std::tie(c.eOn, c.eLevel) = std::tuple(true, 64.0F); }},
        {"streak",
         [](StageCaptures& c) {
             std::tie(c.hOn, c.hY, c.hHalfHeight, c.hStrength) = std::tuple(true, 300.0F, 60.0F, 0.04F);
         }},
        {"ripple", [](StageCaptures& c) { std::tie(c.rippleOn, c.rippleWave) = std::tuple(true, 80.0F); }},
    };
    const std::vector<engine::Color32> road = RoadBehindFirstEnemy();
    StageFrame();
    const int plain = CountDiffering(Pixels(FirstEnemyBox()), road);
    for (const Case& c : cases) {
        // Resetting first keeps the layer of the previous case from being drawn together with this
        // one. It also empties the list of models, so the foe has to be listed again.
        Stage()._captures = {};
        Stage()._captures.darkenedModels = {0};
        c.switchOn(Stage()._captures);
        ASSERT_TRUE(Stage().IsScreenEffectActive()) << c.name;
        StageFrame();
        StageFrame();
        Screenshot(std::string("drawing_layer_") + c.name);
        const int shown = CountDiffering(Pixels(FirstEnemyBox()), road);
        // A layer may bend the figure or carry parts of it out of the box, so a third of its plain
        // size is enough: of 900 samples more than 300 must still differ from the road.
        EXPECT_GT(shown, plain / 3) << c.name << ": the foe still shows";
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(StageDrawingTest, TheShiftLayerMovesTheStruckFoeByItsLevelInPixelsAndNoFurther) {
    const std::vector<engine::Color32> road = RoadBehindFirstEnemy();
    const engine::Rect box = FirstEnemyBox();
    // Starts from empty captures, lists the foe, sets the shift layer to the given level and draws
    // one frame, so the pixels read after the call belong to that level.
    const auto showLevel = [&](float level, std::string_view keyword) {
        StageCaptures& c = Stage()._captures;
        c = {};
        c.darkenedModels = {0};
        std::tie(c.fOn, c.fUnit, c.fLevel) = std::tuple(true, 10, level);
        c.fKeyword = keyword;
        StageFrame();
    };
    // Must equal the step in Pixels, because the search below pairs its own walk over the box with
    // the entries of `road` by a running index.
    constexpr int kStep = 2;
    constexpr int kLevel = -12;
    constexpr int kFarthest = 40;
    struct Case {
        const char* name;
        std::string_view keyword;
        /// Where a pixel of the foe at rest would show if the layer moved it by `by`.
        std::function<engine::Vec2(engine::Vec2, float by)> moved;
    };
    const float column = Stage()._slotPositions[10].x;
    const std::vector<Case> cases{
        {"pushed_aside", "",
         [](engine::Vec2 p, float by) {
             return p + engine::Vec2{by, 0};
         }},
        {"split", StageCaptures::kSplitKeyword,
         [column](engine::Vec2 p, float by) {
             // From the foe's column rightwards the picture moves up or down, and left of it
             // nothing moves. With the column at 200 and a level of -12, the pixel at (210, 100)
             // shows at (210, 88), while the one at (190, 100) stays.
             return p.x >= column ? p + engine::Vec2{0, by} : p;
         }},
    };
    for (const Case& c : cases) {
        // The figure at rest is taken through the same layer at level 0, so the later comparison
        // sees the effect of the level alone and not that of switching the layer on.
        showLevel(0, c.keyword);
        std::vector<std::pair<engine::Vec2, engine::Color32>> foe;
        std::size_t index = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.MaxY()); y += kStep) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.MaxX()); x += kStep, ++index) {
                const engine::Color32 pixel = VirtualPixel(x, y);
                // With lists of one entry CountDiffering becomes a yes-or-no test, 1 for a pixel
                // of the foe and 0 for road. The match below uses it the same way.
                if (CountDiffering({pixel}, {road[index]}) == 1) {
                    foe.emplace_back(engine::Vec2(x, y), pixel);
                }
            }
        }
        ASSERT_GT(foe.size(), 100U) << c.name << ": at rest the layer shows the foe in its place";

        // The foe matches itself best where it was moved by the level, and not much beyond that.
        showLevel(kLevel, c.keyword);
        Screenshot(std::string("drawing_layer_shift_") + c.name);
        // The start value lies outside the range searched and can never pass for a result. Since
        // the best count starts at -1, the first candidate is taken even if it matches nothing.
        int bestMove = kFarthest + 1;
        int bestMatches = -1;
        for (int by = -kFarthest; by <= kFarthest; ++by) {
            int matches = 0;
            for (const auto& [at, pixel] : foe) {
                const engine::Vec2 to = c.moved(at, static_cast<float>(by));
                matches += CountDiffering({pixel}, {VirtualPixel(static_cast<int>(to.x), static_cast<int>(to.y))}) == 0;
            }
            // The strict comparison keeps the earliest of equal candidates, so a tie between -14
            // and -12 would report -14. In the split case the pixels left of the column count the
            // same for every candidate, and the right half alone decides.
            if (matches > bestMatches) {
                std::tie(bestMove, bestMatches) = std::tuple(by, matches);
            }
        }
        EXPECT_EQ(bestMove, kLevel) << c.name;
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(StageDrawingTest, TheStagesDimLeavesWhatLiesBelowItsLineAlmostBlack) {
    // A strip of the road across the stage, below the line that the dim starts at.
    constexpr int kLine = 300;
    // The strip starts 10 pixels below the line and runs from y 310 to 530, clear of the edge of
    // the dim itself.
    const engine::Rect strip{0, kLine + 10, 960, 220};
    StageFrame();
    const std::vector<engine::Color32> lit = Pixels(strip);
    GameState::SceneFlagA = true;
    Stage()._overlayPlacements[10].offsetX = 0;
    Stage()._overlayPlacements[10].offsetY = kLine;
    StageFrame();
    Screenshot("drawing_dim");
    const std::vector<engine::Color32> dimmed = Pixels(strip);
    // Put back before the first ASSERT, which would leave the test at once and let the static flag
    // reach the tests that follow.
    GameState::SceneFlagA = false;
    ASSERT_EQ(lit.size(), dimmed.size());
    // What is drawn before the dim keeps three hundredths of its light; the figures drawn after it stand over it.
    int darkened = 0;
    int bright = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const int before = lit[i].r + lit[i].g + lit[i].b;
        const int after = dimmed[i].r + dimmed[i].g + dimmed[i].b;
        bright += before > 90 ? 1 : 0;
        // The channels are summed, and 6 is allowed on top of the three hundredths: a sum of 300
        // may keep 300 * 3 / 100 + 6 = 15. Sums of 90 or less are left out, as they are too dark
        // to show the difference.
        darkened += before > 90 && after <= before * 3 / 100 + 6 ? 1 : 0;
    }
    ASSERT_GT(bright, 1000);
    EXPECT_GT(darkened, bright * 3 / 4);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageDrawingTest, StatusMarksStandAsideWhileAScriptPlaysOrMarkersAreAwaited) {
    Stage().AddStatusMark(1, 0);
    // The mark's id and its sprite are kept in separate arrays, and the test fills in both.
    Stage()._slotMarkIds[1][0] = 1;
    DisplayObject& mark = *Stage()._slotMarkSprites[1][0];
    const std::vector<std::pair<SceneState, bool>> states{{SceneState::Start, true},
                                                          {SceneState::WaitPreMarkers, false},
                                                          {SceneState::Caption, true},
                                                          {SceneState::Script, false},
                                                          {SceneState::Results, true}};
    for (const auto& [state, shown] : states) {
        Player().SetState(state);
        // The mark is parked at a point where no frame would put it. If the frame places it, the
        // position changes; if the marks stand aside, it is still at -500.
        mark.SetPosition(-500, -500);
        StageFrame();
        EXPECT_EQ(mark.GetScreenPosition() != engine::Vec2(-500, -500), shown) << static_cast<int>(state);
    }
}

TEST_F(StageDrawingTest, AMembersPlaceIsRoundedToTheNearestPixelWithHalvesToEven) {
    CharacterSprite& member = *Stage().Sprite(0);
    // The first three places are exact halves in binary, so the rule for halves decides them:
    // 100.5 goes down to 100 and 101.5 up to 102. Rounding halves away from zero would give 101
    // and -3 for the first and third.
    const std::pair<float, int> cases[] = {{100.5F, 100}, {101.5F, 102}, {-2.5F, -2}, {100.4F, 100}, {100.6F, 101}};
    for (const auto& [place, pixel] : cases) {
        Stage()._slotPositions[0] = {place, place};
        Stage()._memberJitters[0] = {};
        // The frame runs Draw alone, so the place written above is what gets drawn. The jitter is
        // cleared because its offset would be part of the drawn place.
        Frame([&] { Stage().Draw(); });
        EXPECT_EQ(member._pixelX, pixel) << place;
        EXPECT_EQ(member._pixelY, pixel) << place;
    }
}

TEST_F(StageDrawingTest, AlongTheEntranceTracksAMemberInPose29StandsTwoPixelsLower) {
    CharacterSprite& member = *Stage().Sprite(0);
    // Both conditions are needed for the two pixels: the second case has the tracks without the
    // pose, the third the pose without the tracks, and both stay at 100.
    const std::tuple<bool, int, int> cases[] = {{true, 29, 102}, {true, 28, 100}, {false, 29, 100}};
    for (const auto& [tracks, pose, y] : cases) {
        GameState::SpecialEffectMode = tracks;
        Stage()._slotPositions[0] = {100, 100};
        Stage()._unitStates[0] = pose;
        Frame([&] { Stage().Draw(); });
        EXPECT_EQ(member._pixelY, y) << tracks << " " << pose;
        EXPECT_EQ(member._pixelX, 100);
    }
    GameState::SpecialEffectMode = false;
}

TEST_F(StageDrawingTest, TheLoneModelBattlesShowOnlySlotEight) {
    const std::vector<engine::Color32> road = RoadBehindFirstEnemy();
    for (const int battle : {9, 10}) {
        GameState::EventBattleCode = battle;
        StageFrame();
        // Fewer than 20 of the box's 4900 samples may differ, so the foe in slot 10 is not drawn
        // at all. Code 11 then shows that the rule ends with 10.
        EXPECT_LT(CountDiffering(Pixels(FirstEnemyBox()), road), 20) << battle;
    }
    GameState::EventBattleCode = 11;
    StageFrame();
    EXPECT_GT(CountDiffering(Pixels(FirstEnemyBox()), road), 100);
}

TEST_F(StageDrawingTest, TheShadowKeepsItsFigureInFrontAndTheDarkCopiesStandAtTheirDepths) {
    StageSilhouettes& s = Stage()._silhouettes;
    const engine::Vec2 actor = Stage()._slotPositions[0];
    // The shadow lies under the feet of a figure 40 pixels left of the actor: figures reach from 8 left of their point
    // to 24 right of it, and stand on a line 18 below it.
    const engine::Rect shadowBox{actor.x - 40 + 8 - 13, actor.y + 6, 26, 24};
    StageFrame();
    const int darkBefore = Count(Pixels(shadowBox), IsDark);

    s.shadowTexture = PaletteTable::_sceneTexture;
    // With the actor at x 640 the shadow's figure has its point at 600 and its middle at 608, and
    // the measured box spans 595 to 621 around it. From 6 to 30 below the point, it is centred on
    // the line of the feet at 18.
    s.shadowPosition = actor + engine::Vec2{-40, 0};
    s.shadowUnit = 0;
    s.shadowScaleY = 1;
    StageFrame();
    Screenshot("drawing_shadow");
    EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), 2662);
    EXPECT_FLOAT_EQ(Stage().Sprite(0)->GetOpacity(), 1.0F);
    EXPECT_GT(Count(Pixels(shadowBox), IsDark), darkBefore + 10) << "the shadow lies left of the figure";

    // The afterimages trail the actor, each lower than the one before, and dark copies of it stand beyond them.
    Palette dark{};
    // The fill comes first and the single entries overwrite it: entry 0 becomes transparent, and
    // entry 2 gets a grey too light for IsDark.
    dark.fill({16, 16, 16, 255});
    dark[0] = {0, 0, 0, 0};
    dark[2] = {32, 32, 32, 255};
    for (std::size_t i = 0; i < StageSilhouettes::kCount; ++i) {
        s.afterimageTextures[i] = PaletteTable::_sceneTexture;
        s.afterimagePositions[i] = actor + engine::Vec2{-70.0F - 24.0F * static_cast<float>(i), 0};
        s.afterimageScalesY[i] = 1.0F - 0.1F * static_cast<float>(i);
        auto copy = std::make_unique<CharacterSprite>();
        copy->SetGraphic(Stage().Sprite(0)->_graphic);
        copy->_image->UpdatePalette(dark);
        // The stage owns the copy from here on, and the local pointer is empty after the move;
        // graphic and palette are therefore set before it.
        s.darkCopies[i] = std::move(copy);
        s.darkCopyPositions[i] = actor + engine::Vec2{-60.0F * static_cast<float>(i), 110};
    }
    s.slotImageBackdrops = true;
    StageFrame();
    Screenshot("drawing_afterimages");
    // The opacities go up in pairs, 0.7 for copies 0 and 1, 0.8 for 2 and 3, 0.9 for 4 and 5. The
    // list is read up to kCount, so a larger kCount needs more entries here.
    const std::vector<float> depths{0.7F, 0.7F, 0.8F, 0.8F, 0.9F, 0.9F};
    for (std::size_t i = 0; i < StageSilhouettes::kCount; ++i) {
        EXPECT_FLOAT_EQ(s.darkCopies[i]->GetOpacity(), depths[i]) << i;
    }
    const engine::Vec2 copy = s.darkCopyPositions[2];
    // Copy 2 stands 120 pixels left of the actor and 110 below, so the actor's own dark pixels do
    // not fall into this box.
    EXPECT_GT(Count(Pixels({copy.x - 20, copy.y - 20, 40, 48}), IsDark), 5) << "a dark copy shows";

    // The next battle's stage starts without them.
    Stage().Release();
    EXPECT_FALSE(s.shadowTexture);
    EXPECT_FALSE(s.slotImageBackdrops);
    for (std::size_t i = 0; i < StageSilhouettes::kCount; ++i) {
        EXPECT_FALSE(s.afterimageTextures[i]) << i;
        EXPECT_EQ(s.darkCopies[i], nullptr) << i;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageDrawingTest, AFigureHeldInABlendShowsItsTintOverItsFeet) {
    StageFrame();
    const auto reddish = [](engine::Color32 c) { return c.r > 150 && c.g < 90 && c.b < 90; };
    const int before = Count(Pixels(MemberBox(1)), reddish);
    Stage()._paletteBlendActive[1] = true;
    Stage()._slotTints[1] = {1, 0, 0, 1};
    StageFrame();
    Screenshot("drawing_member_tint");
    EXPECT_GT(Count(Pixels(MemberBox(1)), reddish), before + 10);

    // The figure reaches from 8 pixels left of its point to 24 right of it; the glow lies as much on either half.
    const engine::Vec2 point = Stage()._slotPositions[1];
    const int left = Count(Pixels({point.x - 8, point.y + 4, 16, 28}), reddish);
    const int right = Count(Pixels({point.x + 8, point.y + 4, 16, 28}), reddish);
    // Without any red both halves would be 0 and the balance check below would hold by itself, so
    // a minimum is asked for first.
    EXPECT_GT(left + right, 10);
    // The halves meet 8 pixels right of the point, the middle of the reach from -8 to 24. Counts
    // of 40 and 32 pass, as 8 <= 72 / 4; counts of 50 and 22 fail, as 28 > 18.
    EXPECT_LE(std::abs(left - right), (left + right) / 4)
        << left << " left of the figure's middle, " << right << " right";
}

TEST_F(StageDrawingTest, TheBackdropLoadsItsPairOnceAKindAndRunsItsWaves) {
    struct Expected {
        engine::Vec2 a;
        engine::Vec2 b;
    };
    const std::vector<Expected> waves{{{0.01F, 0.01F}, {0, 0.02F}},
                                      {{20, 0.01F}, {0, 0.02F}},
                                      {{30, 0.003F}, {6, 0.003F}},
                                      {{0, 0}, {4, 0.008F}},
                                      {{20, 0.01F}, {0, 0.02F}}};
    for (std::size_t k = 0; k < waves.size(); ++k) {
        EXPECT_FLOAT_EQ(Stage()._backdropWavesA[k].x, waves[k].a.x) << k;
        EXPECT_FLOAT_EQ(Stage()._backdropWavesA[k].y, waves[k].a.y) << k;
        EXPECT_FLOAT_EQ(Stage()._backdropWavesB[k].x, waves[k].b.x) << k;
        EXPECT_FLOAT_EQ(Stage()._backdropWavesB[k].y, waves[k].b.y) << k;
    }

    Stage().SetBackgroundEffectOn(true);
    StageFrame();
    EXPECT_EQ(Stage()._backgroundFront, nullptr) << "kind 0 shows nothing";

    for (const int kind : {1, 2, 3, 4}) {
        GameState::StageBackdrop = kind;
        StageFrame();
        ASSERT_NE(Stage()._backgroundFront, nullptr) << kind;
        const DisplayObject* front = Stage()._backgroundFront.get();
        // Read after the frame that loads the pair, so exactly the 90 frames of the loop lie
        // between the two readings. They add 0.9, or 0.01 a frame, for kinds 1 to 4 alike,
        // although the y values of their records differ.
        const float phase = Stage()._backdropWavesA[static_cast<std::size_t>(kind)].z;
        for (int frame = 0; frame < 90; ++frame) {
            StageFrame();
        }
        Screenshot("drawing_backdrop_" + std::to_string(kind));
        EXPECT_EQ(Stage()._backgroundFront.get(), front) << kind << ": the pair is kept while the kind stays";
        EXPECT_NEAR(Stage()._backdropWavesA[static_cast<std::size_t>(kind)].z - phase, 0.9F, 1e-3F) << kind;
    }

    // The override's kind waves with the record of kind 0, and the stage's switch hides it all.
    GameState::StageBackdropOverride = 8;
    // StageBackdrop is still 4 here, so the override wins over it. This phase is read before the
    // first frame of kind 8, and all 60 frames count: 60 * 0.02 = 1.2.
    const float phase = Stage()._backdropWavesB[0].z;
    for (int frame = 0; frame < 60; ++frame) {
        StageFrame();
    }
    Screenshot("drawing_backdrop_8");
    EXPECT_EQ(Stage()._backdropKind, 8);
    EXPECT_NEAR(Stage()._backdropWavesB[0].z - phase, 1.2F, 1e-3F);
    Stage().ToggleBackgroundEffect();
    const float held = Stage()._backdropWavesB[0].z;
    StageFrame();
    EXPECT_EQ(Stage()._backdropWavesB[0].z, held) << "the switch turned it off";
    Stage().ToggleBackgroundEffect();
    StageFrame();
    EXPECT_GT(Stage()._backdropWavesB[0].z, held) << "and on again";
    Stage().SetBackgroundEffectOn(false);

    // The next battle's stage loads its pair again, even of the same kind.
    Stage().Release();
    // The override is still 8, the kind that was loaded before Release. A stage that kept the kind
    // but dropped the pair would see no change, load nothing and leave the front empty.
    Stage().SetBackgroundEffectOn(true);
    StageFrame();
    EXPECT_EQ(Stage()._backdropKind, 8);
    EXPECT_NE(Stage()._backgroundFront, nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageDrawingTest, TheEntryListHoldsEveryBuilderAndAModelTakesTheFirstFreeSlot) {
    EXPECT_EQ(Stage()._entryBuilders.size(), 23U);
    const engine::Vec2 home = Stage()._slotPositions[10];
    // A builder takes the index of the model, not its position slot: 0 here moves position 10.
    Stage()._entryBuilders[1](0);
    StageFrame();
    EXPECT_EQ(Stage()._slotPositions[10].y, home.y - 540) << "builder 1 drops the foe from a screen above";

    EXPECT_EQ(Stage().AddModelSlot(1, 300, 200), 2) << "slots 0 and 1 hold the fixture's foes";
    EXPECT_EQ(Stage()._slotPositions[12], engine::Vec2(300, 200));
    // Fills the remaining places in order. After that a further call must give -1 and log the
    // single error that the last line expects.
    for (int slot = 3; slot < SceneStage::kSideSlots; ++slot) {
        EXPECT_EQ(Stage().AddModelSlot(1, 300, 200), slot);
    }
    EXPECT_EQ(Stage().AddModelSlot(1, 300, 200), -1);
    EXPECT_EQ(TakeErrorCount(), 1);
}

}  // namespace
}  // namespace ember::test
