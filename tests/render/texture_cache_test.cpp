/*
 * Checks that named textures are shared and counted: each get adds one, each unload takes one
 * away, and the texture leaves the cache at zero or on a forced unload.
 */
#include "engine/graphics/image.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using TextureCacheTest = test::RenderTest;

engine::TextureImage Blank(int width, int height) {
    // Four bytes per pixel, all 255, so 2 by 1 needs 8 bytes.
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(4 * width * height), 255), {}};
}

TEST_F(TextureCacheTest, EveryGetCountsAndTheLastUnloadLetsTheTextureGo) {
    constexpr const char* kName = "cache/lantern.png";
    const engine::TextureHandle first = ScreenManager::GetTextureFromImage(kName, Blank(2, 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWidth(), 2);
    EXPECT_EQ(ScreenManager::GetTextureFromImage(kName, Blank(4, 4)), first) << "a hit keeps the texture it has";
    EXPECT_EQ(ScreenManager::GetTexture(kName, true), first);
    EXPECT_EQ(ScreenManager::FindTexture(kName), first);

    // Three gets; finding counted nothing.
    ScreenManager::UnloadTexture(kName);
    ScreenManager::UnloadTexture(kName);
    EXPECT_EQ(ScreenManager::FindTexture(kName), first);
    ScreenManager::UnloadTexture(kName);
    EXPECT_FALSE(ScreenManager::FindTexture(kName));
    // Unloading a name that is no longer held, or never was, must pass without effect.
    ScreenManager::UnloadTexture(kName);
    ScreenManager::UnloadTexture("cache/never.png");

    // Two gets leave a count of 2, so one plain unload would keep the entry; the second size and
    // colour are ignored.
    const engine::TextureHandle solid = ScreenManager::GetSolidTexture(kName, 3, 3, engine::kWhite);
    EXPECT_EQ(ScreenManager::GetSolidTexture(kName, 8, 8, engine::kBlack), solid);
    EXPECT_EQ(solid->GetWidth(), 3);
    ScreenManager::UnloadTexture(kName, true);
    EXPECT_FALSE(ScreenManager::FindTexture(kName)) << "a forced unload ends the entry whatever its count";
}

}  // namespace
}  // namespace ember
