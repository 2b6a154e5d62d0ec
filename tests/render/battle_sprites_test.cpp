/*
 * Checks how battle sprites and overlay figures choose their palettes, tiles, mesh keys and render
 * queues, and what they leave on the screen. The palette and key tests need no screen; the others
 * share a fixture that sets up static state (images, mesh cache, current palette set) and clears
 * it afterwards. A mesh is built when its sprite is first shown, so a test draws before it looks
 * into the cache. Overlay figures also need a tile table, which each test sets before drawing and
 * empties at its end.
 */
#include <array>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/platform/errors.h"
#include "render/screen_manager.h"
#include "render/sprites/battle_palette_set.h"
#include "render/sprites/battle_sprites.h"
#include "render/sprites/character_sprite.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kGround{30, 40, 60};
constexpr Color32 kRed{248, 0, 0};
// A 15-bit colour has five bits a channel with red lowest. Each channel is widened by a shift of
// three, so the full 31 becomes 248 and not 255.
constexpr std::uint16_t kRed15 = 31;
constexpr std::uint16_t kGreen15 = 31 << 5;

/// Every palette of the first file red and of the second green, so that a drawn pixel tells which one it came from.
std::unique_ptr<BattlePaletteSet> PlainColours() {
    auto set = std::make_unique<BattlePaletteSet>();
    // At 16 colours a palette, 480 colours make palettes 0 to 29 and 1440 make palettes 30 to 119.
    set->Build(std::vector<std::uint16_t>(480, kRed15), std::vector<std::uint16_t>(1440, kGreen15));
    return set;
}

TEST(BattlePaletteSet, ConvertsFifteenBitColoursAndAppliesTheFixUps) {
    std::vector<std::uint16_t> first(480, 0x8000);
    std::vector<std::uint16_t> second(1440, 0x8000);
    first[1] = 0x7FFF;
    second[1] = 0x7FFF;
    BattlePaletteSet set;
    set.Build(first, second);
    EXPECT_EQ(set.Get(0)[1], (Color32{248, 248, 248, 255}));
    EXPECT_EQ(set.Get(30)[1], (Color32{248, 248, 248, 255}));
    // Black (bit 15 ignored) is opaque in the first file's palettes and clear in the second's; entry 0 always clear.
    EXPECT_EQ(set.Get(5)[3], (Color32{0, 0, 0, 255}));
    EXPECT_EQ(set.Get(40)[3].a, 0);
    EXPECT_EQ(set.Get(5)[0].a, 0);
    // These two entries of the last palette do not come from the file, where they are black and
    // would turn out clear. White at 255 is also beyond what widening can give.
    EXPECT_EQ(set.Get(119)[1], (Color32{255, 255, 255, 255}));
    EXPECT_EQ(set.Get(119)[6], (Color32{0, 0, 0, 255}));
    for (const int entry : {10, 13, 14, 15}) {
        EXPECT_EQ(set.Get(49)[entry].a, 0) << entry;
    }
    EXPECT_THROW((void)set.Get(120), std::out_of_range);
}

TEST(BattlePaletteSet, ShortFilesAreRefusedAndLeaveTheSetClear) {
    BattlePaletteSet set;
    // The first file is one colour short. Both files are filled with white, so a palette built in
    // part before the refusal would show up as an opaque entry.
    EXPECT_THROW(set.Build(std::vector<std::uint16_t>(479, 0x7FFF), std::vector<std::uint16_t>(1440, 0x7FFF)),
                 engine::DataError);
    EXPECT_EQ(set.Get(0)[1].a, 0);
}

TEST(BattleSprite, PaletteNumbersAreShiftedIntoTheEffectRows) {
    BattleSprite sprite;
    // Numbers 0 to 89 move up by 30, into the second file's palettes, and 90 to 119 move down by
    // 90, into the first file's: 104 becomes 14.
    for (const auto& [given, stored] :
         std::array{std::pair{0, 30}, std::pair{89, 119}, std::pair{90, 0}, std::pair{119, 29}, std::pair{104, 14}}) {
        sprite.SetPalette(given);
        EXPECT_EQ(sprite.GetPalette(), stored) << given;
    }
}

