#include "game/sandbox/SandboxRagdollSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void SandboxRagdollSwitch::Fields(Engine::FieldList<SandboxRagdollSwitch>& aFields) {
    aFields.Add("key", &SandboxRagdollSwitch::key)
        .Add("collapseAfter", &SandboxRagdollSwitch::collapseAfter)
        .Add("shove", &SandboxRagdollSwitch::shove);
}

void SandboxRagdollSwitch::OnStart() {
    _key = Engine::KeyFromName(key);
    if (!_key) Engine::Log::Error("SandboxRagdollSwitch: key: no key named \"" + key + "\"", this);
}

void SandboxRagdollSwitch::OnUpdate() {
    if (_collapsed) return;
    _standing += Engine::Time::Current().DeltaTime();
    bool timeUp = collapseAfter > 0.0f && _standing >= collapseAfter;
    if (timeUp || (_key && Engine::Input::GetKeyDown(*_key))) Collapse();
}

void SandboxRagdollSwitch::Collapse() {
    _collapsed = true;
    int dead = GetWorld().Settings().NameToLayer("Dead");
    if (dead < 0) Engine::Log::Warning("SandboxRagdollSwitch: the project has no \"Dead\" layer", this);
    std::vector<Engine::Rigidbody*> bodies = GetGameObject().GetComponentsInChildren<Engine::Rigidbody>();
    for (Engine::Rigidbody* body : bodies) {
        body->SetIsKinematic(false);
        if (auto* collider = body->GetGameObject().GetComponent<Engine::Collider>()) collider->SetIsTrigger(false);
        if (dead >= 0) body->GetGameObject().SetLayer(dead);
    }
    if (!bodies.empty()) bodies.front()->AddForce(shove, Engine::ForceMode::Impulse);
    Engine::Log::Info("Ragdoll collapses", this);
}

} // namespace Velqor
