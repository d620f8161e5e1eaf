/*
 * Collects the tagged camera objects once, then selects among them by object name through
 * priorities. OnCreate has to fill the list before SetLive can match a name, and SetLive has to
 * match before SetFinishTargetCam has a camera to aim. References are resolved at each use, and
 * those that give null are passed over.
 */
#include "game/cameras/CameraManager.h"

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"

void CameraManager::OnCreate() {
    // Emptying the list first keeps a repeated call from listing cameras twice.
    _cameras.clear();
    for (Engine::GameObject* camera : Engine::GameObject::FindGameObjectsWithTag("VCam")) {
        if (!camera->GetComponent<Engine::VirtualCamera>()) {
            Zelkit::Core::Z::Warning("Camera object `" + camera->Name() + "` is tagged VCam but has no VirtualCamera.",
                                     "CameraManager", this);
            continue;
        }
        _cameras.emplace_back(camera);
    }
    SetLive("fpsCam");
}

void CameraManager::SetLive(std::string_view aTargetCam) {
    if (aTargetCam.empty()) return;
    for (const Engine::ObjectRef<Engine::GameObject>& cameraObject : _cameras) {
        Engine::GameObject* object = cameraObject.Get();
        Engine::VirtualCamera* camera = object ? object->GetComponent<Engine::VirtualCamera>() : nullptr;
        if (!camera) continue;
        // The loop runs on after a match because the other cameras must still drop to 0; if two
        // share the name, both get the live priority and liveCam ends on the later one.
        if (object->Name() == aTargetCam) {
            liveCam = camera;
            camera->SetPriority(kLivePriority);
        } else {
            camera->SetPriority(0);
        }
    }
}

void CameraManager::SetFinishTargetCam(Engine::Transform* aTarget) {
    Engine::VirtualCamera* camera = liveCam.Get();
    if (!camera) {
        Zelkit::Core::Z::Assert(true, "No live camera to aim at the finish target.", "CameraManager", this);
        return;
    }
    camera->follow = aTarget;
    camera->lookAt = aTarget;
}
