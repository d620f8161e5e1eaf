/*
 * Forwards the steering stick's calls to a TouchStickView that it creates when added to the engine
 * and destroys when removed. It keeps no stick state of its own: each getter reads the view at the
 * moment of the call. When the view is gone, commands do nothing and getters return zero or false,
 * so callers need no null check. Setters return the controller either way, so chains keep working.
 */
#include "game/ui/TouchStick/TouchStickController.h"

#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

void TouchStickController::Bind(Zelkit::Inject::Members<TouchStickController>& aMembers) {
    aMembers.Field(&TouchStickController::UiRoot);
}

void TouchStickController::AddedToEngine() {
    // Injection fills UiRoot, which the next line passes on as the view's parent, so it has to
    // come first.
    InjectOrReport(*this, "TouchStickController");
    _view = CreateScreenView<TouchStickView>(kViewPath, UiRoot.Get(), {.stretch = false, .hide = false});
}

void TouchStickController::RemovedFromEngine() {
    if (TouchStickView* view = _view.Get()) {
        // The one-shot callbacks hold their owners' handlers.
        view->OnTouch(nullptr);
        view->OnRelease(nullptr);
    }
    // Comes after the callbacks are cleared, because they can only be reached while the view still
    // resolves.
    DestroyScreenView(_view);
    UiRoot.Reset();
}

void TouchStickController::Show() {
    if (TouchStickView* view = _view.Get()) view->Show();
}

void TouchStickController::Hide() {
    if (TouchStickView* view = _view.Get()) view->Hide();
}

TouchStickController& TouchStickController::SetEnable(bool aEnable) {
    if (TouchStickView* view = _view.Get()) view->SetEnable(aEnable);
    return *this;
}

TouchStickController& TouchStickController::SetVisible(bool aVisible) {
    if (TouchStickView* view = _view.Get()) view->SetVisible(aVisible);
    return *this;
}

TouchStickController& TouchStickController::Reset() {
    if (TouchStickView* view = _view.Get()) view->Reset();
    return *this;
}

TouchStickController& TouchStickController::OnTouch(TouchStickView::TouchStickViewDelegate aCallback) {
    // The callback is stored in the view alone. Without a view it is dropped, not kept for a later
    // one.
    if (TouchStickView* view = _view.Get()) view->OnTouch(std::move(aCallback));
    return *this;
}

TouchStickController& TouchStickController::OnRelease(TouchStickView::TouchStickViewDelegate aCallback) {
    if (TouchStickView* view = _view.Get()) view->OnRelease(std::move(aCallback));
    return *this;
}

float TouchStickController::StickOffset() const {
    TouchStickView* view = _view.Get();
    return view ? view->StickOffset() : 0.0f;
}

void TouchStickController::SetStickOffset(float aOffset) {
    if (TouchStickView* view = _view.Get()) view->SetStickOffset(aOffset);
}

Engine::Vector2 TouchStickController::Direction() const {
    TouchStickView* view = _view.Get();
    return view ? view->Direction() : Engine::Vector2{};
}

float TouchStickController::Angle() const {
    TouchStickView* view = _view.Get();
    return view ? view->Angle() : 0.0f;
}

float TouchStickController::Force() const {
    TouchStickView* view = _view.Get();
    // After a lift this falls gradually as the knob eases back, while Direction is already (0, 0).
    return view ? view->Distance() : 0.0f;
}

bool TouchStickController::IsTouched() const {
    TouchStickView* view = _view.Get();
    return view && view->IsTouched();
}

} // namespace Velqor