TEST(BattleSprite, MeshKeysTellOrientationsApart) {
    // The picture number sits above three low bits, and the two orientation flags take the lowest
    // two: picture 5 with both set gives 40 + 3, under a fixed high byte. An overlay's key carries
    // its second argument in that high part instead.
    EXPECT_EQ(BattleSprite::MeshKey(5, true, true), 0xFF0000 | 5 << 3 | 3);
    EXPECT_EQ(BattleSprite::MeshKey(5, false, true) ^ BattleSprite::MeshKey(5, true, true), 1);
    EXPECT_EQ(BattleOverlaySprite::MeshKey(7, 2, true, false), 2 << 16 | 7 << 3 | 2);
}

class BattleSprites : public test::RenderTest {
protected:
    // What is set up here is static and would outlast the test, so the destructor gives it back in
    // reverse order.
    BattleSprites() {
        ScreenManager::Initialize();
        CharacterSprite::ReleaseAll();
        BattleOverlaySprite::LoadImages();
        BattlePaletteSet::SetCurrent(PlainColours());
    }
    ~BattleSprites() override {
        BattlePaletteSet::SetCurrent(nullptr);
        BattleOverlaySprite::ReleaseImages();
        CharacterSprite::ReleaseAll();
    }

    void Show(const std::function<void()>& draw) {
        Draw([&] {
            // The ground is painted first in every frame, so any other colour in the picture must
            // come from the draw.
            ScreenManager::FillScreenColor(0, kGround);
            draw();
        });
    }

    /// The texel rectangles (left, top) of a cached mesh's tiles, in the order of its quads.
    static std::vector<engine::Vec2> TileCorners(int key) {
        std::vector<engine::Vec2> corners;
        // Throws if the picture has not been shown yet, as only drawing puts its mesh in the
        // cache.
        const engine::MeshHandle& mesh = CharacterSprite::_meshCache.at(key);
        for (std::size_t at = 0; at < mesh->uv.size(); at += 4) {
            // Entries 0 and 2 of a quad are opposite corners, so the smaller of each coordinate is
            // the left or top even when the tile is mirrored. The mesh insets its corners by a
            // quarter texel, which is taken off again: 80.25 gives 80.
            corners.emplace_back(std::min(mesh->uv[at].x, mesh->uv[at + 2].x) - 0.25f,
                                 std::min(mesh->uv[at].y, mesh->uv[at + 2].y) - 0.25f);
        }
        return corners;
    }
};

TEST_F(BattleSprites, PicturesTakeTheirTilesByTheLayoutRules) {
    struct Case {
        int image;
        std::vector<engine::Vec2> tiles;  // in reading order of the picture
    };
    const std::vector<Case> cases{
        {5, {{80, 0}, {88, 0}, {80, 8}, {88, 8}}},
        {69, {{32, 8}, {40, 8}, {48, 8}, {56, 8}}},
        {26, {{32, 48}, {40, 48}, {48, 48}, {56, 48}, {0, 56}, {8, 56}, {16, 56}, {24, 56}}},
        {31, {{96, 56}, {104, 56}, {112, 56}, {120, 56}}},
    };
    for (const Case& row : cases) {
        BattleSprite sprite;
        Show([&] { sprite.Setup(row.image, 0, true, 480, 270); });
        EXPECT_EQ(TileCorners(BattleSprite::MeshKey(row.image, true, true)), row.tiles) << row.image;
    }
}

TEST_F(BattleSprites, ASpriteFacingAwayIsTheMirrorImage) {
    BattleSprite plain;
    BattleSprite mirrored;
    Show([&] {
        plain.Setup(1, 0, true, 240, 270);
        mirrored.Setup(1, 0, false, 720, 270);
    });
    // The marker's pole stands in its fifth column from the left; mirrored, fifth from the right.
    const auto green = [this](int x, int y) { return test::ColorNear(VirtualPixel(x, y), {0, 248, 0}, 8); };
    // A texel covers two screen pixels and the picture reaches eight texels to the left of its x.
    // Column 4 therefore starts at 240 - 8 = 232, and its mirror image, column 11, covers 726 and
    // 727. The last check looks where an unmirrored pole would stand.
    EXPECT_TRUE(green(240 - 4 * 2 + 0, 280));
    EXPECT_TRUE(green(720 + 3 * 2 + 1, 280));
    EXPECT_FALSE(green(720 - 4 * 2 + 0, 280));
    // The first tile of the picture goes to the right half, and shows its texels the other way round.
    const engine::MeshHandle& mesh = CharacterSprite::_meshCache.at(BattleSprite::MeshKey(1, false, true));
    // Unmirrored, the first tile spans -8 to 0; mirrored, it spans 0 to 8, so its left edge moves
    // to 0.
    EXPECT_EQ(mesh->vertices[0].x, 0.0f);
    EXPECT_GT(mesh->uv[0].x, mesh->uv[2].x);
    EXPECT_EQ(CharacterSprite::_meshCache.at(BattleSprite::MeshKey(1, true, true))->vertices[0].x, -8.0f);
}

