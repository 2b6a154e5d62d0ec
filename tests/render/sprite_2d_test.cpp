/*
 * Checks a textured sprite in two ways: by the source and destination rectangles that Draw writes
 * into its material, and by the colours read back from a rendered frame. The pixel tests enlarge a
 * 2 by 2 texture of four different colours by 50, so a square of 100 pixels shows which way round
 * it was drawn. Ownership is checked through the texture's handle, which turns false once the
 * texture is gone.
 */
#include "render/sprite_2d.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;
using engine::Vec4;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kGreen{0, 255, 0};
constexpr Color32 kBlue{0, 0, 255};
constexpr Color32 kWhite{255, 255, 255};
constexpr Color32 kBlack{0, 0, 0};

engine::TextureHandle Blank(int width, int height) {
    const engine::TextureHandle texture = engine::Texture::Create(width, height);
    // Point filtering keeps enlarged texels as flat blocks, so a probe reads a pure colour instead
    // of a blend.
    texture->filterMode = engine::FilterMode::Point;
    return texture;
}

/// Red and green in the top row, blue and white below.
engine::TextureHandle Quarters() {
    const engine::TextureHandle texture = Blank(2, 2);
    texture->SetPixels(std::array{kRed, kGreen, kBlue, kWhite});
    texture->Apply();
    return texture;
}

class Sprites2D : public test::RenderTest {
protected:
    Sprites2D() { ScreenManager::Initialize(); }

    /// The colours in the middle of each quarter of a square of 100 at that corner, row by row.
    std::array<Color32, 4> QuartersAt(int x, int y) {
        return {VirtualPixel(x + 25, y + 25), VirtualPixel(x + 75, y + 25), VirtualPixel(x + 25, y + 75),
                VirtualPixel(x + 75, y + 75)};
    }
};

TEST_F(Sprites2D, FlipsAndInsetsShapeTheSourceAndTheScaleTheDestination) {
    struct Case {
        int flags;
        float inset;
        float centring;
        Vec4 source;
        Vec4 destination;
    };
    // The destination is measured from the middle of the 960 by 540 screen with y upward: 100 -
    // 480 = -380 and 270 - 40 = 230. The 64 by 32 texture at scale 2 covers 128 by 64.
    constexpr Vec4 kPlace{-380, 230, 128, 64};
    // A flip starts at the far edge and runs back with a negative size; the x flip starts 0.095
    // short of 64. An inset of 1 takes 1 from each side: 63.905 - 1 = 62.905 and 64 - 2 = 62.
    for (const Case& row : {Case{DrawFlags::kNone, 0, 0, {0, 0, 64, 32}, kPlace},
                            Case{DrawFlags::kFlipX, 0, 0, {63.905f, 0, -64, 32}, kPlace},
                            Case{DrawFlags::kFlipY, 0, 0, {0, 32, 64, -32}, kPlace},
                            Case{DrawFlags::kFlipX | DrawFlags::kFlipY, 1, 0, {62.905f, 31, -62, -30}, kPlace},
                            Case{DrawFlags::kNone, 0, 1, {0, 0, 64, 32}, {-393, 243, 128, 64}}}) {
        Sprite2D sprite;
        sprite.SetTexture(Blank(64, 32));
        sprite.SetScale(2);
        sprite.SetFlipFlags(row.flags);
        sprite.SetEdgeInset(row.inset);
        sprite.SetCenteringOffset(row.centring);
        sprite.Draw(100, 40);
        const engine::Material& material = *sprite.GetMaterial();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(material.sourceRect[i], row.source[i], 1e-4) << row.flags << " " << i;
            EXPECT_NEAR(material.destinationRect[i], row.destination[i], 1e-4) << row.flags << " " << i;
        }
    }
    Sprite2D sprite;
    sprite.SetTexture(Blank(32, 32));
    sprite.SetSourcePosition(16, 8);
    EXPECT_EQ(sprite.GetSourceRect(), (engine::Rect{16, 8, 32, 32}));
}

TEST_F(Sprites2D, ADrawShowsWhereTheSpriteIsWhenTheFrameEndsAndACopyStaysWhereItWasDrawn) {
    Sprite2D sprite;
    sprite.SetTexture(Quarters());
    sprite.SetScale(50);
    Draw([&] {
        // Both calls write to the sprite's one destination, so the second place replaces the first
        // and only it shows.
        sprite.Draw(100, 100);
        sprite.Draw(400, 100);
    });
    EXPECT_EQ(QuartersAt(100, 100), (std::array{kBlack, kBlack, kBlack, kBlack}));
    EXPECT_EQ(QuartersAt(400, 100), (std::array{kRed, kGreen, kBlue, kWhite}));
    Draw([&] {
        sprite.DrawCopy(100, 100);
        sprite.Draw(400, 100);
    });
    EXPECT_EQ(QuartersAt(100, 100), (std::array{kRed, kGreen, kBlue, kWhite}));
    EXPECT_EQ(QuartersAt(400, 100), (std::array{kRed, kGreen, kBlue, kWhite}));
}

TEST_F(Sprites2D, ACentredDrawMirrorsBothWaysForEitherFlip) {
    Sprite2D sprite;
    sprite.SetTexture(Quarters());
    sprite.SetScale(50);
    sprite.SetFlipFlags(DrawFlags::kFlipY);
    Draw([&] {
        sprite.DrawCopy(100, 100);
        // Position 0, 0 is the middle of the screen, so the square runs from 430 to 530 across and
        // 220 to 320 down.
        sprite.DrawCentered(0, 0);
    });
    EXPECT_EQ(QuartersAt(100, 100), (std::array{kBlue, kWhite, kRed, kGreen}));
    EXPECT_EQ(QuartersAt(430, 220), (std::array{kWhite, kBlue, kGreen, kRed}));
}

TEST_F(Sprites2D, ReleasingLetsGoOnlyOfATextureThatTheSpriteOwns) {
    const engine::TextureHandle lent = Quarters();
    Sprite2D borrower;
    borrower.SetTexture(lent);
    borrower.Release();
    EXPECT_TRUE(lent);
    const engine::TextureHandle given = Quarters();
    Sprite2D owner;
    owner.SetTexture(given, true);
    owner.Release();
    // A frame is run before the handle is checked, which leaves room for the texture to go at the
    // frame's end.
    Draw();
    EXPECT_FALSE(given);
}

}  // namespace
}  // namespace ember
