/*
 * Converts between screen pixels and UI units through one ratio, screen height over active height.
 * The screen size is read from the world on each call, so results follow a resize at once. The
 * active height is a divisor, so it must stay at least 1. While enabled, the root is listed in the
 * world's UIModule, if there is one.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UIModule.h"

namespace Engine {

void UIRoot::Fields(FieldList<UIRoot>& aFields) { aFields.Add("activeHeight", &UIRoot::_activeHeight); }

void UIRoot::SetActiveHeight(int aHeight) { _activeHeight = std::max(aHeight, 1); }

float UIRoot::Width() const {
    const World& world = GetWorld();
    float h = static_cast<float>(_activeHeight);
    // Rounds up to a whole unit: an active height of 1000 on a 1920 by 1080 screen gives 1777.8,
    // so 1778.
    return std::ceil(h / static_cast<float>(world.ScreenHeight()) * static_cast<float>(world.ScreenWidth()));
}

float UIRoot::Height() const {
    float h = static_cast<float>(_activeHeight);
    float hp = static_cast<float>(GetWorld().ScreenHeight());
    // Division and multiplication each round, so the product can land just above h, and ceil then
    // gives h + 1.
    return std::ceil(h / hp * hp);
}

Rect UIRoot::LocalRect() const {
    float w = Width();
    float h = Height();
    return {-w * 0.5f, -h * 0.5f, w, h};
}

float UIRoot::PixelsPerUnit() const {
    return static_cast<float>(GetWorld().ScreenHeight()) / static_cast<float>(_activeHeight);
}

Vector2 UIRoot::ScreenToLocal(Vector2 aPixels) const {
    const World& world = GetWorld();
    Vector2 centre{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    return (aPixels - centre) / PixelsPerUnit();
}

Vector2 UIRoot::LocalToScreen(Vector2 aLocal) const {
    const World& world = GetWorld();
    Vector2 centre{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    return aLocal * PixelsPerUnit() + centre;
}

void UIRoot::OnCreate() {
    // Fields binds the member itself, so a loaded value has not passed through SetActiveHeight's
    // clamp.
    if (_activeHeight >= 1) return;
    Log::Error("UIRoot: activeHeight " + std::to_string(_activeHeight) + " is not positive; using 1", this);
    _activeHeight = 1;
}

void UIRoot::OnEnable() {
    if (auto* module = GetWorld().GetModule<UIModule>()) module->AddRoot(*this);
}

void UIRoot::OnDisable() {
    if (auto* module = GetWorld().GetModule<UIModule>()) module->RemoveRoot(*this);
}

} // namespace Engine
