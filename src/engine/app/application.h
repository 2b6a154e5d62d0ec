#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/fatal_error.h"
#include "engine/app/options.h"
#include "engine/graphics/image.h"
#include "engine/object/live_count.h"

namespace engine {

/// The window, the devices and the frame loop. There is one at a time; the game joins it by adding behaviours.
class Application {
public:
    /// Sets up folders and language, opens the window and makes the two cameras. Throws FatalError.
    explicit Application(const AppOptions& options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Destroys the scene, so that every behaviour gets its OnDestroy.
    ~Application();

    /// Runs 60 frames a second until the application has finished, and returns the exit code.
    int Run();

    /// Runs one frame at once; while paused, it only reads events. False when the application has finished.
    bool Step();

    /// Calls the function in the next frames where a behaviour's Update would run, before any of those.
    /// Tests draw with it. An empty function ends that.
    void SetFrameCallback(std::function<void()> callback);

    /// With rasterising off, frames still build their draw lists but colour no pixels. A render texture drawn
    /// meanwhile catches up when it is next shown.
    void SetRasterizing(bool rasterizing);

    /// How long each frame may spend sending the pictures handed over soon (one at least); a frame of its full
    /// length has two milliseconds for them. A test on a busy machine gives them what they take, as its frames wait for
    /// the decodes too.
    void SetUploadBudget(double seconds);

    /// With scene drawing off, frames run every behaviour and coroutine but no camera draws: for tests that play long
    /// stretches of the game and look at none of it. What was queued for drawing is dropped at the frame's end.
    void SetSceneDrawing(bool drawing);

    /// The screen as the latest frame left it, opaque. A frame that was not rasterised is drawn for it now.
    Image CaptureScreen();
    void SaveScreenshot(const std::string& pngPath);

    bool IsPaused() const;

    /// Not 0 after a FatalError.
    int GetExitCode() const;

    /// Ends the application after the first frame in which every behaviour can quit.
    static void Quit();
    static bool IsQuitting();

    /// Shows a web address in the player's browser, and tells whether the system took it. Offscreen it is only
    /// remembered, which counts as taken.
    static bool OpenUrl(const std::string& url);
    static const std::string& GetLastOpenedUrl();

private:
    struct State;

    void ReadEvents();
    void SetPaused(bool paused);
    void RunFrame();

    std::unique_ptr<State> _state;
};

/// All of a game's main function: reads the command line, makes the application, lets `setUp` add the first
/// behaviours as the options ask and runs. A failure is one line on standard error and a non-zero result.
int RunApplication(int argc, const char* const* argv, const std::string& version,
                   const std::function<void(const AppOptions&)>& setUp);

}  // namespace engine
