/*
 * Checks which colour a screen flash draws at each update, that it covers the screen, and which
 * map models it moves to another render queue. The colour tests step one flash update by update
 * and read its colour back. The last test loads the same map as field and as battle background,
 * then compares the render queues of the two windmills.
 */
#include "field/models/screen_flash.h"

#include <gtest/gtest.h>

#include <utility>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "field/models/model_object.h"
#include "field/tilemap/tile_map.h"
#include "support/game_test.h"
#include "support/render_test.h"

namespace ember {
namespace {

constexpr engine::Color32 kWhite196{255, 255, 255, 196};
constexpr engine::Color32 kClearWhite{255, 255, 255, 0};

class ScreenFlashTest : public test::RenderTest {
protected:
    /// The alpha of each update until the flash ends.
    std::vector<int> Alphas() {
        std::vector<int> alphas;
        // The cap of 100 makes a flash that never ends fail on its count instead of hanging the
        // test.
        while (_flash.IsActive() && alphas.size() < 100) {
            Draw([&] { _flash.Update(); });
            // Read after the update, so the last entry is the colour of the final draw, even
            // though the flash has ended by then.
            alphas.push_back(_flash.GetColor().a);
        }
        return alphas;
    }

    ScreenFlash _flash;
};

TEST_F(ScreenFlashTest, MovesTowardsTheEndColourWithoutDrawingIt) {
    EXPECT_FLOAT_EQ(_flash.Start(16, kWhite196, kClearWhite), 1.0f / 16);
    const std::vector<int> alphas = Alphas();
    ASSERT_EQ(alphas.size(), 16U);
    EXPECT_EQ(alphas[0], 196);
    // Update i shows 196 * (16 - i) / 16: i = 7 gives 110.25, and i = 15 gives 12.25, one step
    // short of the end colour's 0.
    EXPECT_EQ(alphas[7], 110);
    EXPECT_EQ(alphas[15], 12);
    EXPECT_FALSE(_flash.IsActive());

    _flash.Start(1, {10, 20, 30, 200}, {0, 0, 0, 0});
    EXPECT_EQ(Alphas(), std::vector<int>{200});
    EXPECT_EQ(_flash.GetColor(), (engine::Color32{10, 20, 30, 200}));

    // A new start restarts at once; a length below one draws the start colour once.
    _flash.Start(4, kWhite196, kClearWhite);
    Draw([&] { _flash.Update(); });
    _flash.Start(0, kClearWhite, kWhite196);
    EXPECT_EQ(Alphas(), std::vector<int>{0});
}

TEST_F(ScreenFlashTest, ItIsDrawnOverTheWholeScreen) {
    _flash.Start(2, {200, 40, 40, 255}, {200, 40, 40, 255});
    Draw([&] { _flash.Update(); });
    EXPECT_TRUE(test::ColorNear(VirtualPixel(5, 5), {200, 40, 40}));
    EXPECT_TRUE(test::ColorNear(VirtualPixel(955, 535), {200, 40, 40}));
}

class ScreenFlashOverMapsTest : public test::GameTest {};

TEST_F(ScreenFlashOverMapsTest, TheBackgroundMapsModelsGoUnderTheFlashAndTheFieldMapsKeepTheirPlace) {
    BootIdle();
    TileMap& field = GameMain::GetTileMap();
    ASSERT_TRUE(field.Load("maps/village"));
    ModelObject* fieldMill = field.FindModelByName("windmill");
    ASSERT_NE(fieldMill, nullptr);
    // Taken before the battle background loads, to compare with after the flash.
    const int fieldQueue = fieldMill->GetLowestRenderQueue();
    // A battle fought on the village: its background is a map of its own.
    const std::string mapName = std::exchange(GameState::MapName, "maps/village");
    const int origin = std::exchange(GameState::BattleOrigin, battle_origins::kFieldContact);
    GameMain::Preset().LoadBattleBackground();
    // Put back before the assertions below, since a failed one returns at once and would leave the
    // static state changed.
    GameState::MapName = mapName;
    GameState::BattleOrigin = origin;
    ASSERT_NE(GameMain::Preset().Background(), nullptr);
    ModelObject* mill = GameMain::Preset().Background()->FindModelByName("windmill");
    ASSERT_NE(mill, nullptr);
    // The mill must start at or above the floor, or the flash would leave it alone, as the last
    // step shows.
    ASSERT_GE(mill->GetLowestRenderQueue(), ScreenFlash::kModelFloor);

    ScreenFlash flash;
    flash.Start(16, kWhite196, kClearWhite);
    Frame([&] { flash.Update(); });
    EXPECT_EQ(mill->GetLowestRenderQueue(), ScreenFlash::kModelQueue);
    EXPECT_EQ(fieldMill->GetLowestRenderQueue(), fieldQueue) << "the field's map waits behind the battle as it was";

    // A model with a part below the layers stays where it is.
    mill->SetRenderQueueRecursive(2500);
    // This is only the second of 16 updates, so the flash is still running when it spares the
    // mill.
    Frame([&] { flash.Update(); });
    EXPECT_EQ(mill->GetLowestRenderQueue(), 2500);
}

}  // namespace
}  // namespace ember
