#pragma once
// Sandbox only: logs every collider that enters or leaves the trigger volume on its object.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Velqor {

class SandboxTriggerLog : public Engine::Behaviour {
public:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& aOther) override;
    void OnTriggerExit(Engine::Collider& aOther) override;

private:
    void Report(const Engine::Collider& aOther, std::string_view aWhat);

    std::string _line;  // reused, so a steady stream of events allocates nothing
};

} // namespace Velqor
