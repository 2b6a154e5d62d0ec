#include "engine/app/application.h"

#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <thread>

#include "engine/app/frame_pacer.h"
#include "engine/app/window.h"
#include "engine/graphics/renderer/draw_queue.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/gui_frame.h"
#include "engine/input/input_devices.h"
#include "engine/platform/errors.h"
#include "engine/platform/folders.h"
#include "engine/platform/system_language.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/behaviour_runner.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_rendering.h"

namespace engine {
namespace {

constexpr int kFailureExitCode = 1;

/// How long a frame may spend preparing draw combinations ahead. Most frames take a few milliseconds of their
/// sixteen, and a combination whose code the driver kept from an earlier run takes it about one more.
constexpr double kPreparationSeconds = 0.006;
/// Pictures handed to the device ahead of their first draw take this much of a frame: a megabyte page or two.
constexpr double kUploadSeconds = 0.002;

/// Blocks this large come from the system and go back to it when freed. Pictures, decoded files and the driver's
/// copies come and go with each map and battle; left to the heap, whose threshold rises with each such block, they
/// leave holes that the process keeps for good. The arrays that each frame fills are reused instead.
constexpr int kLeastMappedBlock = 256 << 10;

bool quitRequested = false;

/// Adds the time since the last lap to a phase of the frame.
class PhaseClock {
public:
    void Lap(double& milliseconds) {
        const auto now = std::chrono::steady_clock::now();
        milliseconds += std::chrono::duration<double, std::milli>(now - _last).count();
        _last = now;
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

std::string& LastOpenedUrl() {
    static std::string url;
    return url;
}

void ConfigurePlatform(const AppOptions& options) {
    mallopt(M_MMAP_THRESHOLD, kLeastMappedBlock);
    if (!options.contentDir.empty()) {
        folders::SetContent(std::filesystem::absolute(options.contentDir));
    }
    if (!options.dataDir.empty()) {
        folders::SetPersistent(std::filesystem::absolute(options.dataDir));
    }
    folders::SetCloud(options.cloudDir.empty() ? "" : std::filesystem::absolute(options.cloudDir));
    if (!options.language.empty()) {
        SetSystemLanguage(options.language == "ja" ? SystemLanguage::Japanese : SystemLanguage::English);
    }
    if (std::error_code ignored; !std::filesystem::is_directory(folders::Content(), ignored)) {
        throw FatalError("the content folder " + folders::Content().string() + " is missing");
    }
}

void RequestClose() {
    bool agreed = true;
    BehaviourRunner::Get().ForEachRunning(
        [&](Behaviour& behaviour) { agreed = behaviour.OnCloseRequested() && agreed; });
    if (agreed) {
        Application::Quit();
    } else if (SDL_Window* window = Window::GetVisible();
               window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
        // The game has a question to show.
        SDL_RestoreWindow(window);
    }
}

}  // namespace

struct Application::State {
    explicit State(const AppOptions& options)
        : offscreen(options.offscreen), window(options), renderer([this] { window.OpenContext(); }) {}

    void HandleWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Window::SetSize(event.data1, event.data2);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized = event.event == SDL_WINDOWEVENT_MINIMIZED;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                RequestClose();
                break;
            default:
                break;
        }
    }

