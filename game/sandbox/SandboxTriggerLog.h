#pragma once
// Sandbox only: logs every collider that enters or leaves the trigger volume on its object.
#include "engine/core/Behaviour.h"

namespace Velqor {

class SandboxTriggerLog : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& aOther) override;
    void OnTriggerExit(Engine::Collider& aOther) override;
};

} // namespace Velqor
