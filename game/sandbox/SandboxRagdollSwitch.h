#pragma once
// Sandbox only: holds the kinematic ragdoll below its object standing until the key goes down (or
// `collapseAfter` seconds pass, when above 0), then lets every body go: free, solid, on the
// "Dead" layer, with a shove to the first body.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Key.h"
#include "engine/math/Vector3.h"

namespace Engine {
template <class T>
class FieldList;
class Rigidbody;
} // namespace Engine

namespace Velqor {

class SandboxRagdollSwitch : public Engine::Behaviour {
public:
    std::string key = "R";  // as the input names keys
    float collapseAfter = 0.0f;
    Engine::Vector3 shove{0.0f, 2.0f, 4.0f};  // impulse on the first body

    static void Fields(Engine::FieldList<SandboxRagdollSwitch>& aFields);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Collapse();

    std::optional<Engine::Key> _key;
    float _standing = 0.0f;
    bool _collapsed = false;
    std::vector<Engine::Rigidbody*> _bodies;  // the collapse's gathering, kept for its storage (empty between)
};

} // namespace Velqor