    bool offscreen;
    Window window;
    Renderer renderer;
    std::function<void()> frameCallback;
    bool minimized = false;
    bool paused = false;
    bool finished = false;
    bool drawingScene = true;
    double uploadSeconds = kUploadSeconds;
    int exitCode = 0;
};

Application::Application(const AppOptions& options) {
    if (Renderer::Current() != nullptr) {
        throw std::logic_error("there is already an application");
    }
    ConfigurePlatform(options);
    _state = std::make_unique<State>(options);
    quitRequested = false;
    LastOpenedUrl().clear();
    Time::SetFrameCount(0);
    DrawQueue::Get() = {};
    CreateStandardCameras();
}

Application::~Application() {
    try {
        ThreadPool::Shared().WaitUntilIdle();
        CallReportingErrors([] { ThreadPool::Shared().RunPosted(); });
        Scene::Clear();
    } catch (const FatalError& error) {
        ReportError(error.what());
    }
    DrawQueue::Get() = {};
    ShutDownGui();
    InputDevices::Get().Reset();
}

int Application::Run() {
    FramePacer pacer;
    do {
        const FramePacer::Plan plan = pacer.Next(FramePacer::Clock::now());
        std::this_thread::sleep_until(plan.start);
        SetRasterizing(plan.draw && !_state->minimized);
    } while (Step());
    return _state->exitCode;
}

bool Application::Step() {
    if (_state->finished) {
        return false;
    }
    try {
        ReadEvents();
        // A save that holds up quitting needs frames to finish, minimised or not.
        SetPaused(_state->minimized && !quitRequested);
        if (!_state->paused) {
            RunFrame();
        }
        _state->finished = quitRequested && BehaviourRunner::Get().CanQuit();
    } catch (const FatalError& error) {
        ReportError(error.what());
        _state->exitCode = kFailureExitCode;
        _state->finished = true;
    }
    return !_state->finished;
}

void Application::SetFrameCallback(std::function<void()> callback) {
    _state->frameCallback = std::move(callback);
}

void Application::SetRasterizing(bool rasterizing) {
    _state->renderer.SetRasterizing(rasterizing);
}

void Application::SetUploadBudget(double seconds) {
    _state->uploadSeconds = seconds;
}

void Application::SetSceneDrawing(bool drawing) {
    _state->drawingScene = drawing;
}

Image Application::CaptureScreen() {
    return _state->renderer.ReadScreen();
}

void Application::SaveScreenshot(const std::string& pngPath) {
    _state->renderer.SaveScreen(pngPath);
}

bool Application::IsPaused() const {
    return _state->paused;
}

int Application::GetExitCode() const {
    return _state->exitCode;
}

void Application::Quit() {
    quitRequested = true;
}

bool Application::IsQuitting() {
    return quitRequested;
}

bool Application::OpenUrl(const std::string& url) {
    // Anything else could name a program or a file to open.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        ReportError("\"" + url + "\" is not a web address");
        return false;
    }
    LastOpenedUrl() = url;
    if (Window::GetVisible() != nullptr && SDL_OpenURL(url.c_str()) != 0) {
        // The caller shows the address instead.
        ReportHandledProblem("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Application::GetLastOpenedUrl() {
    return LastOpenedUrl();
}

void Application::ReadEvents() {
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        if (event.type == SDL_QUIT) {
            // A signal or the end of the desktop session: there is nobody to ask.
            Quit();
        } else if (event.type != SDL_WINDOWEVENT) {
            InputDevices::Get().HandleEvent(event);
        } else if (_state->window.Concerns(event.window)) {
            _state->HandleWindowEvent(event.window);
        }
    }
    InputDevices::Get().Latch();
}

void Application::SetPaused(bool paused) {
    if (std::exchange(_state->paused, paused) != paused) {
        BehaviourRunner::Get().ForEachRunning([paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
    }
}

void Application::RunFrame() {
    BehaviourRunner& behaviours = BehaviourRunner::Get();
    Renderer& renderer = _state->renderer;
    Time::SetFrameCount(Time::GetFrameCount() + 1);
    renderer.BeginFrame();
    FrameWork& work = renderer.GetFrameWork();
    PhaseClock clock;

    CallReportingErrors([] { ThreadPool::Shared().RunPosted(); });
    if (const std::function<void()> callback = _state->frameCallback) {
        CallReportingErrors(callback);
    }
    behaviours.Update();
    behaviours.StepCoroutines();
    FlushDestroyedObjects();
    clock.Lap(work.updateMs);

    if (_state->drawingScene) {
        CallReportingErrors(RenderScene);
    }
    DrawQueue::Get().draws.clear();
    clock.Lap(work.drawMs);
    behaviours.ForEachRunning(&Behaviour::OnGui);
    FinishGuiFrame();
    clock.Lap(work.guiMs);
    if (!renderer.IsRasterizing()) {
        return;
    }
    renderer.PrepareQueued(kPreparationSeconds);
    renderer.UploadQueued(_state->uploadSeconds);
    clock.Lap(work.prepareMs);
    if (_state->offscreen) {
        renderer.FinishUnpresentedFrame();
    } else {
        renderer.CopyScreenToWindow(Window::GetScreenArea());
        _state->window.Present();
    }
    clock.Lap(work.waitMs);
}

int RunApplication(int argc, const char* const* argv, const std::string& version,
                   const std::function<void(const AppOptions&)>& setUp) {
    AppOptions options;
    if (const std::optional<int> exitCode = ParseCommandLine(argc, argv, version, options)) {
        return *exitCode;
    }
    try {
        Application application(options);
        setUp(options);
        return application.Run();
    } catch (const std::exception& error) {
        ReportError(error.what());
        return kFailureExitCode;
    }
}

}  // namespace engine
