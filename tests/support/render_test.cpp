/*
 * Sets up file access and the palette table for the life of a test, and closes each frame with the
 * drawing layer's own steps.
 */
#include "support/render_test.h"

#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "storage/file_util.h"

namespace ember::test {

RenderTest::RenderTest(engine::AppOptions options) : EngineTest(std::move(options)) {
    FileUtil::Initialize();
    PaletteTable::Load();
}

// This body runs before the destructor of `EngineTest`, so the drawing layer is released first.
RenderTest::~RenderTest() {
    DisplayObject::ReleaseModelCache();
    CharacterSprite::ReleaseAll();
    PaletteImage::FlushDeferredReleases();
    ScreenManager::Shutdown();
    FileUtil::Shutdown();
}

void RenderTest::Draw(const std::function<void()>& draw) {
    Frame([&] {
        // Calling an empty `std::function` would throw; such a frame runs just the closing steps.
        if (draw) {
            draw();
        }
        ScreenManager::Update();
        PaletteImage::FlushDeferredReleases();
        ScreenManager::FlushLayers();
        ScreenManager::EndFrame();
    });
}

void RenderTest::DrawFrames(int count, const std::function<void()>& draw) {
    for (int frame = 0; frame < count; ++frame) {
        Draw(draw);
    }
}

}  // namespace ember::test
