#pragma once

#include <cstdint>

#include "engine/app/options.h"
#include "engine/graphics/renderer/render_pass.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace engine {

/// The window with its GL context. Offscreen there is only a size, until somebody needs the context.
class Window {
public:
    /// Throws FatalError.
    explicit Window(const AppOptions& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Null without an application, or offscreen.
    static SDL_Window* GetVisible();

    static Vec2 GetSize();
    static void SetSize(int width, int height);

    /// Where the screen lies in the window.
    static PixelRect GetScreenArea();

    /// From the window's top-left corner to the screen's bottom-left one.
    static Vec2 ToScreenPosition(Vec2 windowPosition);

    /// Does nothing the second time. Throws FatalError.
    void OpenContext();

    /// False for the events of the hidden window that holds an offscreen context.
    bool Concerns(const SDL_WindowEvent& event) const;

    void Present();

private:
    void StartSubsystems(std::uint32_t subsystems);
    void StartVideo();
    void Close();

    AppOptions _options;
    std::uint32_t _subsystems = 0;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
