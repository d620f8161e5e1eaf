#pragma once
// Name tags over the riders: owners request a bar, move it to a world point every frame (it shows
// only while the point is near the camera and ahead of it) and release it; the whole layer is
// shown at the race start and hidden at its end.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/shell/Game.h"
#include "game/ui/HealthBar/HealthBarKind.h"
#include "game/ui/HealthBar/HealthBarView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class HealthBarController : public Zelkit::Core::ISystem, public IController {
public:
    static constexpr const char* kViewPath = "UI/HealthBarView/HealthBarView";

    float showDistance = 20.0f;
    Engine::ObjectRef<Velqor::Game> Game;

    static void Bind(Zelkit::Inject::Members<HealthBarController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    // -1 when there is no view or no bar can be made.
    int RequestBar(HealthBarKind aKind, const std::string& aName);
    void ReleaseBar(int aIndex);
    void UpdateBarWorld(int aBarIndex, float aValue, Engine::Vector3 aWorldPosition);
    void UpdateBar(int aBarIndex, float aValue, Engine::Vector3 aPosition);
    void SetPositionWorld(int aBarIndex, Engine::Vector3 aWorldPosition);
    void SetPosition(int aBarIndex, Engine::Vector3 aPosition);
    Engine::Vector3 ConvertToUICoordinates(Engine::Vector3 aWorldPosition);

    HealthBarView* View() const { return _view.Get(); }

private:
    Engine::Camera* WorldCamera();

    Engine::ObjectRef<HealthBarView> _view;
    Engine::ObjectRef<Engine::Camera> _worldCamera;
};

} // namespace Velqor
