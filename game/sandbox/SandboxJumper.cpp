/*
 * Resolves a key name and a Rigidbody once at start, then turns a press of that key into one
 * upward velocity change whenever the grounded flag, raised by a contact with a "Ground" object,
 * is set.
 */
#include "game/sandbox/SandboxJumper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void SandboxJumper::Fields(Engine::FieldList<SandboxJumper>& aFields) {
    aFields.Add("key", &SandboxJumper::key).Add("jumpSpeed", &SandboxJumper::jumpSpeed);
}

void SandboxJumper::OnStart() {
    _key = Engine::KeyFromName(key);
    if (!_key) Engine::Log::Error("SandboxJumper: key: no key named \"" + key + "\"", this);
    _body = GetGameObject().GetComponent<Engine::Rigidbody>();
    if (!_body) Engine::Log::Error("SandboxJumper needs a Rigidbody on its object", this);
}

void SandboxJumper::OnUpdate() {
    if (!_key || !_body || !_grounded || !Engine::Input::GetKeyDown(*_key)) return;
    // Lowered with the jump, so a second press in the air does nothing until another Ground
    // contact enters.
    _grounded = false;
    _body->AddForce(Engine::Vector3::Up() * jumpSpeed, Engine::ForceMode::VelocityChange);
}

void SandboxJumper::OnContactEnter(const Engine::Contact& aContact) {
    if (aContact.CompareTag("Ground")) _grounded = true;
}

} // namespace Velqor
