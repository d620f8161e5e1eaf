/*
 * Places and toggles the bars of HealthBarView from world positions. Callers keep the index
 * returned by RequestBar and pass it to UpdateBarWorld, which projects the point through the main
 * camera into UI coordinates, hands position and value to the view and then switches the bar on or
 * off. Once the view is gone RequestBar returns -1 and the updates do nothing.
 */
#include "game/ui/HealthBar/HealthBarController.h"

#include "engine/input/Input.h"
#include "game/ui/widgets/UiCoordinates.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

void HealthBarController::Bind(Zelkit::Inject::Members<HealthBarController>& aMembers) {
    aMembers.Field(&HealthBarController::Game);
}

void HealthBarController::AddedToEngine() {
    _worldCamera = Engine::Camera::Main();
    // Game must be injected before the view is created, since it supplies the root.
    InjectOrReport(*this, "HealthBarController");
    _view = CreateScreenView<HealthBarView>(kViewPath, Game ? Game->UiRoot() : nullptr);
}

void HealthBarController::RemovedFromEngine() {
    DestroyScreenView(_view);
    _worldCamera.Reset();
    Game.Reset();
}

void HealthBarController::Show() {
    if (HealthBarView* view = _view.Get()) view->Show();
}

void HealthBarController::Hide() {
    if (HealthBarView* view = _view.Get()) view->Hide();
}

int HealthBarController::RequestBar(HealthBarKind aKind, const std::string& aName) {
    HealthBarView* view = _view.Get();
    return view ? view->RequestBar(aKind, aName) : -1;
}

void HealthBarController::ReleaseBar(int aIndex) {
    // Riders may outlive the view at shutdown or when a level unloads.
    if (HealthBarView* view = _view.Get()) view->ReleaseBar(aIndex);
}

Engine::Camera* HealthBarController::WorldCamera() {
    // An empty cached reference triggers a new lookup, so a main camera that appears later is
    // picked up on the next call.
    if (!_worldCamera) _worldCamera = Engine::Camera::Main();
    return _worldCamera.Get();
}

Engine::Vector3 HealthBarController::ConvertToUICoordinates(Engine::Vector3 aWorldPosition) {
    Engine::Camera* camera = WorldCamera();
    Engine::UIRoot* root = Game ? Game->UiRoot() : nullptr;
    // With no camera or no UI root there is nothing to project with, and callers get a default
    // vector.
    if (!camera || !root) return {};
    return WorldToUiPosition(*camera, aWorldPosition, root->ActiveHeight(), Engine::Input::ScreenSize());
}

void HealthBarController::UpdateBarWorld(int aBarIndex, float aValue, Engine::Vector3 aWorldPosition) {
    HealthBarView* view = _view.Get();
    Engine::Camera* camera = WorldCamera();
    if (!view || !camera || !view->IsValid(aBarIndex)) return;
    // Value and position are written even for a hidden bar, so it is already in place when it is
    // shown below.
    view->UpdateBar(aBarIndex, aValue, ConvertToUICoordinates(aWorldPosition));
    // Ahead means in front along the camera's view (a positive viewport depth), whichever way
    // the camera looks; points behind it would otherwise show mirrored.
    const Engine::Vector3 cameraPosition = camera->GetTransform().Position();
    // The comparison is strict: with showDistance at 20, a point 19.9 units away is near and one
    // at exactly 20 is not.
    const bool near = Engine::Vector3::Distance(cameraPosition, aWorldPosition) < showDistance;
    const bool ahead = camera->WorldToViewportPoint(aWorldPosition).z > 0.0f;
    const bool active = view->ItemIsActive(aBarIndex);
    if (near && ahead) {
        if (!active) view->Show(aBarIndex);
    } else if (active) {
        view->Hide(aBarIndex);
    }
}

// Takes a position already in UI coordinates and leaves visibility alone, unlike UpdateBarWorld.
void HealthBarController::UpdateBar(int aBarIndex, float aValue, Engine::Vector3 aPosition) {
    if (HealthBarView* view = _view.Get()) view->UpdateBar(aBarIndex, aValue, aPosition);
}

void HealthBarController::SetPositionWorld(int aBarIndex, Engine::Vector3 aWorldPosition) {
    SetPosition(aBarIndex, ConvertToUICoordinates(aWorldPosition));
}

void HealthBarController::SetPosition(int aBarIndex, Engine::Vector3 aPosition) {
    if (HealthBarView* view = _view.Get()) view->SetPosition(aBarIndex, aPosition);
}

} // namespace Velqor
