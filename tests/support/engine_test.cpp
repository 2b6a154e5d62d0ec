/*
 * Runs an offscreen application per test and reads its frames back as pixels. Frame drops the
 * captured image, and the next pixel read captures it again, so reads between two frames share one
 * capture. Errors are counted from before the application starts until after it is gone.
 */
#include "support/engine_test.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ostream>

#include "engine/platform/errors.h"
#include "engine/scene/camera.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the colour's namespace.
void PrintTo(const Color32& color, std::ostream* out) {
    *out << fmt::format("({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

}  // namespace engine

namespace ember::test {
namespace {

using engine::Color32;

// Half of the 960 x 540 virtual screen.
constexpr engine::Vec2 kVirtualCenter{480.0f, 270.0f};

// Goes by the running executable, so the working directory does not matter.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

::testing::AssertionResult ColorNear(Color32 actual, Color32 expected, int tolerance) {
    // The worst channel decides: 250 against 255 in red alone is 5 off, and fails at a tolerance
    // of 2.
    const int furthest = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                   std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (furthest <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the colour is " << ::testing::PrintToString(actual) << ", not "
                                         << ::testing::PrintToString(expected);
}

EngineTest::EngineTest() : EngineTest(engine::AppOptions()) {}

EngineTest::EngineTest(engine::AppOptions options) {
    // Fills only what the test left empty; offscreen, by contrast, is forced.
    const auto fillIn = [](std::string& option, const std::string& value) { option = option.empty() ? value : option; };
    fillIn(options.dataDir, DataDir());
    fillIn(options.contentDir, BuildFolder() / "content");
    fillIn(options.language, "en");
    options.offscreen = true;
    engine::ClearReportedErrors();
    _application = std::make_unique<engine::Application>(options);
    _application->SetRasterizing(false);
}

EngineTest::~EngineTest() {
    // The application goes first, so that errors from its shutdown are counted too.
    _application.reset();
    EXPECT_EQ(TakeErrorCount(), 0) << "the engine reported errors; they are on standard error";
    engine::ClearReportedErrors();
}

void EngineTest::Frame(const std::function<void()>& update) {
    _screen.reset();
    App().SetFrameCallback(update);
    App().Step();
    // The callback may hold references to the test's locals, so it must not stay set after the
    // frame.
    App().SetFrameCallback({});
}

void EngineTest::Frames(int count, const std::function<void()>& update) {
    for (int frame = 0; frame < count; ++frame) {
        Frame(update);
    }
}

void EngineTest::PressKey(std::string_view name, const std::function<void()>& update) {
    for (const bool down : {true, false}) {
        engine::InjectedInput::SetKey(name, down);
        Frame(update);
    }
}

// The reference is good until the next Frame, which destroys the image.
const engine::Image& EngineTest::ScreenImage() {
    if (!_screen) {
        _screen = App().CaptureScreen();
    }
    return *_screen;
}

Color32 EngineTest::Pixel(int x, int y) {
    return ScreenImage().At(x, y);
}

// Aims at the pixel's centre and turns y upwards: (480, 270) becomes the world point (0.5, -0.5).
// The result is turned back, as image rows count downwards.
Color32 EngineTest::VirtualPixel(int x, int y) {
    const engine::Vec2 middle = engine::Vec2(x, y) + 0.5f - kVirtualCenter;
    const engine::Vec3 onScreen = engine::Camera::Main()->WorldToScreenPoint({middle.x, -middle.y, 0.0f});
    // The main camera stands a pixel high, which pushes the last row off the screen: read the one above it.
    const int lastRow = ScreenImage().height - 1;
    return Pixel(static_cast<int>(onScreen.x), lastRow - static_cast<int>(onScreen.y));
}

int EngineTest::CountPixelsOtherThan(Color32 color, const engine::Rect& area) {
    const engine::Image& image = ScreenImage();
    int count = 0;
    // The far edges are left out: an area from x 10 to 15 covers columns 10 to 14.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.MaxY()); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.MaxX()); ++x) {
            count += image.At(x, y) != color ? 1 : 0;
        }
    }
    return count;
}

std::string EngineTest::Screenshot(std::string_view name) {
    const std::string path = BuildFolder() / "screenshots" / (std::string(name) + ".png");
    engine::SavePng(ScreenImage(), path);
    return path;
}

int EngineTest::TakeErrorCount() {
    const int reported = engine::ReportedErrorCount();
    // With 3 errors taken and 5 reported now, this gives 2. Should the engine's count have dropped
    // to 0 meanwhile, it gives 0, not -3.
    return std::max(0, reported - std::exchange(_errorsTaken, reported));
}

}  // namespace ember::test
