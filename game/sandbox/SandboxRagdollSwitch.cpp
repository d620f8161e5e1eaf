/*
 * Counts the time its object has stood and collapses the ragdoll once, on a key press or when the
 * time is up, whichever comes first.
 */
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
    // The collapse gathers the bodies again (some may be gone by then); this gives its buffer room.
    GetGameObject().GetComponentsInChildren(_bodies);
    // Empties the list but keeps its capacity, so no raw body pointer is held between the start
    // and the collapse.
    _bodies.clear();
}

void SandboxRagdollSwitch::OnUpdate() {
    if (_collapsed) return;
    _standing += Engine::Time::Current().DeltaTime();
    // Zero or less turns the timer off. With collapseAfter at 3, the first frame that brings
    // _standing to 3 or more collapses without a key.
    bool timeUp = collapseAfter > 0.0f && _standing >= collapseAfter;
    if (timeUp || (_key && Engine::Input::GetKeyDown(*_key))) Collapse();
}

void SandboxRagdollSwitch::Collapse() {
    _collapsed = true;
    int dead = GetWorld().Settings().NameToLayer("Dead");
    if (dead < 0) Engine::Log::Warning("SandboxRagdollSwitch: the project has no \"Dead\" layer", this);
    GetGameObject().GetComponentsInChildren(_bodies);
    for (Engine::Rigidbody* body : _bodies) {
        body->SetIsKinematic(false);
        if (auto* collider = body->GetGameObject().GetComponent<Engine::Collider>()) collider->SetIsTrigger(false);
        if (dead >= 0) body->GetGameObject().SetLayer(dead);
    }
    // Comes after the loop because a kinematic body does not answer to an impulse. The first body
    // is the first one gathered.
    if (!_bodies.empty()) _bodies.front()->AddForce(shove, Engine::ForceMode::Impulse);
    _bodies.clear();
    Engine::Log::Info("Ragdoll collapses", this);
}

} // namespace Velqor
