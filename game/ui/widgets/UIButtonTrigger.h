#pragma once
// The game's button: turns the toolkit's pointer notifications for its widget into five events,
// shrinks the widget a little while it is pressed and springs it back on release, and exposes the
// widget's alpha, a uniform scale and an active flag for fades and views.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IUiPointerHandler.h"
#include "engine/ui/UIWidget.h"
#include "framework/core/Event.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class UIButtonTrigger : public Engine::Behaviour, public Engine::IUiPointerHandler {
public:
    using TriggerDelegate = std::function<void()>;

    Zelkit::Event<> EventOver;
    Zelkit::Event<> EventOut;
    Zelkit::Event<> EventDown;
    Zelkit::Event<> EventUp;
    Zelkit::Event<> EventClick;

    // Whether press and release play the scale animation.
    bool isAnimate = true;

    static void Fields(Engine::FieldList<UIButtonTrigger>& aFields);

    // Caches the transform and the widget of the object, once.
    virtual void Initialize();

    float Alpha();
    void SetAlpha(float aAlpha);
    // The x of the local scale; set writes all three.
    float Scale();
    void SetScale(float aScale);
    // The last value set (true before any), whatever else has hidden the object since.
    bool Active() const { return _isActive; }
    void SetActive(bool aActive);

    // Takes the colour feedback away from the toolkit's button on the same object.
    void OnCreate() override;
    void OnHover(bool aIsOver) override;
    void OnPress(bool aIsDown) override;
    void OnClick() override;

protected:
    Engine::Transform* _t = nullptr;
    Engine::ObjectRef<Engine::UIWidget> _widget;
    bool _isInitialized = false;

private:
    // The widget, or null after reporting (once) that the object has none.
    Engine::UIWidget* Widget();

    Engine::TweenHandle _tween;
    bool _isActive = true;
    bool _reportedNoWidget = false;
};

} // namespace Velqor
