#pragma once
// The game's one SDL window with its OpenGL 3.3 core context, and the pump that drains SDL's
// event queue once a frame.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/IntSize.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

struct WindowSettings {
    std::string title;
    IntSize size{414, 896};  // window coordinates; portrait phone shape by default
    bool resizable = true;
    bool vsync = true;
    // Renders through SDL's offscreen video driver: a GL context without any display.
    bool headless = false;
};

// What one PumpEvents call saw happen to the window.
struct WindowEvents {
    bool quit = false;
    bool resized = false;
    bool focusLost = false;
    bool focusGained = false;
};

class Window {
public:
    using EventDelegate = std::function<void(const SDL_Event&)>;

    // Opens the window and makes its context current; null (with the reason logged) when SDL or
    // the GL context cannot be set up.
    static std::unique_ptr<Window> Create(const WindowSettings& aSettings);
    // GPU objects made in this context (meshes, the renderer) must be destroyed first.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& Title() const { return _title; }
    void SetTitle(const std::string& aTitle);
    bool Headless() const { return _headless; }
    // In window coordinates, the unit of SDL's mouse and touch positions.
    IntSize Size() const;
    // In framebuffer pixels, larger than Size() on high-density displays.
    IntSize DrawableSize() const;
    bool HasFocus() const;

    // Receives every SDL event that PumpEvents drains, in order.
    void SetEventListener(EventDelegate aListener) { _eventListener = std::move(aListener); }
    WindowEvents PumpEvents();
    // Shows the frame just drawn; waits for the display's refresh when vsync is on. At most
    // kMaxFramesInFlight swapped frames wait on the GPU: a swap first waits for the oldest to
    // finish, so a driver that queues without limit (software GL) cannot pile up frames.
    void SwapBuffers();
    static constexpr int kMaxFramesInFlight = 2;
    // Swapped frames the GPU may still be working on (GL fences not yet waited for).
    int FramesInFlight() const { return _framesInFlight; }

private:
    Window(SDL_Window* aWindow, void* aContext, std::string aTitle, bool aHeadless);

    SDL_Window* _window;
    void* _context;  // SDL_GLContext
    std::string _title;
    bool _headless;
    EventDelegate _eventListener;
    // A fence after each swap, oldest first (GLsync handles, kept opaque here).
    std::array<void*, kMaxFramesInFlight> _fences{};
    int _oldestFence = 0;
    int _framesInFlight = 0;
};

} // namespace Engine
