#pragma once
// Marks the root body of a rider's ragdoll: the body the crash impulse goes to and the game-over
// camera follows.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Engine {
class Rigidbody;
}

class RagdollBaseHelper : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::Rigidbody> rigidbodyBase;  // the Rigidbody on this object, taken at creation

    void OnCreate() override;
};
