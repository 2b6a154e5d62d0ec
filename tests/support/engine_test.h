#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/application.h"
#include "engine/input/injected_input.h"
#include "engine/math/rect.h"
#include "engine/platform/files.h"

namespace engine {

void PrintTo(const Color32& color, std::ostream* out);

}  // namespace engine

namespace ember::test {

/// Whether no channel is further off than the tolerance.
::testing::AssertionResult ColorNear(engine::Color32 actual, engine::Color32 expected, int tolerance = 2);

/// Gives each test an offscreen application of its own, over the built content and an empty data folder, in
/// English. Frames cost next to nothing until a pixel is read. The test fails if the engine reports an error
/// that it did not take with TakeErrorCount.
///
///     Frame([&] { Graphics::DrawMesh(mesh, kIdentityMatrix, material); });
///     EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), {255, 0, 0}));
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    explicit EngineTest(engine::AppOptions options);
    ~EngineTest() override;

    engine::Application& App() { return *_application; }
    const std::filesystem::path& DataDir() const { return _dataFolder.Path(); }

    /// Runs a frame, in which `update` is called after input has been read.
    void Frame(const std::function<void()>& update = {});
    void Frames(int count, const std::function<void()>& update = {});

    /// Runs one frame with the key down and one with it up again. Keys go by SDL's names.
    void PressKey(std::string_view name, const std::function<void()>& update = {});

    /// The latest frame.
    const engine::Image& ScreenImage();

    /// A pixel of the latest frame, from the window's top-left corner.
    engine::Color32 Pixel(int x, int y);

    /// The pixel that shows a point of the 960 x 540 virtual screen, wherever the main camera stands.
    engine::Color32 VirtualPixel(int x, int y);

    /// How many pixels of a rectangle of the window differ from a colour.
    int CountPixelsOtherThan(engine::Color32 color, const engine::Rect& area);

    /// Writes the latest frame to screenshots/NAME.png in the build folder, and returns that path.
    std::string Screenshot(std::string_view name);

    /// How many errors were reported since the last call.
    int TakeErrorCount();

private:
    engine::TemporaryFolder _dataFolder;
    std::unique_ptr<engine::Application> _application;
    std::optional<engine::Image> _screen;
    int _errorsTaken = 0;
};

}  // namespace ember::test
