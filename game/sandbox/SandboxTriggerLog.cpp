#include "game/sandbox/SandboxTriggerLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Velqor {

void SandboxTriggerLog::OnTriggerEnter(Engine::Collider& aOther) {
    Engine::Log::Info(GetGameObject().Name() + ": " + aOther.GetGameObject().Name() + " entered", this);
}

void SandboxTriggerLog::OnTriggerExit(Engine::Collider& aOther) {
    Engine::Log::Info(GetGameObject().Name() + ": " + aOther.GetGameObject().Name() + " left", this);
}

} // namespace Velqor
