#include <array>

#include "engine/graphics/texture.h"
#include "minigame/management_game_tables.h"
#include "minigame/match/coin_pile.h"
#include "minigame/match/match_board.h"
#include "support/render_test.h"

namespace ember {
namespace {

using MatchPictures = test::RenderTest;

TEST_F(MatchPictures, TheBoardIsBuiltFromItsPrefabsPartsAndDrawsTheTableBehindThePiles) {
    MatchBoard board;
    board.Init(960, 540, true);
    // The base gives the table and the seam; the seven lanes of each side scroll.
    EXPECT_EQ(board.CountParts(), 2 + 14);
    EXPECT_EQ(board.CountScrollingParts(), MatchBoard::kScrollingParts);
    Draw([&] {
        board.Step();
        board.Draw();
    });
    // The rival's cloth on the left of the seam, the trader's on the right, and the seam's brass between them.
    const engine::Color32 rival = VirtualPixel(300, 250);
    const engine::Color32 trader = VirtualPixel(660, 250);
    const engine::Color32 seam = VirtualPixel(480, 250);
    EXPECT_GT(rival.r, rival.b + 20);
    EXPECT_GT(trader.b, trader.r + 10);
    EXPECT_GT(seam.r, seam.b + 60);
    // At the player's end the board stands 480 to the left: the trader's cloth reaches the left half.
    board.SetGauge(256);
    Draw([&] { board.Draw(); });
    const engine::Color32 middle = VirtualPixel(200, 300);
    EXPECT_GT(middle.b, middle.r + 10);
    board.Destroy();
    EXPECT_EQ(board.CountParts(), 0);
    // The board's pictures are the mini-game's own, found by their names in its folder.
    EXPECT_TRUE(ManagementGameTables::LoadTexture(MatchBoard::kTextures[1]));
}

TEST_F(MatchPictures, APileSpriteIsPlacedByItsPivotWhichStaysInsideThePicture) {
    const engine::TextureHandle texture = engine::Texture::Create(40, 9);
    PileSprite sprite;
    EXPECT_FALSE(sprite.IsMade());
    sprite.Init(texture);
    ASSERT_TRUE(sprite.IsMade());
    EXPECT_EQ(sprite.GetWidth(), 40);
    EXPECT_EQ(sprite.GetHeight(), 9);
    sprite.SetPosition(100, 50);
    EXPECT_EQ(sprite.GetCorner(), engine::Vec2(100, 50)) << "the pivot starts at the top-left corner";
    struct Case {
        engine::Vec2 pivot;
        engine::Vec2 corner;
    };
    for (const Case& c : {
             Case{{0.5f, 1.0f}, {80, 41}},   // the bottom centre, as a stack's pictures stand
             Case{{1.5f, -2.0f}, {60, 50}},  // beyond the picture: kept to its edges
             Case{{-1.0f, 3.0f}, {100, 41}},
         }) {
        sprite.SetPivot(c.pivot.x, c.pivot.y);
        EXPECT_EQ(sprite.GetCorner(), c.corner) << c.pivot.x << ", " << c.pivot.y;
    }
    // The picture stays the pile's: releasing the sprite leaves it alive.
    sprite.Release();
    EXPECT_FALSE(sprite.IsMade());
    EXPECT_TRUE(texture);
}

TEST_F(MatchPictures, APileSpriteLoadsItsOwnPictureFromTheCoinFolderAndTakesATint) {
    PileSprite sprite;
    sprite.LoadTexture("coin_base.png");
    ASSERT_TRUE(sprite.IsMade());
    ASSERT_GT(sprite.GetWidth(), 0);
    sprite.SetPivot(0.5f, 0.5f);
    sprite.SetPosition(480, 270);
    sprite.SetColor(0, 255, 0);
    Draw([&] { sprite.Draw(); });
    const engine::Color32 tinted = VirtualPixel(480, 270);
    EXPECT_EQ(tinted.r, 0);
    EXPECT_EQ(tinted.b, 0);
    EXPECT_GT(tinted.g, 0);
    sprite.Release();
    EXPECT_FALSE(sprite.IsMade());
}

TEST_F(MatchPictures, ACoinPictureIsDrawnTheRightWayUp) {
    // A stack's bottom coin: a flat top as wide as the picture, and a rim that curves in towards its foot.
    PileSprite bottom;
    bottom.LoadTexture("coin_bottom.png");
    ASSERT_TRUE(bottom.IsMade());
    ASSERT_EQ(bottom.GetHeight(), 9);
    bottom.SetPosition(480, 270);
    Draw([&] { bottom.Draw(); });
    const auto gold = [this](int x, int y) {
        const engine::Color32 pixel = VirtualPixel(x, y);
        return pixel.r > pixel.b + 60;
    };
    EXPECT_TRUE(gold(482, 270)) << "the top's corner";
    EXPECT_TRUE(gold(517, 270));
    EXPECT_FALSE(gold(481, 278)) << "beside the rounded foot";
    EXPECT_FALSE(gold(518, 278));
    EXPECT_TRUE(gold(500, 277)) << "the foot's middle";
    bottom.Release();
}

TEST_F(MatchPictures, ThePilesBaseLiesUnderTheFootOfEveryStack) {
    // The stacks' places around the pile's anchor, row by row from the back: each stack stands on its bottom centre.
    struct Row {
        float y;
        float outermost;
    };
    constexpr std::array<Row, 5> kRows{{{-50, 66}, {-32, 88}, {-14, 110}, {4, 88}, {22, 66}}};
    constexpr float kStackStep = 44;
    constexpr float kFootHalfWidth = 18;
    constexpr engine::Vec2 kAnchor{480, 270};
    PileSprite base;
    base.LoadTexture("coin_base.png");
    ASSERT_TRUE(base.IsMade());
    base.SetPivot(0.5f, 0.5f);
    base.SetPosition(kAnchor.x, kAnchor.y);
    base.SetColor(0, 255, 0);
    Draw([&] { base.Draw(); });
    Screenshot("pile_base");
    const auto onTheBase = [this](float x, float y) {
        const engine::Color32 pixel = VirtualPixel(static_cast<int>(x), static_cast<int>(y));
        return pixel.g > 0 && pixel.r == 0 && pixel.b == 0;
    };
    int feet = 0;
    for (const Row& row : kRows) {
        for (float x = -row.outermost; x <= row.outermost; x += kStackStep) {
            ++feet;
            // The foot's two ends and its middle, a pixel above the place where the stack stands.
            for (const float dx : {-kFootHalfWidth, 0.0f, kFootHalfWidth}) {
                EXPECT_TRUE(onTheBase(kAnchor.x + x + dx, kAnchor.y + row.y - 1))
                    << "the stack at " << x << ", " << row.y << " (" << dx << ")";
            }
        }
    }
    EXPECT_EQ(feet, CoinPile::kSlots);
    // The base stays a plate: the room around it is not covered, nor the corners of its picture.
    for (const engine::Vec2 beside : {engine::Vec2{-140, -75}, engine::Vec2{140, -75}, engine::Vec2{-140, 70},
                                      engine::Vec2{140, 70}, engine::Vec2{0, -100}, engine::Vec2{170, 0}}) {
        EXPECT_FALSE(onTheBase(kAnchor.x + beside.x, kAnchor.y + beside.y)) << beside.x << ", " << beside.y;
    }
    base.Release();
}

TEST_F(MatchPictures, PilesOfCoinsStandOnTheBoardAndFallFromAbove) {
    MatchBoard board;
    board.Init(960, 540, true);
    board.SetGauge(64);
    CoinPile player;
    CoinPile rival;
    player.Init(nullptr, true);
    rival.Init(nullptr, true);
    player.SetPosition(660, 320);
    rival.SetPosition(300, 320);
    player.AddAmount(40'000);
    rival.AddAmount(2'000'000);
    const auto frame = [&] {
        board.Step();
        board.Draw();
        player.Animate();
        rival.Animate();
        player.Layout();
        rival.Layout();
    };
    DrawFrames(12, frame);
    Screenshot("match_falling");
    for (int n = 0; n < 200 && !(player.IsSettled() && rival.IsSettled()); ++n) {
        Draw(frame);
    }
    EXPECT_TRUE(player.IsSettled());
    EXPECT_TRUE(rival.IsSettled());
    EXPECT_GT(rival.GetStackLevel(0), player.GetStackLevel(0));
    Draw(frame);
    // Gold at the foot of a stack of the rival's front row.
    const engine::Color32 gold = VirtualPixel(300 + 22, 320 + 22 - 4);
    EXPECT_GT(gold.r, gold.b + 60);
    Screenshot("match_piles");
    player.Release();
    rival.Release();
    board.Destroy();
}

}  // namespace
}  // namespace ember
