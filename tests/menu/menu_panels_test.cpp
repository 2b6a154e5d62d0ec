/*
 * Drives three menu panels directly, without opening a screen: one that places markers beside
 * targets, one that lays a blinking copy over a label, and one that gives a caption sprite its
 * picture. The tests build widgets by hand, pass them to a panel, and read back position,
 * visibility, colour and texture. For the marker and the blinking copy, a change to the source
 * widget shows only after the panel's Update, so hiding or showing it is followed by that call.
 * The last test looks at the caption pictures themselves, in both languages.
 */
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/game_main.h"
#include "engine/graphics/texture.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_list_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "support/game_test.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

class Panels : public test::GameTest {
protected:
    // GoogleTest builds a new fixture for each test, so the boot runs again before every one.
    void SetUp() override { BootIdle(); }

    // The position is the label's centre: with a width of 120, a label at x 100 has its left edge
    // at 40. The marker expectations below rest on that half width of 60.
    static std::shared_ptr<UiLabel> Label(float x, float y) {
        auto label = std::make_shared<UiLabel>("Target", "Inn", engine::Rect{0, 0, 120, 24});
        label->SetPosition(x, y);
        return label;
    }
};

TEST_F(Panels, AMarkerStandsLeftOfItsTargetByItsOffsetAndFollowsTheTargetsVisibility) {
    MenuSlotPanel panel;
    const auto target = Label(100, 50);
    // The marker is placed by its centre too, so half its width is added to its x to get its right
    // edge.
    const float marker = panel.GetMarker(0)->GetWidth();
    panel.SetSlotValue(0, 40);
    EXPECT_FALSE(panel.IsSlotActive(0)) << "an offset alone places nothing";
    panel.ShowSlot(target, 0, -1);
    ASSERT_TRUE(panel.IsSlotActive(0));
    // The marker's right edge stands 45 pixels left of the target's left edge.
    EXPECT_FLOAT_EQ(panel.GetMarker(0)->GetLocalPosition().x + marker / 2, 100 - 60 - 45);
    EXPECT_FLOAT_EQ(panel.GetMarker(0)->GetLocalPosition().y, 50);
    panel.SetSlotValue(0, 20);
    // The gap is the slot value plus 5: a value of 40 put the edge at -5, and 20 puts it at 15,
    // with no new ShowSlot or Update between.
    EXPECT_FLOAT_EQ(panel.GetMarker(0)->GetLocalPosition().x + marker / 2, 100 - 60 - 25) << "moved at once";
    panel.SetLeftAnchored(true, 0);
    panel.SetSlotOffsetY(0, -10);
    panel.ShowSlot(target, 0, -1);
    // Left-anchored, the target's x itself counts as its left edge, so the half width of 60 drops
    // out: 100 - 25 = 75. The y offset of -10 likewise turns 50 into 40.
    EXPECT_FLOAT_EQ(panel.GetMarker(0)->GetLocalPosition().x + marker / 2, 100 - 25);
    EXPECT_FLOAT_EQ(panel.GetMarker(0)->GetLocalPosition().y, 40);

    target->SetVisible(false);
    panel.Update();
    EXPECT_FALSE(panel.GetMarker(0)->IsVisible());
    target->SetVisible(true);
    panel.Update();
    EXPECT_TRUE(panel.GetMarker(0)->IsVisible());
    panel.SetFollowTargets(false);
    target->SetVisible(false);
    panel.Update();
    EXPECT_TRUE(panel.GetMarker(0)->IsVisible()) << "without following, the marker keeps what it was given";

    // A null target leaves the slot inactive and its marker hidden.
    panel.ShowSlot(nullptr, 1, -1);
    EXPECT_FALSE(panel.IsSlotActive(1));
    EXPECT_FALSE(panel.GetMarker(1)->IsVisible());
    panel.ClearSlot(0);
    EXPECT_FALSE(panel.IsSlotActive(0));
    EXPECT_EQ(panel.GetTarget(0), nullptr);
    // Nothing is expected afterwards; the call only has to return.
    panel.ShowSlot(target, 9, -1);
}

TEST_F(Panels, ACopyBlinksOverItsLabelEveryTwentyFramesAndEndsWhenTheLabelHides) {
    MenuFivePanel panel;
    const auto source = Label(-30, 10);
    panel.SetEntry(source, 2);
    ASSERT_TRUE(panel.HasSource(2));
    std::vector<float> alphas;
    for (int frame = 0; frame < 21; ++frame) {
        // The alpha is read before the update, so alphas[n] is the value after n updates; 21
        // passes are needed for alphas[20] to exist.
        alphas.push_back(panel.GetPulseAlpha());
        panel.Update();
    }
    EXPECT_FLOAT_EQ(alphas[0], 1.0f);
    EXPECT_EQ(alphas[10], 0.0f) << "exactly nothing at the turn";
    EXPECT_EQ(alphas[20], 1.0f);
    EXPECT_EQ(panel.GetEntry(2)->GetLocalPosition().x, source->GetLocalPosition().x);

    source->SetVisible(false);
    panel.Update();
    EXPECT_FALSE(panel.HasSource(2));
    source->SetVisible(true);
    panel.Update();
    EXPECT_FALSE(panel.HasSource(2)) << "only a new entry brings the copy back";
    panel.SetEntry(source, 7);
}

