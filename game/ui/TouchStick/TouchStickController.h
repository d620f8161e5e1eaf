#pragma once
// The steering stick's controller: the race reads its direction and force, the flows switch it on
// and off, and the lobby takes its next lift as the start signal.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIRoot.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/ui/screens/IController.h"
#include "game/ui/TouchStick/TouchStickView.h"

namespace Velqor {

class TouchStickController : public Zelkit::Core::ISystem, public IController {
public:
    static constexpr const char* kViewPath = "UI/TouchStickView/TouchStickView";

    Engine::ObjectRef<Engine::UIRoot> UiRoot;

    static void Bind(Zelkit::Inject::Members<TouchStickController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    // While disabled, touches are ignored; disabling also resets the stick.
    TouchStickController& SetEnable(bool aEnable);
    TouchStickController& SetVisible(bool aVisible);
    TouchStickController& Reset();
    TouchStickController& OnTouch(TouchStickView::TouchStickViewDelegate aCallback);
    TouchStickController& OnRelease(TouchStickView::TouchStickViewDelegate aCallback);

    float StickOffset() const;
    void SetStickOffset(float aOffset);
    // (0, 0) without a view.
    Engine::Vector2 Direction() const;
    float Angle() const;
    float Force() const;
    bool IsTouched() const;

    TouchStickView* View() const { return _view.Get(); }

private:
    Engine::ObjectRef<TouchStickView> _view;
};

} // namespace Velqor
