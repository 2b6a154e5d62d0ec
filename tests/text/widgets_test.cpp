/*
 * Drives widgets through updates and drawn frames and checks them by pixels, rectangles, touch
 * areas and state. Pages are built from a small prefab text, and touches are injected between
 * calls of Play. Two coordinate systems meet here: widgets stand relative to the middle of a 960
 * by 540 screen with y upwards, while touch areas and pixels count from the top left with y
 * downwards, so a place (x, y) lies at (480 + x, 270 - y). The text size is a static that outlives
 * a test, so the tests that change it put it back.
 */
#include "data/characters/character_record.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/input/injected_input.h"
#include "engine/platform/errors.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "render/sprite_2d.h"
#include "render/sprites/character_sprite.h"
#include "text/panels/behaviour_util.h"
#include "text/text_test.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_quad.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

using engine::InjectedInput;
using engine::Rect;

class Widgets : public test::TextTest {};

// Indentation makes an object the child of the one above, and a child's place is relative to its
// parent: the button stands at 100,0 through Row. The start of a name decides the widget made from
// it, and val_hp is inactive so that the page has an entry without a widget.
constexpr std::string_view kPage = R"(Page
  msg_system_371_right at=-100,100 size=200,30
  Row at=100,0
    btn_page_back size=128,54
    Anchor size=10,10
  icon_none at=-100,-50 size=52,74
  pic_stage_bar at=300,0 size=32,160
  val_hp inactive size=10,10
)";

// Each call instantiates the objects anew, so tests do not share a page.
std::shared_ptr<UiGroup> OpenPage() {
    return UiGroup::FromGameObject(engine::Prefab::Parse(kPage).Instantiate());
}

TEST_F(Widgets, AQuadDrawsNothingUntilShownAndThenItsPictureAtHalfSizeWhereItStands) {
    constexpr engine::Color32 kRed{255, 0, 0};
    const engine::TextureHandle texture = engine::Texture::Create(64, 64);
    // Point filtering keeps the edge hard, so that the red pixels can be counted exactly.
    texture->filterMode = engine::FilterMode::Point;
    texture->SetPixels(std::vector<engine::Color32>(64 * 64, kRed));
    texture->Apply();
    UiQuad quad;
    quad.Init(texture);
    ASSERT_NE(quad.GetSprite(), nullptr);
    EXPECT_EQ(quad.GetSprite()->GetMaterial()->renderQueue, 8000);
    // Red points of the virtual screen within a rectangle; the one around the quad stands for the screen.
    const auto redIn = [&](int left, int top, int width, int height) {
        int count = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                count += test::ColorNear(VirtualPixel(x, y), kRed, 30) ? 1 : 0;
            }
        }
        return count;
    };

    // Init has already made the sprite, yet the quad stays hidden until Show.
    Play(1, [&] { quad.Draw(); });
    EXPECT_EQ(redIn(68, 18, 96, 96), 0) << "a quad never shown";

    quad.Show(true, 100, 50);
    Play(1, [&] { quad.Draw(); });
    // 64 texels at half size cover 32 by 32 points from (100, 50). The wider rectangle reaches 32
    // further on each side, from (68, 18), and the same count there means that nothing red lies
    // outside the quad.
    EXPECT_EQ(redIn(100, 50, 32, 32), 32 * 32);
    EXPECT_EQ(redIn(68, 18, 96, 96), 32 * 32);
    // Upside down in its source, as a decoded picture needs to stand upright.
    const engine::Material& material = *quad.GetSprite()->GetMaterial();
    // The source starts at 64 and has a height of -64, so it is read from one edge back to row 0.
    EXPECT_EQ(material.sourceRect.y, 64);
    EXPECT_EQ(material.sourceRect.w, -64);

    quad.SetVisible(false);
    Play(1, [&] { quad.Draw(); });
    EXPECT_EQ(redIn(68, 18, 96, 96), 0);
    quad.Destroy();
    EXPECT_EQ(quad.GetSprite(), nullptr);
    // Drawing after Destroy must simply do nothing.
    Play(1, [&] { quad.Draw(); });
}

