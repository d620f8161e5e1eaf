#pragma once
// Input from SDL's events: the left mouse button is touch 0, each finger gets the lowest free touch
// id from 1 while it is down, keys map to Key. Events queue as the window drains them and turn
// into input on the next frame, converted to pixels with the origin at the bottom-left.
//
// Hook-up:
//     auto& sdl = input.SetSource(std::make_unique<SdlInputSource>(window.Size()));
//     window.SetEventListener([&sdl](const SDL_Event& e) { sdl.HandleEvent(e); });
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace Engine {

class SdlInputSource : public InputSource {
public:
    // aWindowSize in window coordinates, the unit of SDL's mouse positions; resizes are followed
    // from SDL's size-changed events.
    explicit SdlInputSource(IntSize aWindowSize);
    ~SdlInputSource() override;

    void HandleEvent(const SDL_Event& aEvent);
    // Converts with aFrame's screen size, the window's size in pixels.
    void CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>& aEvents) override;

    // The key an SDL key code stands for; none for keys the engine does not report.
    static std::optional<Key> KeyFromSdl(std::int32_t aKeyCode);

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;  // SDL touch device, SDL finger

    void Convert(const SDL_Event& aEvent, IntSize aPixels, std::vector<InputEvent>& aEvents);
    void ConvertFinger(std::uint32_t aType, const SDL_TouchFingerEvent& aFinger, IntSize aPixels,
                       std::vector<InputEvent>& aEvents);
    Vector2 MousePixels(int aX, int aY, IntSize aPixels) const;
    int FreeTouchId() const;

    IntSize _windowSize;
    std::vector<SDL_Event> _pending;
    std::map<FingerKey, int> _fingers;  // fingers down, to their touch ids
    bool _mouseDown = false;
};

} // namespace Engine
