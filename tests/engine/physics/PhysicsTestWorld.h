/*
 * Provides the fixture that the physics tests derive from, a world with a physics module stepped
 * at a fixed 1/60 s, and a behaviour that records contact and trigger callbacks. Tests build
 * objects through the helpers, add further components as they need them and then call Step to
 * advance the world. GoogleTest makes a new fixture for each test, so no objects carry over, and
 * the constructor makes the new world the current one.
 */
#pragma once
// A world with physics and helpers to build bodies, ground and volumes, for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTesting {

using namespace Engine;

// Writes every contact and trigger callback it hears as "Kind:OtherObject", and keeps the contacts.
class Recorder : public Behaviour {
public:
    std::vector<std::string> heard;
    // Copies, so a test can still read the tag and impulse after the callback has returned.
    std::vector<Contact> contacts;
    int enters = 0;
    int stays = 0;
    int exits = 0;

    // Only the start of a contact is recorded, so the number of contacts counts landings and not
    // the steps spent touching.
    void OnContactEnter(const Contact& aContact) override {
        heard.push_back("Contact:" + aContact.gameObject->Name());
        contacts.push_back(aContact);
    }
    void OnTriggerEnter(Collider& aOther) override {
        ++enters;
        heard.push_back("Enter:" + aOther.GetGameObject().Name());
    }
    void OnTriggerStay(Collider& aOther) override {
        ++stays;
        heard.push_back("Stay:" + aOther.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& aOther) override {
        ++exits;
        heard.push_back("Exit:" + aOther.GetGameObject().Name());
    }
};

class PhysicsTestWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    PhysicsTestWorld() : physics(world.AddModule<PhysicsWorld>(world)) { world.MakeCurrent(); }

    // aPosition is in world space even when a parent is given, because it is set after parenting.
    // A child made at y = 4 under an unscaled parent at y = 5 gets a local y of -1.
    GameObject& Make(std::string aName, Vector3 aPosition, Transform* aParent = nullptr) {
        GameObject& object = world.CreateGameObject(std::move(aName), aParent);
        object.GetTransform().SetPosition(aPosition);
        return object;
    }

    // A static box whose top face lies at y = aTop.
    GameObject& Ground(float aTop = 0.0f, std::string aTag = "Ground") {
        // The box is 1 high, so its centre goes half a unit below the top face: aTop = 0 puts it
        // at -0.5.
        GameObject& ground = Make("Ground", {0.0f, aTop - 0.5f, 0.0f});
        ground.SetTag(std::move(aTag));
        ground.AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        return ground;
    }

    // Adds no collider; a body that should touch anything needs one from the caller.
    Rigidbody& Body(GameObject& aObject, float aMass = 1.0f) {
        auto* body = aObject.AddComponent<Rigidbody>();
        body->SetMass(aMass);
        return *body;
    }

    GameObject& FallingBox(std::string aName, Vector3 aPosition, float aSize = 1.0f) {
        GameObject& box = Make(std::move(aName), aPosition);
        Body(box);
        box.AddComponent<BoxCollider>()->SetSize({aSize, aSize, aSize});
        return box;
    }

    void Step(int aSteps = 1) {
        for (int i = 0; i < aSteps; ++i) world.Frame(kStep);
    }

    World world;  // before physics: the module is made from it
    PhysicsWorld& physics;
};

} // namespace PhysicsTesting