TEST_F(Widgets, APrefabBecomesAPageThatShowsAndLeavesNothingBehind) {
    // The root objects are counted before the page exists and compared at the end, which would
    // reveal any object left in the scene.
    const std::size_t rootsBefore = engine::SceneObject::GetRoots().size();
    std::shared_ptr<UiGroup> page = OpenPage();
    page->AddChild(std::make_shared<UiLabel>("Extra", "More"));
    EXPECT_EQ(page->GetCount(), 6);
    // An inactive object has no widget, so the search gives null. A widget of another class under
    // the name asked for is an error instead.
    EXPECT_EQ(page->FindChild<UiLabel>("val_hp"), nullptr);
    EXPECT_THROW(page->FindChild<UiLabel>("btn_page_back"), engine::DataError);

    const auto run = [&] {
        page->Update();
        page->Draw();
    };
    // Screen areas worked out from the prefab's places. The label at (-100, 100) with size 200 by
    // 30 has its left edge at 480 - 100 - 100 = 280 and its top at 270 - 100 - 15 = 155. The
    // button, at 100 through Row, starts at 480 + 100 - 64 = 516.
    const Rect label{280, 155, 200, 30};
    const Rect button{516, 243, 128, 54};
    const Rect figure{340, 270, 80, 100};
    const Rect picture{764, 190, 32, 160};
    Play(1, run);
    Screenshot("widgets");
    for (const Rect& area : {label, button, figure, picture}) {
        EXPECT_GT(CountPixelsOtherThan(kBackdrop, area), 200) << area.x;
    }
    // The name ends in right, so the text is set against the right edge and the left 120 of the
    // 200 pixels stay empty.
    EXPECT_EQ(CountPixelsOtherThan(kBackdrop, {280, 155, 120, 30}), 0) << "the label keeps to the right";

    // Hiding a page holds for the frame that follows: nothing of it is drawn, and afterwards it
    // counts as visible again.
    page->SetVisible(false);
    Play(1, run);
    EXPECT_EQ(CountPixelsOtherThan(kBackdrop, {0, 2, 960, 536}), 0);
    EXPECT_TRUE(page->IsVisible());

    page->RemoveChildByName("Extra");
    page->RemoveChildByName("pic_stage_bar");
    page.reset();
    // A frame is played before the roots are counted, so that objects waiting to be destroyed are
    // gone by then.
    Play(1);
    EXPECT_EQ(engine::SceneObject::GetRoots().size(), rootsBefore);
}

// The prefab's label comes first and the one added later comes last. The inactive val_hp would be
// a label too, but is not listed.
TEST_F(Widgets, APageListsItsWidgetsOfAClassInItsOwnOrder) {
    std::shared_ptr<UiGroup> page = OpenPage();
    page->AddChild(std::make_shared<UiLabel>("Extra", "More"));
    const std::vector<std::shared_ptr<UiLabel>> labels = page->GetWidgetsOfType<UiLabel>();
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_EQ(labels[0]->GetName(), "msg_system_371_right");
    EXPECT_EQ(labels[1]->GetName(), "Extra");
    EXPECT_EQ(page->GetWidgetsOfType<UiIconWidget>().size(), 1U);
    // Every widget is a widget; the empty entries of the inactive and sizeless objects are none.
    EXPECT_EQ(std::ssize(page->GetWidgetsOfType<UiWidget>()),
              std::ranges::count_if(page->GetChildren(), [](const auto& child) { return child != nullptr; }));
    EXPECT_LT(std::ssize(page->GetWidgetsOfType<UiWidget>()), page->GetCount());
}

TEST_F(Widgets, AButtonShowsItsTwinWhileHeldAndTakesItsTouchAreaAlong) {
    UiButtonSprite button("page_back");
    // The constructor registers the touch area under the button's name. The full size of 256 by
    // 108 is centred on the screen: 480 - 128 = 352 and 270 - 54 = 216. At half size and moved by
    // 100 it becomes 128 by 54 from 580 - 64 = 516.
    EXPECT_EQ(InputManager::GetButtonRect("page_back"), (Rect{352, 216, 256, 108}));
    button.SetUniformScale(0.5f);
    button.SetPosition(100, 0);
    EXPECT_EQ(InputManager::GetButtonRect("page_back"), (Rect{516, 243, 128, 54}));

    const auto run = [&] { button.Update(); };
    Play(1, run);
    // The sample lies inside the button but away from the touch at its middle; it is kept as the
    // colour to return to.
    const engine::Color32 resting = Pixel(530, 260);
    InjectedInput::BeginTouch(580, 270);
    Play(1, run);
    EXPECT_FALSE(test::ColorNear(Pixel(530, 260), resting, 20));
    InjectedInput::EndTouch(580, 270);
    // Two frames are played after the release before the resting picture is expected back.
    Play(2, run);
    EXPECT_TRUE(test::ColorNear(Pixel(530, 260), resting));

    button.SetVisible(false);
    // A negative index means that no button lies there: a hidden button gives up its touch area.
    EXPECT_LT(InputManager::FindButtonAt({580, 270}), 0);
    EXPECT_THROW(UiButtonSprite("no_such_button"), engine::DataError);
}