TEST_F(BattleSprites, RenderQueuesFollowTheScreenY) {
    BattleSprite sprite;
    BattleOverlaySprite figure;
    figure.Initialize();
    const std::array<int, 1> table{6 * 512};
    BattleOverlaySprite::SetTileTable(table);
    Show([&] {
        sprite.Setup(5, 0, true, 100, 400);
        figure.Draw(0, 0, 0, false, true, 0, 100, 400);
    });
    // Both stand at y 400, yet the figure's queue is 50 below the sprite's.
    EXPECT_EQ(sprite.GetRenderQueue(), 2700);
    EXPECT_EQ(figure.GetRenderQueue(), 2650);
    // A queue set by hand replaces the one derived from y.
    sprite.SetRenderQueue(5000);
    EXPECT_EQ(sprite.GetRenderQueue(), 5000);
    // The table is static state and must not reach the next test. A failed EXPECT does not end the
    // test, so this line still runs.
    BattleOverlaySprite::SetTileTable({});
}

TEST_F(BattleSprites, AnOverlayAddsItsColourAndUploadsOnlyChanges) {
    auto set = std::make_unique<BattlePaletteSet>();
    // (100, 10, 10) is not a 15-bit colour; 96, 8, 8 is the nearest, and the sum saturates the same.
    set->Build(std::vector<std::uint16_t>(480, 12 | 1 << 5 | 1 << 10), std::vector<std::uint16_t>(1440, 0));
    BattlePaletteSet::SetCurrent(std::move(set));
    const std::array<int, 1> table{6 * 512};
    BattleOverlaySprite::SetTileTable(table);
    BattleOverlaySprite figure;
    figure.Initialize();
    figure.SetColor(200, 0, 0);
    Show([&] {
        figure.Draw(0, 0, 3, false, true, 0, 480, 270);
        figure.Draw(0, 0, 3, false, true, 0, 480, 270);
    });
    // Red is 96 + 200, held at 255. The 8 in green and blue can only come from the first file, as
    // the second is all black.
    EXPECT_EQ(figure.GetWorkingColor(1), (Color32{255, 8, 8, 255}));
    // Two draws with the same colours cost a single upload.
    EXPECT_EQ(figure.GetUploadCount(), 1);
    figure.AddColor(200, 0, 0);
    // Red is already full, and taking green from an added colour of 0 does not darken the
    // palette's own 8. The result is unchanged, so the count stays at 1.
    figure.SubtractColor(0, 50, 0);
    Show([&] { figure.Draw(0, 0, 3, false, true, 0, 480, 270); });
    EXPECT_EQ(figure.GetWorkingColor(1), (Color32{255, 8, 8, 255}));
    EXPECT_EQ(figure.GetUploadCount(), 1);
    BattleOverlaySprite::SetTileTable({});
}

TEST_F(BattleSprites, ADisabledOrUnsetFigureDrawsNothing) {
    const std::array<int, 1> table{6 * 512};
    BattleOverlaySprite::SetTileTable(table);
    BattleOverlaySprite unset;
    BattleOverlaySprite disabled;
    disabled.Initialize();
    disabled.SetEnabled(false);
    Show([&] {
        unset.Draw(0, 0, 0, false, true, 0, 300, 270);
        disabled.Draw(0, 0, 0, false, true, 0, 600, 270);
    });
    // The area takes in both drawing places, x 300 and x 600 at y 270.
    const engine::Rect area{200, 200, 560, 140};
    EXPECT_EQ(CountPixelsOtherThan(kGround, area), 0);
    BattleOverlaySprite shown;
    shown.Initialize();
    // The same draw with an initialised, enabled figure must leave pixels here, which proves that
    // the table and the area were not what kept the others from showing.
    Show([&] { shown.Draw(0, 0, 0, false, true, 0, 300, 270); });
    EXPECT_GT(CountPixelsOtherThan(kGround, area), 100);
    BattleOverlaySprite::SetTileTable({});
}

}  // namespace
}  // namespace ember
