/*
 * Opens the SDL window and its OpenGL ES 3.0 context, and answers static questions about size,
 * full screen and the wait cursor. Those answers rest on state shared by the file: windowSize,
 * visibleWindow and indicator. OpenContext sets the first two for a visible window and Close puts
 * them back, so the static calls also work without a Window. Offscreen, the constructor starts
 * only SDL's events, and video waits for a later OpenContext.
 */
#include "engine/app/window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "engine/app/fatal_error.h"
#include "engine/app/screen.h"

namespace engine {
namespace {

constexpr glm::ivec2 kDefaultSize{960, 540};
constexpr glm::ivec2 kSmallestSize{320, 180};
constexpr glm::ivec2 kNarrowestShape{16, 9};
constexpr int kColorBits = 8;

glm::ivec2 windowSize = kDefaultSize;
SDL_Window* visibleWindow = nullptr;

struct Indicator {
    int style = 0;
    bool shown = false;
    SDL_Cursor* cursor = nullptr;
};
Indicator indicator;

// The default cursor is set first, so that the one freed is not the one in use.
void ReleaseIndicatorCursor() {
    if (indicator.cursor != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(indicator.cursor);
        indicator.cursor = nullptr;
    }
}

[[noreturn]] void Fail(std::string_view what) {
    throw FatalError(fmt::format("{}: {}", what, SDL_GetError()));
}

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, kColorBits);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

Window::Window(const AppOptions& options) : _options(options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Offscreen, SDL leaves the process's signals alone, so an interrupt does not become a quit
    // event. SDL reads this hint as its events start, so it has to come before StartSubsystems.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, options.offscreen ? "1" : "0");
    SetSize(options.windowWidth, options.windowHeight);
    try {
        StartSubsystems(SDL_INIT_EVENTS);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (!options.offscreen) {
            OpenContext();
            // The game is playable without controllers.
            _subsystems |= SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? SDL_INIT_GAMECONTROLLER : 0;
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so what has been started so far is
        // ended here.
        Close();
        throw;
    }
}

Window::~Window() {
    Close();
}

SDL_Window* Window::GetVisible() {
    return visibleWindow;
}

Vec2 Window::GetSize() {
    return windowSize;
}

void Window::SetSize(int width, int height) {
    // At least 16 x 9, so that the screen area does not come out empty: a size of 0 x 0 becomes 16
    // x 9, whose area is 9 high.
    windowSize = {std::max(width, kNarrowestShape.x), std::max(height, kNarrowestShape.y)};
}

PixelRect Window::GetScreenArea() {
    // A window of 1280 x 960 gives min(960, 1280 * 9 / 16) = 720 rows, with bars of (960 - 720) /
    // 2 = 120.
    const int height = std::min(windowSize.y, windowSize.x * kNarrowestShape.y / kNarrowestShape.x);
    return {0, (windowSize.y - height) / 2, windowSize.x, height};
}

Vec2 Window::ToScreenPosition(Vec2 windowPosition) {
    // Flips y: in a 1280 x 960 window, y = 840 is the lower edge of the screen and gives 960 - 120
    // - 840 = 0, while y = 120 gives 720, its upper edge.
    return {windowPosition.x, static_cast<float>(windowSize.y - GetScreenArea().y) - windowPosition.y};
}

void Window::OpenContext() {
    if (_context != nullptr) {
        return;
    }
    StartVideo();
    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | (_options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    if (_options.fullscreen && !_options.offscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize.x,
                               windowSize.y, flags);
    if (_window == nullptr) {
        Fail("cannot open a window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        Fail("OpenGL ES 3.0 is not available");
    }
    if (!_options.offscreen) {
        visibleWindow = _window;
        SDL_SetWindowMinimumSize(_window, kSmallestSize.x, kSmallestSize.y);
        // The system may grant another size than was asked for, above all in full screen, so the
        // real one is read back.
        SDL_GetWindowSize(_window, &windowSize.x, &windowSize.y);
        SDL_GL_SetSwapInterval(1);
        // Otherwise an input method would swallow the letter keys.
        SDL_StopTextInput();
    }
}

bool Window::Concerns(const SDL_WindowEvent& event) const {
    return !_options.offscreen || event.windowID == 0;
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
}

void Window::StartSubsystems(std::uint32_t subsystems) {
    if (SDL_InitSubSystem(subsystems) != 0) {
        Fail("there is no display to open a window on");
    }
    _subsystems |= subsystems;
}

void Window::StartVideo() {
    if (_options.offscreen) {
        // Override priority beats a driver set in the environment, which a plain hint would not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    StartSubsystems(SDL_INIT_VIDEO);
    // With no display, SDL falls back on a driver that shows nothing. That is only right when it was asked for.
    // An empty setting asks for nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || *asked == '\0')) {
        throw FatalError("there is no display to open a window on");
    }
}

void Window::Close() {
    // The cursor goes while video still runs, and the context before its window. _subsystems holds
    // only what did start, so a half-built window ends no more than it began.
    ReleaseIndicatorCursor();
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(_subsystems);
    // Undoes the override from StartVideo, or a later visible window would get the offscreen
    // driver too.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    visibleWindow = nullptr;
    windowSize = kDefaultSize;
}

int Screen::GetWidth() {
    return Window::GetScreenArea().width;
}

int Screen::GetHeight() {
    return Window::GetScreenArea().height;
}

bool Screen::IsFullscreen() {
    return visibleWindow != nullptr && (SDL_GetWindowFlags(visibleWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Screen::SetFullscreen(bool fullscreen) {
    if (visibleWindow != nullptr) {
        SDL_SetWindowFullscreen(visibleWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

void Screen::SetWindowSize(int width, int height) {
    if (visibleWindow != nullptr) {
        SDL_SetWindowSize(visibleWindow, width, height);
    } else {
        Window::SetSize(width, height);
    }
}

std::vector<DisplayMode> Screen::GetDisplayModes() {
    if (visibleWindow == nullptr) {
        return {{windowSize.x, windowSize.y, 0}};
    }
    std::vector<DisplayMode> modes;
    const int display = SDL_GetWindowDisplayIndex(visibleWindow);
    for (int index = 0; index < SDL_GetNumDisplayModes(display); ++index) {
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(display, index, &mode) == 0) {
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
        }
    }
    // SDL can list modes that differ only in pixel format, which is dropped here, so the same size
    // and rate may come up twice. Sorting puts equals side by side, as std::unique needs.
    std::ranges::sort(modes, {},
                      [](const DisplayMode& mode) { return std::tuple(mode.width, mode.height, mode.refreshRate); });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

void ActivityIndicator::SetStyle(int style) {
    indicator.style = style;
}

void ActivityIndicator::Start() {
    indicator.shown = true;
    // Any earlier cursor goes first, so a second Start leaks nothing and takes up a style set
    // since.
    ReleaseIndicatorCursor();
    if (visibleWindow == nullptr) {
        return;
    }
    indicator.cursor =
        SDL_CreateSystemCursor(indicator.style == 0 ? SDL_SYSTEM_CURSOR_WAITARROW : SDL_SYSTEM_CURSOR_WAIT);
    if (indicator.cursor != nullptr) {
        SDL_SetCursor(indicator.cursor);
    }
}

void ActivityIndicator::Stop() {
    indicator.shown = false;
    ReleaseIndicatorCursor();
}

bool ActivityIndicator::IsShown() {
    return indicator.shown;
}

}  // namespace engine