TEST_F(Widgets, EdgesMoveAWidgetAndGiveItAQuadButCrossedOnesOnlyReadItsMeshBack) {
    UiIconWidget widget(std::string("Edges"));
    // The order is left, top, right, bottom with y upwards. The rectangle reports its lower
    // corner, so these edges give (-50, -20) with size 100 by 40, and the widget moves to their
    // middle.
    widget.SetEdges(-50, 20, 50, -20);
    EXPECT_EQ(widget.GetPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(widget.GetRect(), (Rect{-50, -20, 100, 40}));
    const engine::MeshHandle quad = widget.GetGameObject()->GetComponent<engine::MeshRenderer>()->mesh;
    EXPECT_EQ(engine::Vec2(quad->GetBounds().size), (engine::Vec2{100, 40}));

    // Left now lies right of right, which would make a width of -100. The mesh stays the same
    // object, and the base size is read from its bounds as 100 by 40.
    widget.SetEdges(50, 20, -50, -20);
    EXPECT_EQ(widget.GetGameObject()->GetComponent<engine::MeshRenderer>()->mesh, quad);
    EXPECT_EQ(widget.GetBaseWidth(), 100.0f);
    EXPECT_EQ(widget.GetBaseHeight(), 40.0f);

    // The first pair is the middle: 10 - 20 / 2 = 0 and 10 - 40 / 2 = -10.
    widget.SetRectCentred(10, 10, 20, 40);
    EXPECT_EQ(widget.GetRect(), (Rect{0, -10, 20, 40}));
    EXPECT_EQ(widget.GetPosition(), (engine::Vec3{10, 10, 0}));

    // A touch area takes whole screen pixels, cut towards zero.
    widget.SetRect(-0.6f, -20, 200, 40);
    // The cut comes after the move to screen coordinates: 480 - 0.6 = 479.4 becomes 479, whereas
    // cutting -0.6 first would give 480.
    widget.RegisterTouchArea(true, 0);
    EXPECT_EQ(InputManager::GetButtonRect("Edges"), (Rect{479, 250, 200, 40}));

    // A widget around a prefab's object leaves the object to the prefab.
    const engine::SceneObjectHandle object = engine::Prefab::Parse("Wrapped size=10,10").Instantiate();
    UiRectWidget wrapped(object);
    EXPECT_EQ(wrapped.GetRect(), (Rect{-5, -5, 10, 10}));
    wrapped.Release();
    // Carries out pending destruction now, so that a destroy wrongly requested by Release would
    // show in the next check.
    engine::FlushDestroyedObjects();
    EXPECT_TRUE(object);
    // The object belongs to the test, so the test has to destroy it.
    engine::Destroy(object);
}

TEST_F(Widgets, ALabelIsCentredOnItsPlaceAndItsHeightScalesItsText) {
    UiLabel label("Label", "iii\nWWW", {0, 0, 100, 40});
    // Only the height sets the text's size: doubling the width widens the rectangle to 200 and
    // leaves the text scale at 1.
    label.SetScale(2, 1);
    EXPECT_EQ(label.GetRect(), (Rect{-100, -20, 200, 40}));
    EXPECT_EQ(label.GetTextScale(), 1.0f);
    // The margins widen the area on all four sides: the left edge is 480 - 100 - 10 = 370, the
    // width 200 + 20 = 220 and the height 40 + 10 = 50.
    label.RegisterTouchArea(true, 0, {10, 5, 10, 5});
    EXPECT_EQ(InputManager::GetButtonRect("Label"), (Rect{370, 245, 220, 50}));

    label.SetScale(1, 0.375f);
    EXPECT_EQ(label.GetTextScale(), 0.5f);
    EXPECT_EQ(label.MeasureWidth(), ScreenManager::MeasureTextTight("WWW") / 2.0f);
}

TEST_F(Widgets, AWrappedLabelBreaksBetweenWordsOrElseBetweenCharacters) {
    struct Case {
        std::string_view text;
        std::string_view widest;  // the line that just fits the label
        std::string_view wrapped;
    };
    // The space at a break is dropped even where it would still fit, as the second row shows. A
    // word longer than the line is cut wherever the width ends: Unbr, eaka, ble.
    const Case cases[] = {
        {"Restores 100 HP in battle.", "Restores 100 HP", "Restores 100 HP\nin battle."},
        {"Restores 100 HP in battle.", "Restores 100 HP ", "Restores 100 HP\nin battle."},
        {"戦闘中にHPを100回復する。", "戦闘中にHPを100", "戦闘中にHPを100\n回復する。"},
        {"Short\nlines stay", "lines stay", "Short\nlines stay"},
        {"Unbreakable", "Unbr", "Unbr\neaka\nble"},
        // A closing mark that does not fit takes the character before it onto the next line.
        {"回復する。", "回復する", "回復す\nる。"},
        // Japanese breaks after a phrase's mark in the line's second half, never before small kana or the
        // long-vowel mark, never after an opening bracket and never inside a number.
        {"頭の防具。守り6、術の守り3。", "頭の防具。守り6、術の守り3", "頭の防具。守り6、\n術の守り3。"},
        {"黒いシャツ", "黒いシ", "黒い\nシャツ"},
        {"赤いローブ", "赤いロ", "赤い\nローブ"},
        {"これは「石」", "これは「", "これは\n「石」"},
        {"守り120", "守り12", "守り\n120"},
        {"守り10。", "守り10", "守り\n10。"},
    };
    // The labels' text is drawn at the font's own size, as the language's text size allows here.
    const float textSize = ScreenManager::TextBaseSize;
    ScreenManager::TextBaseSize = static_cast<float>(ScreenManager::GetFontSize());
    for (const Case& c : cases) {
        // The half pixel to spare lets the widest line fit despite rounding, but is too little for
        // another character.
        const float width = static_cast<float>(ScreenManager::MeasureTextTight(c.widest)) + 0.5f;
        UiLabel label("Label", std::string(c.text), {0, 0, width, static_cast<float>(ScreenManager::GetFontSize())});
        label.WrapToWidth();
        EXPECT_EQ(label.GetText(), c.wrapped) << c.text;
    }
    // The loop uses EXPECT and not ASSERT, so a failed row still reaches this line and later tests
    // get the old size back.
    ScreenManager::TextBaseSize = textSize;
}

/// A label is measured, and wrapped, at the size its text is drawn: no larger than the language's text size, though
/// the label is taller.
TEST_F(Widgets, ALabelIsMeasuredAtTheSizeItsTextIsDrawn) {
    const float textSize = ScreenManager::TextBaseSize;
    const auto font = static_cast<float>(ScreenManager::GetFontSize());
    ScreenManager::TextBaseSize = font * 0.8f;
    const std::string text = "Restores 100 HP in battle.";
    // At 0.8 of the font's size the text needs 0.8 of its full width. Measured at full size it
    // would need 1.25 times what the label offers and would be wrapped.
    const float drawn = 0.8f * static_cast<float>(ScreenManager::MeasureTextTight(text));
    UiLabel label("Label", text, {0, 0, drawn + 0.5f, font});
    EXPECT_FLOAT_EQ(label.MeasureWidth(), drawn);
    label.WrapToWidth();
    EXPECT_EQ(label.GetText(), text) << "it fits as drawn";
    ScreenManager::TextBaseSize = textSize;
}

TEST_F(Widgets, AGaugeIsRedWhenLowBlueWhenNotFullAndOtherwiseBlack) {
    const engine::Color red(1, 0, 0, 0.5f);
    const engine::Color blue(0, 0, 1, 0.5f);
    const engine::Color black(0, 0, 0, 0.5f);
    UiLabel label("Label", "");
    label.SetAlpha(0.5f);
    // A quarter is still low: 25 of 100 is red and 26 is blue. Blue stands for any other amount
    // that differs from the maximum, so 120 of 100 is blue too, and a maximum of 0 gives black.
    // The label's alpha of 0.5 outlives each change of colour.
    for (const auto& [current, maximum, color] :
         {std::tuple{25, 100, red}, {26, 100, blue}, {100, 100, black}, {120, 100, blue}, {5, 0, black}}) {
        GameMain::Character(3).Gauge3Current = current;
        GameMain::Character(3).Gauge3Max = maximum;
        label.SetValue(ValueKind::PointsA, 3);
        EXPECT_EQ(label.GetColor(), color) << current << " of " << maximum;
    }
    // Once the label shows a value, a message id does not replace its text: the 5 of the last row
    // stays.
    label.SetMessageId(371);
    EXPECT_EQ(label.GetText(), "5");
}

TEST_F(Widgets, AFigureJumpsInAnArcAndIsIdleAgainAfterLanding) {
    UiIconWidget icon(0);
    const int groundY = icon.GetSprite()->GetScreenY();
    const auto update = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            icon.Update();
        }
    };
    // A jump takes 28 updates: 4 on the ground, 20 in the air and 4 after landing. Ten updates
    // into the air the figure is halfway, at x 50.
    icon.JumpTo(100, 0);
    update(4 + 10);
    EXPECT_EQ(icon.GetPosition().x, 50.0f);
    // Screen y grows downwards, so the height is the ground's y minus the present one.
    EXPECT_EQ(groundY - icon.GetSprite()->GetScreenY(), 170);
    // A jump asked for during another is ignored: the figure still lands at 100. These 13 updates
    // make 27 in all, one short of the end.
    icon.JumpTo(-300, 0);
    update(10 + 3);
    EXPECT_EQ(icon.GetPosition().x, 100.0f);
    EXPECT_TRUE(icon.IsAnimating());
    update(1);
    EXPECT_FALSE(icon.IsAnimating());

    // The figure comes in from 480 to the right of its place, 100 + 480 = 580, and is back at 100
    // after 16 updates, on the same ground as before.
    icon.EnterFromRight();
    update(1);
    EXPECT_EQ(icon.GetPosition().x, 580.0f);
    update(15);
    EXPECT_EQ(icon.GetPosition().x, 100.0f);
    EXPECT_EQ(icon.GetSprite()->GetScreenY(), groundY);
}

