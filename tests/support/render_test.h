#pragma once

#include <functional>

#include "support/engine_test.h"

namespace ember::test {

/// An `EngineTest` with the drawing layer set up over the built content: pack, materials, screen and palette table.
///
///     Draw([] { ScreenManager::FillScreenColor(3000, {255, 0, 0}); });
///     EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), {255, 0, 0}));
class RenderTest : public EngineTest {
protected:
    RenderTest() : RenderTest(engine::AppOptions{}) {}
    explicit RenderTest(engine::AppOptions options);
    ~RenderTest() override;

    /// Runs a frame in which `draw` is called, and which the drawing layer then ends as it does in the game.
    void Draw(const std::function<void()>& draw = {});
    void DrawFrames(int count, const std::function<void()>& draw = {});
};

}  // namespace ember::test
