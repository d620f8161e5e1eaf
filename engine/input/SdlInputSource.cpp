/*
 * Queues raw SDL events and turns them into engine input events once per frame. HandleEvent only
 * stores; CollectEvents runs the queue through Convert in arrival order and empties it. Convert
 * also tracks the window size, the mouse button and the fingers that are down, so how one event is
 * converted depends on those before it. That state outlives the frame, which lets a press and its
 * release arrive in different frames.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/input/InputState.h"

namespace Engine {

SdlInputSource::SdlInputSource(IntSize aWindowSize) : _windowSize(aWindowSize) {}

// Defined here because destroying _pending needs the full SDL_Event, which the header only
// declares.
SdlInputSource::~SdlInputSource() = default;

void SdlInputSource::HandleEvent(const SDL_Event& aEvent) { _pending.push_back(aEvent); }

void SdlInputSource::CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>& aEvents) {
    for (const SDL_Event& event : _pending) Convert(event, aFrame.screenSize, aEvents);
    _pending.clear();
}

std::optional<Key> SdlInputSource::KeyFromSdl(std::int32_t aKeyCode) {
    // The range mappings need both sides to be consecutive: SDLK_c is 2 past SDLK_a, so it becomes
    // Key::A + 2, Key::C. Inserting a key inside one of these runs in Key would shift the results.
    if (aKeyCode >= SDLK_a && aKeyCode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + aKeyCode - SDLK_a);
    if (aKeyCode >= SDLK_0 && aKeyCode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + aKeyCode - SDLK_0);
    if (aKeyCode >= SDLK_F1 && aKeyCode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + aKeyCode - SDLK_F1);
    switch (aKeyCode) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    // The keypad's Enter and the main one are reported as the same key.
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    default: return std::nullopt;
    }
}

// Each window coordinate maps to the bottom-left pixel of the block it covers, so the
// bottom-left corner of the window is (0, 0) at any pixel density.
Vector2 SdlInputSource::MousePixels(int aX, int aY, IntSize aPixels) const {
    // With an 800x600 window on 1600x1200 pixels both scales are 2: y 599 gives 0 and y 0 gives
    // 1198. An empty window uses 1 to avoid dividing by zero.
    float scaleX = _windowSize.Empty() ? 1.0f : static_cast<float>(aPixels.width) / _windowSize.width;
    float scaleY = _windowSize.Empty() ? 1.0f : static_cast<float>(aPixels.height) / _windowSize.height;
    return {aX * scaleX, (_windowSize.height - 1 - aY) * scaleY};
}

int SdlInputSource::FreeTouchId() const {
    // Starts at 1 because 0 belongs to the mouse. With 1 and 3 taken it returns 2; the loop ends
    // because _fingers is finite.
    for (int id = 1;; ++id) {
        bool used = false;
        for (const auto& [finger, touchId] : _fingers) used = used || touchId == id;
        if (!used) return id;
    }
}

void SdlInputSource::Convert(const SDL_Event& aEvent, IntSize aPixels, std::vector<InputEvent>& aEvents) {
    switch (aEvent.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = aEvent.button;
        // Touches arrive as finger events; SDL's mouse copies of them would count them twice.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
        bool down = aEvent.type == SDL_MOUSEBUTTONDOWN;
        // Drops a button event that changes nothing, such as the release that arrives after a
        // focus loss has already cleared _mouseDown.
        if (down == _mouseDown) return;
        _mouseDown = down;
        Vector2 at = MousePixels(b.x, b.y, aPixels);
        aEvents.push_back(down ? InputEvent::Press(InputState::kMouseTouchId, at)
                               : InputEvent::Release(InputState::kMouseTouchId, at));
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = aEvent.motion;
        if (m.which == SDL_TOUCH_MOUSEID) return;
        Vector2 at = MousePixels(m.x, m.y, aPixels);
        // Motion without the button is a Hover, since there is no live mouse touch to move.
        aEvents.push_back(_mouseDown ? InputEvent::Move(InputState::kMouseTouchId, at) : InputEvent::Hover(at));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: ConvertFinger(aEvent.type, aEvent.tfinger, aPixels, aEvents); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key makes SDL send repeated key-downs; only the first is a transition.
        if (aEvent.key.repeat != 0) return;
        std::optional<Key> key = KeyFromSdl(aEvent.key.keysym.sym);
        if (!key) return;
        aEvents.push_back(aEvent.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
        return;
    }
    case SDL_WINDOWEVENT:
        if (aEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Takes effect in queue order: mouse events before the resize use the old window size,
            // those after it the new one.
            _windowSize = {aEvent.window.data1, aEvent.window.data2};
        } else if (aEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases that happen while another window has the focus never reach us. What is held
            // is canceled, not released: switching windows must not click or lift anything.
            _fingers.clear();
            _mouseDown = false;
            aEvents.push_back(InputEvent::CancelAll());
        }
        return;
    default: return;
    }
}

void SdlInputSource::ConvertFinger(std::uint32_t aType, const SDL_TouchFingerEvent& aFinger, IntSize aPixels,
                                   std::vector<InputEvent>& aEvents) {
    // Touches SDL makes up from the mouse; the mouse is already touch 0.
    if (aFinger.touchId == SDL_MOUSE_TOUCHID) return;
    // Finger positions are fractions of the window, top-down.
    Vector2 at(aFinger.x * aPixels.width, (1.0f - aFinger.y) * aPixels.height);
    // The device is part of the key so equal finger ids on two devices stay separate touches.
    FingerKey key{aFinger.touchId, aFinger.fingerId};
    auto it = _fingers.find(key);
    if (aType == SDL_FINGERDOWN) {
        if (it == _fingers.end()) {
            it = _fingers.emplace(key, FreeTouchId()).first;
            aEvents.push_back(InputEvent::Press(it->second, at));
        } else {
            // A second down for a tracked finger keeps its touch id and counts as movement,
            // matching how InputState::Press treats a repeated press.
            aEvents.push_back(InputEvent::Move(it->second, at));
        }
    } else if (it != _fingers.end()) {
        // Only tracked fingers get here. After a focus loss clears _fingers, a finger still on the
        // screen is ignored until its next down.
        if (aType == SDL_FINGERMOTION) {
            aEvents.push_back(InputEvent::Move(it->second, at));
        } else {
            aEvents.push_back(InputEvent::Release(it->second, at));
            // Comes after the release has read the id; from here the id is free for the next
            // finger.
            _fingers.erase(it);
        }
    }
}

} // namespace Engine
