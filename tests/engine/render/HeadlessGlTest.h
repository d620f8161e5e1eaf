#pragma once
// Fixture with a small headless window and its GL context. The test is skipped only when this
// machine cannot make any OpenGL 3.3 core context; when SDL alone can but Window cannot, it fails.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace Engine {

class HeadlessGlTest : public testing::Test {
protected:
    static constexpr IntSize kSize{96, 128};

    void SetUp() override {
        WindowSettings settings;
        settings.title = "headless test";
        settings.size = kSize;
        settings.headless = true;
        _window = Window::Create(settings);
        if (_window) return;
        std::string reason = WhyNoGlContext();
        if (reason.empty()) FAIL() << "SDL makes a GL 3.3 core context here, but Window::Create failed";
        GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << reason;
    }

    // Tries the same context with SDL directly; empty when it can be made.
    static std::string WhyNoGlContext() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started) return SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL);
        SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        std::string reason;
        if (context == nullptr) reason = *SDL_GetError() != '\0' ? SDL_GetError() : "unknown";
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return reason;
    }

    std::unique_ptr<Window> _window;
};

} // namespace Engine