TEST_F(Widgets, TheStageBarTakesNinetyFramesAStopAndNeverGoesBack) {
    UiScrollSprite bar(engine::Prefab::Parse("bar_1 size=32,160").Instantiate());
    bar.ScrollTo(2);
    int frames = 0;
    // The limit of 1000 keeps a bar that never arrives from hanging the test; the frame count
    // below then fails.
    for (; bar.IsScrolling() && frames < 1000; ++frames) {
        bar.Update();
    }
    EXPECT_NEAR(frames, 180, 1);
    // Compared exactly, so the bar must end on the stop's own offset, 2 * 0.2, without a remainder
    // from its steps. Asking for the stop it has reached starts no new scroll.
    EXPECT_EQ(bar.GetTextureOffset().y, 0.4f);
    bar.ScrollTo(2);
    EXPECT_FALSE(bar.IsScrolling());
}

TEST_F(Widgets, TheMenusCacheGivesEachLanguageItsOwnPictureOfAName) {
    // A button that is made anew after a change of language asks the cache for its picture by the same name.
    const engine::TextureHandle english = MenuResourceCache::LoadLocalized("cmd_orders");
    ASSERT_TRUE(english);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    const engine::TextureHandle japanese = MenuResourceCache::LoadLocalized("cmd_orders");
    ASSERT_TRUE(japanese);
    EXPECT_NE(japanese, english);
    // The same handle must come back for each language, also after switching there and back, so
    // one language's picture does not push out the other's.
    EXPECT_EQ(MenuResourceCache::LoadLocalized("cmd_orders"), japanese);
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(MenuResourceCache::LoadLocalized("cmd_orders"), english);
    // The shared pictures are still known by their file name alone, whatever folder a request names.
    const engine::TextureHandle shared = MenuResourceCache::LoadFromImageFolder("stage_bar");
    ASSERT_TRUE(shared);
    EXPECT_EQ(MenuResourceCache::LoadFromAuxFolder("stage_bar"), shared);
}

