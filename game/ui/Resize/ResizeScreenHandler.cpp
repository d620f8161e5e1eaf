/*
 * Watches the screen's pixel size and announces each change in UI units. OnLateUpdate passes the
 * current size to CheckScreen, which converts it through the UI root's active height, stores the
 * result with its scale and fires EventResized.
 */
#include "game/ui/Resize/ResizeScreenHandler.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/logging/Z.h"

namespace Velqor {

void ResizeScreenHandler::OnCreate() {
    _uiRoot = Engine::FindObjectOfType<Engine::UIRoot>();
    if (!_uiRoot) {
        Zelkit::Core::Z::Assert(true, "Can't find the UI root on the scene.", "ResizeScreenHandler", this);
        _toldNoRoot = true;
    }
    _t = &GetTransform();
    // No valid size equals -1, so the first one always counts as a change.
    _prevWidth = _prevHeight = -1;
    _width = static_cast<float>(defaultScreenWidth);
    _height = static_cast<float>(defaultScreenHeight);
}

void ResizeScreenHandler::OnLateUpdate() {
    const Engine::IntSize screen = Engine::Input::ScreenSize();
    CheckScreen(screen.width, screen.height);
}

void ResizeScreenHandler::CheckScreen(int aPixelWidth, int aPixelHeight) {
    if (aPixelWidth == _prevWidth && aPixelHeight == _prevHeight) return;
    // Also keeps the division by the pixel height below from meeting zero.
    if (aPixelWidth <= 0 || aPixelHeight <= 0) return;
    if (!_uiRoot) _uiRoot = Engine::FindObjectOfType<Engine::UIRoot>();
    if (!_uiRoot) {
        if (!_toldNoRoot) Zelkit::Core::Z::Assert(true, "Can't find the UI root on the scene.", "ResizeScreenHandler", this);
        _toldNoRoot = true;
        return;
    }
    const float h = static_cast<float>(_uiRoot->ActiveHeight());
    const float hp = static_cast<float>(aPixelHeight);
    const float wp = static_cast<float>(aPixelWidth);
    // An active height of 960 on a 1080 by 1920 screen gives 0.5 units per pixel, so the width is
    // 540; against a default width of 720 the scale is 0.75.
    _width = std::ceil(h / hp * wp);
    _height = std::ceil(h / hp * hp);
    if (defaultScreenWidth > 0) {
        _scale = _width / static_cast<float>(defaultScreenWidth);
    } else {
        if (!_toldBadDefault)
            Zelkit::Core::Z::Assert(true, "defaultScreenWidth must be positive; the scale is taken as 0.",
                                    "ResizeScreenHandler", this);
        _toldBadDefault = true;
        _scale = 0.0f;
    }
    EventResized.Invoke(Engine::Vector2{_width, _height}, _scale);
    // Remembered only after a full pass, so a size met without a UI root is tried again next
    // frame.
    _prevWidth = aPixelWidth;
    _prevHeight = aPixelHeight;
}

} // namespace Velqor