/// The blink runs between the text's own colour and a warm tone of the same lightness, so that it never fades into
/// the backdrop: dark ink on parchment glows ember, light text on a dark window glows lamplight, whatever the screen
/// set.
TEST_F(Panels, ACopyLeftWhiteGlowsAsLightOrAsDarkAsTheTextBeneathItAndOneGivenAColourKeepsIt) {
    // The weights add up to 1, so black measures 0 and white 1. The ink below comes to about 0.08
    // and the cream to about 0.90, well to either side of 0.5.
    const auto lightness = [](const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    struct Case {
        const char* what;
        float red, green, blue;
    };
    for (const Case& c :
         {Case{"ink on parchment", 0.1f, 0.08f, 0.05f}, Case{"cream on a dark window", 0.95f, 0.9f, 0.8f}}) {
        // A new panel for each case, so no colour set in one carries over to the next.
        MenuFivePanel panel;
        const auto source = Label(-30, 10);
        source->SetColorRgb(c.red, c.green, c.blue);
        panel.SetEntry(source, 0);
        panel.Update();
        const float text = lightness(source->GetColor());
        const float copy = lightness(panel.GetEntry(0)->GetColor());
        EXPECT_EQ(text > 0.5f, copy > 0.5f) << c.what << ": text " << text << ", copy " << copy;
        // The copy must measure below 0.35 or above 0.65.
        EXPECT_GT(std::abs(copy - 0.5f), 0.15f) << c.what << " keeps clear of the middle, where neither backdrop reads";

        // A screen that asks for black gets black, until the colours are reset for the next screen.
        panel.SetColor(0, 0, 0, 0);
        panel.Update();
        const engine::Color black = panel.GetEntry(0)->GetColor();
        // Both colours are built from red, green and blue alone, so the copy's alpha at this frame
        // has no part in the comparison.
        EXPECT_EQ(engine::Color(black.r, black.g, black.b), engine::Color(0, 0, 0)) << c.what;
        panel.ResetColors();
        panel.Update();
        // The cream case tells most here: a copy still black would measure 0 against text at about
        // 0.90.
        EXPECT_EQ(text > 0.5f, lightness(panel.GetEntry(0)->GetColor()) > 0.5f) << c.what;
    }
}

/// A caption takes the picture of the language in use and keeps the size that its screen gave it.
TEST_F(Panels, ACaptionTakesItsPictureWithoutTakingThePicturesSize) {
    // The language is global to the game, so it is kept here and put back after the loop.
    const int language = GameMain::Language();
    MenuListPanel panel;
    for (const int shown : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(shown);
        // A smaller picture than any caption, placed and stretched as a prefab might.
        const auto caption = std::make_shared<UiSprite>(MenuPicturePath("formation_mark_up1"), "Caption");
        caption->SetPosition(12, 34);
        caption->SetScale(2, 1);
        const float width = caption->GetWidth();
        const float height = caption->GetHeight();
        const engine::TextureHandle before = caption->GetTexture();

        panel.SetEntry(caption, 2, 2);
        ASSERT_NE(caption->GetTexture(), nullptr);
        EXPECT_NE(caption->GetTexture(), before) << shown;
        EXPECT_EQ(caption->GetTexture()->GetName(), MenuListPanel::GetCaptionName(2)) << shown;
        // GetWidth includes the scale of 2, so half of it is the unscaled width. Were the new
        // picture just as wide, an unchanged width would prove nothing.
        ASSERT_NE(static_cast<float>(caption->GetTexture()->GetWidth()), width / 2) << "a picture of another size";
        EXPECT_FLOAT_EQ(caption->GetWidth(), width) << shown;
        EXPECT_FLOAT_EQ(caption->GetHeight(), height) << shown;
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, 12) << "placement 2 leaves it where it stood";
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().y, 34);

        // The same caption is placed again: 1 centres it at x 0 and height kY, 0 puts it at
        // kLeftX, and its size holds throughout.
        panel.SetEntry(caption, 2, 1);
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, 0);
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().y, MenuListPanel::kY);
        panel.SetEntry(caption, 2, 0);
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, MenuListPanel::kLeftX);
        EXPECT_FLOAT_EQ(caption->GetWidth(), width) << shown;
    }
    GameMain::SetLanguage(language);
}

TEST_F(Panels, EveryCaptionPictureHasTheProportionsOfTheWidgetThatShowsIt) {
    // Every screen's caption is a sprite of this size, and takes its picture without being resized: a picture of
    // other proportions would be squeezed or stretched into it.
    constexpr int kCaptionWidth = 320;
    constexpr int kCaptionHeight = 108;
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        for (int index = 0; index < MenuListPanel::kEntryCount; ++index) {
            const std::string path = LocalizedPicturePath(MenuListPanel::GetCaptionName(index), language);
            const engine::TextureHandle picture = MenuResourceCache::Load(path);
            // Stops at a picture that fails to load, before its size is read through the handle.
            ASSERT_TRUE(picture) << path;
            EXPECT_EQ(picture->GetWidth(), kCaptionWidth) << path;
            EXPECT_EQ(picture->GetHeight(), kCaptionHeight) << path;
        }
    }
}

}  // namespace
}  // namespace ember
