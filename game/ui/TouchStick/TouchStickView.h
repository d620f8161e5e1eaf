#pragma once
// The floating steering stick: a press anywhere on its (whole-screen) touch area puts the base
// under the finger, dragging moves the knob up to `radius` from it and sets the direction, a lift
// glides the stick back to its rest place. One touch at a time; a cancelled touch (focus loss)
// ends the touch without counting as a lift.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IUiPointerHandler.h"
#include "engine/ui/UISprite.h"
#include "framework/core/Event.h"
#include "framework/inject/Members.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class TouchStickView : public UIElement, public Engine::IUiPointerHandler {
public:
    using TouchStickViewDelegate = std::function<void()>;

    Zelkit::Event<> EventTouch;
    Zelkit::Event<> EventRelease;

    Engine::ObjectRef<Engine::Transform> container;
    Engine::ObjectRef<Engine::UISprite> sprStick;
    Engine::ObjectRef<Engine::UISprite> sprBackground;
    float maxAlpha = 0.4f;
    float radius = 0.0f;

    Engine::ObjectRef<Velqor::ResizeScreenHandler> ResizeScreenHandler;

    static void Fields(Engine::FieldList<TouchStickView>& aFields);
    static void Bind(Zelkit::Inject::Members<TouchStickView>& aMembers);

    void Show();
    void Hide();
    void SetEnable(bool aEnable);
    bool IsEnabled() const { return _isEnabled; }
    void SetVisible(bool aVisible);
    void Reset();
    // One-shot callbacks for the next accepted press or lift (each replaces the previous one).
    void OnTouch(TouchStickViewDelegate aCallback) { _touchCallback = std::move(aCallback); }
    void OnRelease(TouchStickViewDelegate aCallback) { _releaseCallback = std::move(aCallback); }

    float StickOffset() const { return _stickOffset; }
    void SetStickOffset(float aOffset);
    Engine::Vector2 Direction() const { return _axis; }
    float Angle() const;
    // The knob's distance from the base over `radius` (0 to 1).
    float Distance() const;
    bool IsTouched() const { return _isTouched; }
    bool IsVisible() const { return _isVisible; }

    // Runs once, on the first frame: the stick's own set-up.
    void InitializeStick();
    void ResetJoystickPosition();

    void OnPress(bool aIsDown) override;
    void OnDrag(Engine::Vector2 aDelta) override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Press();
    void Release();
    void Over();
    void Out();
    // The screen in pixels and in UI units, false while either has no size.
    bool Screen(Engine::Vector2& aPixels, Engine::Vector2& aUnits) const;
    bool RadiusIsValid();
    void ResizedHandler(Engine::Vector2 aScreenSize, float aScale);

    TouchStickViewDelegate _touchCallback;
    TouchStickViewDelegate _releaseCallback;
    Engine::Transform* _stickTransform = nullptr;
    Engine::Vector3 _stickPos;
    float _dist = 0.0f;
    Engine::Vector2 _axis;
    bool _isTouched = false;
    bool _isVisible = false;
    bool _isEnabled = true;
    Engine::Vector2 _deltaPos;
    int _currentTouchID = 0;
    bool _isInit = false;
    float _stickOffset = 0.2f;
    Engine::TweenHandle _tweenTotalAlpha;
    Engine::TweenHandle _tweenStick;
    Engine::TweenHandle _tweenBackground;
    Engine::TweenHandle _tweenPosition;
    TemplateFault _badRadius;
};

} // namespace Velqor
