#pragma once
// Sandbox only: a key that makes the next of its virtual cameras live (priority 10, the others 0).
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"

namespace Velqor {

class SandboxCameraSwitch : public Engine::Behaviour {
public:
    std::vector<Engine::ObjectRef<Engine::VirtualCamera>> cameras;
    std::string key = "C";  // as the input names keys

    static void Fields(Engine::FieldList<SandboxCameraSwitch>& aFields);

    void OnStart() override;
    void OnUpdate() override;

private:
    void MakeLive(std::size_t aIndex);

    std::optional<Engine::Key> _key;
    std::size_t _live = 0;
};

} // namespace Velqor
