/*
 * OnStart resolves the key name and makes the first camera live; each press then moves on by one.
 */
#include "game/sandbox/SandboxCameraSwitch.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void SandboxCameraSwitch::Fields(Engine::FieldList<SandboxCameraSwitch>& aFields) {
    aFields.Add("cameras", &SandboxCameraSwitch::cameras).Add("key", &SandboxCameraSwitch::key);
}

void SandboxCameraSwitch::OnStart() {
    // An unknown name leaves _key empty, so OnUpdate ignores input and the first camera stays
    // live.
    _key = Engine::KeyFromName(key);
    if (!_key) Engine::Log::Error("SandboxCameraSwitch: key: no key named \"" + key + "\"", this);
    if (!cameras.empty()) MakeLive(0);
}

void SandboxCameraSwitch::OnUpdate() {
    // Wraps round: with three cameras, index 2 is followed by 0.
    if (_key && !cameras.empty() && Engine::Input::GetKeyDown(*_key)) MakeLive((_live + 1) % cameras.size());
}

// aIndex must be below cameras.size(); both callers rule out an empty list first.
void SandboxCameraSwitch::MakeLive(std::size_t aIndex) {
    _live = aIndex;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (Engine::VirtualCamera* camera = cameras[i].Get()) camera->SetPriority(i == aIndex ? 10 : 0);
    if (Engine::VirtualCamera* live = cameras[aIndex].Get())
        Engine::Log::Info("Sandbox camera: " + live->GetGameObject().Name());
}

} // namespace Velqor
