#pragma once
// Sandbox only: the body on its object jumps when the key goes down, once it stands on something
// tagged "Ground".
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"

namespace Engine {
template <class T>
class FieldList;
class Rigidbody;
} // namespace Engine

namespace Velqor {

class SandboxJumper : public Engine::Behaviour {
public:
    std::string key = "Space";  // as the input names keys
    float jumpSpeed = 6.0f;     // upward speed the jump starts with

    static void Fields(Engine::FieldList<SandboxJumper>& aFields);

    void OnStart() override;
    void OnUpdate() override;
    void OnContactEnter(const Engine::Contact& aContact) override;

private:
    std::optional<Engine::Key> _key;
    Engine::ObjectRef<Engine::Rigidbody> _body;
    bool _grounded = false;
};

} // namespace Velqor
