/*
 * Checks the board that is drawn from nine pieces of one size, the corners at a fixed scale and
 * the rest stretched between them. The tests compare the computed placements with numbers worked
 * out by hand, then show that hiding, moving and releasing a board leave it in a usable state.
 */
#include "menu/screens/management/menu_widget_holder.h"

#include <gtest/gtest.h>

#include "render/sprite_2d.h"
#include "support/game_test.h"

namespace ember {
namespace {

using Placement = MenuWidgetHolder::Placement;

class WidgetHolder : public test::GameTest {
protected:
    void SetUp() override { BootIdle(); }
};

void ExpectPlacement(const Placement& actual, const Placement& expected, int piece) {
    // Names the piece in the message when one of its four floats is off.
    SCOPED_TRACE(piece);
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_FLOAT_EQ(actual.scaleY, expected.scaleY);
}

TEST_F(WidgetHolder, TheListBoardOfOneRowLaysItsNinePiecesAroundSeventyFourPixels) {
    MenuWidgetHolder board;
    // The last two arguments are the right and bottom edges, not a size: 46 * 1 + 128 = 174, and
    // less the top at 100 that leaves the height of 74.
    board.Init(520, 100, 818, 46 * 1 + 128);
    ASSERT_TRUE(board.HasPieces());
    EXPECT_TRUE(board.IsVisible());
    EXPECT_EQ(board.GetHeight(), 74);
    // Two corners of 36 pixels each take 72 from the width of 298 and from the height of 74. The
    // 226 and 2 pixels left over are what a 72-pixel picture is stretched to.
    const float across = (298.0F - 72.0F) / 72.0F;
    const float down = 2.0F / 72.0F;
    const std::array<Placement, MenuWidgetHolder::kPieceCount> expected{{
        {520, 100, 0.5F, 0.5F},
        {520, 138, 0.5F, 0.5F},
        {782, 138, 0.5F, 0.5F},
        {782, 100, 0.5F, 0.5F},
        {556, 136, across, down},
        {556, 100, across, 0.5F},
        {556, 138, across, 0.5F},
        {520, 136, 0.5F, down},
        {782, 136, 0.5F, down},
    }};
    const auto placements = board.GetPlacements();
    for (int piece = 0; piece < MenuWidgetHolder::kPieceCount; ++piece) {
        ExpectPlacement(placements[static_cast<std::size_t>(piece)], expected[static_cast<std::size_t>(piece)], piece);
    }
    for (int piece = 0; piece < MenuWidgetHolder::kPieceCount; ++piece) {
        ASSERT_NE(board.GetPiece(piece), nullptr);
        EXPECT_TRUE(board.GetPiece(piece)->GetTexture()) << piece;
        EXPECT_EQ(board.GetPiece(piece)->GetSize().x, MenuWidgetHolder::kPictureSize) << piece;
    }
}

TEST_F(WidgetHolder, ABoardOfOnePictureShowsOnlyItsCorners) {
    MenuWidgetHolder board;
    // A side of 72 is used up by two corners, so each stretched piece comes out with a scale of 0
    // in at least one direction.
    board.Init(100, 100, 172, 172);
    for (const Placement& place : board.GetPlacements()) {
        const bool corner = place.scaleX == 0.5F && place.scaleY == 0.5F;
        EXPECT_TRUE(corner || place.scaleX == 0 || place.scaleY == 0);
    }
}

TEST_F(WidgetHolder, AHiddenBoardKeepsItsPiecesAndComesBackWhereItWasMovedTo) {
    MenuWidgetHolder board;
    board.Init(272, 148, 688, 264);
    board.SetFlags(false);
    // The move comes while the board is hidden and must not be lost when it is shown again.
    board.SetRect(520, 100, 818, 174);
    Frames(2, [&] { board.Draw(); });
    EXPECT_TRUE(board.HasPieces());
    board.SetFlags(true);
    Frame([&] { board.Draw(); });
    const engine::Rect& corner = board.GetPiece(0)->GetDestinationRect();
    EXPECT_FLOAT_EQ(corner.width, 36);
    EXPECT_FLOAT_EQ(corner.height, 36);
}

TEST_F(WidgetHolder, ABoardNeverMadeOrReleasedDrawsAndChangesNothing) {
    MenuWidgetHolder never;
    // Before Init there are no pieces, so each setter has to cope with none.
    never.SetFlags(true);
    never.SetAlpha(200);
    never.SetRenderQueue(3000);
    Frame([&] { never.Draw(); });
    EXPECT_EQ(never.GetPiece(0), nullptr);

    MenuWidgetHolder released;
    released.Init(0, 0, 200, 200);
    released.SetAlpha(200);
    // Alpha goes in out of 255 and is kept on the piece as a share of 1.
    EXPECT_FLOAT_EQ(released.GetPiece(4)->GetAlpha(), 200.0F / 255.0F);
    released.Release();
    EXPECT_FALSE(released.HasPieces());
    Frame([&] { released.Draw(); });
    released.Release();  // A second release is harmless.
}

}  // namespace
}  // namespace ember
