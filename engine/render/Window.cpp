/*
 * Opens an SDL window with an OpenGL 3.3 core context, then serves its events and paces its
 * frames. Create starts video through StartVideo, sets the context attributes and makes the window
 * and its context, in that order; the finished Window owns the last two. PumpEvents passes raw
 * events to a listener and returns a summary. SwapBuffers keeps a ring of GPU fences, one per
 * swapped frame, to limit how far the CPU runs ahead.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr const char* kOffscreenDriver = "offscreen";

// Starts SDL's video (and event) subsystem once for the process, on the offscreen driver when asked,
// with the GL driver loaded. Both stay up until the process ends: unloading a GL driver mid-run
// gains nothing and leaves the driver's own allocations orphaned.
bool StartVideo(bool aHeadless) {
    // Later windows share the driver already running. A headless request on another driver is
    // refused, while a normal request is accepted on either.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool offscreen = driver != nullptr && std::strcmp(driver, kOffscreenDriver) == 0;
        if (aHeadless && !offscreen) {
            Log::Error(fmt::format("Window: cannot open a headless window, SDL video already runs on '{}'",
                                   driver != nullptr ? driver : "?"));
            return false;
        }
        return true;
    }
    // Override priority lets this win over a driver chosen in the environment. The hint matters
    // only while the subsystem starts, so it is reset right after.
    if (aHeadless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (aHeadless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        Log::Error(fmt::format("Window: SDL video could not start: {}", SDL_GetError()));
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::Error(fmt::format("Window: the OpenGL driver could not be loaded: {}", SDL_GetError()));
        // Shuts video down again so that the next call does not find it initialised and skip
        // loading the GL driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void RequestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& aSettings) {
    if (aSettings.size.Empty()) {
        Log::Error(fmt::format("Window: size {}x{} is not a window size", aSettings.size.width, aSettings.size.height));
        return nullptr;
    }
    if (!StartVideo(aSettings.headless)) return nullptr;

    // SDL uses these attributes when it creates the window as well as the context, so they have to
    // be set before both.
    RequestContextAttributes();
    // With high DPI allowed, the drawable can have more pixels than the window's size suggests,
    // hence the separate Size and DrawableSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (aSettings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(aSettings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          aSettings.size.width, aSettings.size.height, flags);
    if (window == nullptr) {
        Log::Error(fmt::format("Window: SDL could not create the window: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        Log::Error(fmt::format("Window: no OpenGL 3.3 core context: {}", SDL_GetError()));
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Offscreen frames are never shown, so they have no refresh to wait for.
    int interval = aSettings.vsync && !aSettings.headless ? 1 : 0;
    // Failure matters only when vsync was wanted; a refused interval of 0 is passed over.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval != 0)
        Log::Warning(fmt::format("Window: vsync is not available: {}", SDL_GetError()));
    return std::unique_ptr<Window>(new Window(window, context, aSettings.title, aSettings.headless));
}

Window::Window(SDL_Window* aWindow, void* aContext, std::string aTitle, bool aHeadless)
    : _window(aWindow), _context(aContext), _title(std::move(aTitle)), _headless(aHeadless) {}

// The fences go first because deleting them needs the context, and the context goes before its
// window. The index wraps: in a ring of 3, an oldest index of 2 with 2 in flight visits 2 and then
// 0.
Window::~Window() {
    for (int i = 0; i < _framesInFlight; ++i)
        glDeleteSync(static_cast<GLsync>(_fences[static_cast<std::size_t>((_oldestFence + i) % kMaxFramesInFlight)]));
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

void Window::SetTitle(const std::string& aTitle) {
    _title = aTitle;
    SDL_SetWindowTitle(_window, _title.c_str());
}

IntSize Window::Size() const {
    IntSize size;
    SDL_GetWindowSize(_window, &size.width, &size.height);
    return size;
}

// In pixels, so this is the size for viewports and framebuffer reads; Size is in the window
// system's units.
IntSize Window::DrawableSize() const {
    IntSize size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

bool Window::HasFocus() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

WindowEvents Window::PumpEvents() {
    WindowEvents seen;
    Uint32 id = SDL_GetWindowID(_window);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The listener sees each event before the filtering below, including those of other
        // windows.
        if (_eventListener) _eventListener(event);
        if (event.type == SDL_QUIT) {
            seen.quit = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id) {
            switch (event.window.event) {
            // SDL sends this for size changes made by the program too, unlike
            // SDL_WINDOWEVENT_RESIZED.
            case SDL_WINDOWEVENT_SIZE_CHANGED: seen.resized = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: seen.focusLost = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: seen.focusGained = true; break;
            // SDL_QUIT follows a close only when the last window goes, so closing this one is
            // counted as quitting by itself.
            case SDL_WINDOWEVENT_CLOSE: seen.quit = true; break;
            default: break;
            }
        }
    }
    return seen;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
    if (_framesInFlight == kMaxFramesInFlight) {
        auto oldest = static_cast<GLsync>(_fences[static_cast<std::size_t>(_oldestFence)]);
        // Waits in steps of one second until the GPU passes the fence; a failed wait ends the loop
        // too. The flush bit makes sure the fence has been submitted, as waiting on an unsubmitted
        // one might never finish.
        while (glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(oldest);
        _oldestFence = (_oldestFence + 1) % kMaxFramesInFlight;
        --_framesInFlight;
    }
    // The first free slot after the fences in use: in a ring of 3, an oldest index of 2 with 2 in
    // flight gives (2 + 2) % 3 = 1. The block above has made sure that one is free.
    const int next = (_oldestFence + _framesInFlight) % kMaxFramesInFlight;
    _fences[static_cast<std::size_t>(next)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++_framesInFlight;
}

} // namespace Engine
