/*
 * Builds a ring of dots once and then animates their alpha each frame, so that a bright dot
 * appears to circle with a fading trail. Each item's time holds its brightness: OnUpdate draws it,
 * lowers it, and at every step refills that of the next dot. Show and Hide work on the whole
 * preloader, switching its object on or off and, if asked, fading its alpha.
 */
#include "game/ui/Transition/PreloaderView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "framework/logging/Z.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

namespace {
constexpr float kRestingAlpha = 0.1f;
}

PreloaderView& PreloaderView::Show(bool aAnimate) {
    GetGameObject().SetActive(true);
    if (!aAnimate) {
        SetAlpha(1.0f);
        return *this;
    }
    // A fade-out still in progress would deactivate the object when it completed.
    _tweenAlpha.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, 0.25f).SetEase(Engine::Ease::OutSine);
    return *this;
}

PreloaderView& PreloaderView::Hide(bool aAnimate) {
    if (!aAnimate) {
        GetGameObject().SetActive(false);
        return *this;
    }
    _tweenAlpha.Kill();
    Engine::UIWidget* widget = Widget();
    if (!widget) {
        GetGameObject().SetActive(false);
        return *this;
    }
    // The completion callback checks this reference, since the object may be destroyed before the
    // fade ends.
    Engine::ObjectRef<Engine::GameObject> self(&GetGameObject());
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 0.25f).SetEase(Engine::Ease::InSine).OnComplete([self] {
        if (self) self->SetActive(false);
    });
    return *this;
}

void PreloaderView::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    _nextIndex = 0;
    _interval = fadeTime * 0.5f;
    _items.clear();
    if (count <= 0) {
        // Z::Assert reports when its condition is true, the opposite of the standard assert, so
        // passing true always reports.
        Zelkit::Core::Z::Assert(true, "Preloader `" + GetGameObject().Name() + "` has no dots: count must be positive.",
                                "PreloaderView", this);
        return;
    }
    if (!dotPrefab) {
        Zelkit::Core::Z::Assert(true, "Preloader `" + GetGameObject().Name() + "` has no dot template.", "PreloaderView",
                                this);
        return;
    }
    const bool fades = fadeTime > 0.0f;
    if (!fades)
        Zelkit::Core::Z::Assert(true, "Preloader `" + GetGameObject().Name() + "`: fadeTime must be positive; the dots rest.",
                                "PreloaderView", this);
    _items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Dots are spread evenly from the positive x axis. With 8 dots and radius 100, dot 2 is at
        // 90 degrees, at (0, 100), and is turned by the same angle.
        const float angle = static_cast<float>(i) * (360.0f / static_cast<float>(count));
        Engine::GameObject* dot = Engine::Instantiate(*dotPrefab, &GetTransform(), false);
        Engine::UIWidget* sprite = dot ? dot->GetComponent<Engine::UIWidget>() : nullptr;
        if (!sprite) {
            Zelkit::Core::Z::Assert(true, "Preloader dot template `" + dotPrefab.Path() + "` has no widget on its root.",
                                    "PreloaderView", this);
            if (dot) Engine::Destroy(dot);
            // Every copy comes from the same template, so trying the remaining ones would only
            // repeat the report.
            break;
        }
        const float radians = angle * Engine::Mathf::Deg2Rad;
        dot->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
        dot->GetTransform().SetLocalPosition({radius * std::cos(radians), radius * std::sin(radians), 0.0f});
        // Brightness falls with the index, which lays a trail behind dot 0, as the light moves
        // towards lower indices. With fadeTime 0.25 the first dots get 0.25, 0.125 and 0.083.
        sprite->SetAlpha(fades ? fadeTime / static_cast<float>(i + 1) : kRestingAlpha);
        _items.push_back({sprite, fades ? sprite->Alpha() : 0.0f});
    }
    // OnUpdate relies on this flag: it divides by fadeTime and indexes _items, so both a positive
    // time and at least one dot are required.
    _animates = fades && !_items.empty();
}

void PreloaderView::OnUpdate() {
    if (!_animates) return;
    const float delta = Engine::Time::Current().DeltaTime();
    for (LoaderItem& item : _items) {
        // With the default values a dot just lit gets 0.25 / 0.25 + 0.1 = 1.1, half a second later
        // about 0.6, and it settles at 0.1.
        if (Engine::UIWidget* sprite = item.sprite.Get()) sprite->SetAlpha(item.time / fadeTime + kRestingAlpha);
        item.time -= fadeSpeed * delta;
        if (item.time <= 0.0f) item.time = 0.0f;
    }
    _interval -= delta;
    if (_interval < 0.0f) {
        _nextIndex -= 1;
        _interval = fadeTime * 0.5f;
        // Wraps from dot 0 to the last one. Since _nextIndex starts at 0, the first step of an
        // 8-dot ring lights dot 7. At 0.125 s a step, a full turn takes about one second.
        if (_nextIndex < 0) _nextIndex = static_cast<int>(_items.size()) - 1;
        _items[static_cast<std::size_t>(_nextIndex)].time = fadeTime;
    }
}

} // namespace Velqor
