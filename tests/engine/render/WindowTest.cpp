/*
 * These tests drive the window that the shared headless fixture provides as _window, checking its
 * properties, its frame pacing and its event pump against what SDL itself reports. Events are
 * pushed into the real SDL queue, drained by PumpEvents, and compared both as a summary and as the
 * raw stream the listener saw. The last test opens no window, because it covers a refused
 * creation.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/render/HeadlessGlTest.h"
#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

using testing::HasSubstr;

using WindowTest = HeadlessGlTest;

TEST_F(WindowTest, OpensHeadlessWithTheRequestedSizeAndTitle) {
    EXPECT_TRUE(_window->Headless());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_EQ(_window->Size(), kSize);
    EXPECT_EQ(_window->DrawableSize(), kSize);
    EXPECT_EQ(_window->Title(), "headless test");
    _window->SetTitle("renamed");
    EXPECT_EQ(_window->Title(), "renamed");
    // Asking SDL shows that the new title reached the real window and is not merely held in the
    // wrapper.
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), "renamed");
}

TEST_F(WindowTest, AtMostTwoSwappedFramesWaitOnTheGpu) {
    for (int frame = 1; frame <= 10; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        _window->SwapBuffers();
        // The count climbs by one per swap until the limit holds it: with a limit of two, the loop
        // expects 1, 2, 2 and so on.
        EXPECT_EQ(_window->FramesInFlight(), std::min(frame, Window::kMaxFramesInFlight)) << "frame " << frame;
    }
}

TEST_F(WindowTest, PumpHandsOverEveryEventAndReportsWhatHappenedToTheWindow) {
    _window->PumpEvents();  // what opening the window queued
    std::vector<Uint32> received;
    _window->SetEventListener([&](const SDL_Event& aEvent) { received.push_back(aEvent.type); });
    Uint32 ourId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());

    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        WindowEvents expected;
    };
    // The window id matters: only events that carry our id may set a flag, which the ourId + 100
    // case checks.
    auto windowEvent = [](Uint32 aId, SDL_WindowEventID aKind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = aId;
        event.window.event = aKind;
        return event;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a key", {key}, {}},
        {"quit", {quit}, {.quit = true}},
        {"close button", {windowEvent(ourId, SDL_WINDOWEVENT_CLOSE)}, {.quit = true}},
        {"resize", {windowEvent(ourId, SDL_WINDOWEVENT_SIZE_CHANGED)}, {.resized = true}},
        {"focus lost then gained", {windowEvent(ourId, SDL_WINDOWEVENT_FOCUS_LOST), key,
                                    windowEvent(ourId, SDL_WINDOWEVENT_FOCUS_GAINED)},
         {.focusLost = true, .focusGained = true}},
        {"another window's events", {windowEvent(ourId + 100, SDL_WINDOWEVENT_FOCUS_LOST)}, {}},
    };
    for (const Case& c : cases) {
        received.clear();
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative value on error. It takes a non-const pointer, hence the loop copy.
        for (SDL_Event event : c.events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        WindowEvents seen = _window->PumpEvents();
        EXPECT_EQ(seen.quit, c.expected.quit) << c.name;
        EXPECT_EQ(seen.resized, c.expected.resized) << c.name;
        EXPECT_EQ(seen.focusLost, c.expected.focusLost) << c.name;
        EXPECT_EQ(seen.focusGained, c.expected.focusGained) << c.name;
        // The listener must see the events in the order pushed, including those that set no flag.
        std::vector<Uint32> pushed;
        for (const SDL_Event& event : c.events) pushed.push_back(event.type);
        EXPECT_EQ(received, pushed) << c.name;
    }
}

TEST(WindowSettingsTest, AnEmptySizeIsRefusedWithAReason) {
    LogCapture log;
    WindowSettings settings;
    settings.headless = true;
    settings.size = {0, 600};
    EXPECT_EQ(Window::Create(settings), nullptr);
    // The reason goes to the log, since Create has only nullptr to return. The log capture
    // therefore has to exist before Create is called.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("0x600"));
}

} // namespace
} // namespace Engine
