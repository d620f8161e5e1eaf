#pragma once
// Switches the game's virtual cameras by name: the named one gets priority 10, every other 0, and
// the camera brain blends the main camera onto it. The cameras are the objects tagged "VCam" when
// the manager is created; cameras that appear later (in a level) are not switched.
#include <string_view>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/ObjectRef.h"
#include "game/shell/Singleton.h"

class CameraManager : public Velqor::Singleton<CameraManager> {
public:
    static constexpr int kLivePriority = 10;

    // The camera last made live (null before the first match, or once it is destroyed).
    Engine::ObjectRef<Engine::VirtualCamera> liveCam;

    void OnCreate() override;

    // Makes the camera of that name live; an empty name changes nothing, an unknown one leaves
    // every camera at 0 and liveCam as it was.
    void SetLive(std::string_view aTargetCam);
    // Points the live camera's follow and look-at targets at aTarget.
    void SetFinishTargetCam(Engine::Transform* aTarget);

    const std::vector<Engine::ObjectRef<Engine::GameObject>>& Cameras() const { return _cameras; }

private:
    std::vector<Engine::ObjectRef<Engine::GameObject>> _cameras;
};