TEST_F(Widgets, ParticlesFreezeWhileTheQuitQuestionShowsAndGoOnOnceItCloses) {
    const engine::SceneObjectHandle sparks = engine::Prefab::Parse(R"(Sparks particles
  Embers particles
)")
                                                 .Instantiate();
    const engine::ParticleSystemHandle inner = sparks->GetChildren().front()->GetComponent<engine::ParticleSystem>();
    const engine::Handle<ParticlePauseOnQuit> pause = sparks->AddComponent<ParticlePauseOnQuit>();
    GameMain::Flags().quitDialogOpen = true;
    // No frame is played here, so the component is updated by hand; it reads the flag at each
    // update.
    pause->Update();
    EXPECT_TRUE(sparks->GetComponent<engine::ParticleSystem>()->IsPaused());
    EXPECT_TRUE(inner->IsPaused()) << "the systems below go with it";
    GameMain::Flags().quitDialogOpen = false;
    pause->Update();
    EXPECT_TRUE(inner->IsPlaying());
    engine::Destroy(sparks);
    // An object without particles has nothing to freeze.
    const engine::SceneObjectHandle bare = engine::Prefab::Parse("Bare size=10,10").Instantiate();
    const engine::Handle<ParticlePauseOnQuit> idle = bare->AddComponent<ParticlePauseOnQuit>();
    // The update runs with the flag set, as it is then that the component would reach for
    // particles to pause.
    GameMain::Flags().quitDialogOpen = true;
    idle->Update();
    GameMain::Flags().quitDialogOpen = false;
    engine::Destroy(bare);
}

}  // namespace
}  // namespace ember
