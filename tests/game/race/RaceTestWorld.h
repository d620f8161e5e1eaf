/*
 * Builds and tears down the world that race tests run in. The constructor adds the modules, makes
 * the world current and creates the state manager; a test then makes roads and riders, lines the
 * riders up with SetPath, changes the state and steps frames. Teardown destroys the objects while
 * the modules still exist and checks that no state listener is left. State and listeners reach
 * beyond a single world, so this cleaning up keeps one test from affecting the next.
 */
#pragma once
// A world for the race's tests: physics, scripted input, the real resources (animator
// controllers), a state manager, and builders for roads and riders laid out as the game's are
// (root with follower and controller; movement object with the board's body; a small ragdoll).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Resources.h"
#include "framework/core/ZelEngine.h"
#include "game/race/movement/PlayerMovement.h"
#include "game/race/opponents/EnemyController.h"
#include "game/race/opponents/EnemyMovement.h"
#include "game/race/riders/PlayerController.h"
#include "game/race/riders/RagdollBaseHelper.h"
#include "game/shell/GameTypes.h"
#include "game/states/StateManager.h"

namespace RaceTesting {

using namespace Engine;

// A scratch resources folder holding the game's animator controllers, removed at the end.
class ScratchResources {
public:
    // Copies the animator controllers out of the source tree, so tests can write templates beside
    // them without touching the real assets. MakeRider's "Animators/Rider" is read from this copy.
    ScratchResources() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "race-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
        _path = pattern;
        std::filesystem::copy(std::filesystem::path(VELQOR_SOURCE_DIR) / "assets/resources/Animators", _path / "Animators",
                              std::filesystem::copy_options::recursive);
    }
    ~ScratchResources() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // Creates the missing parent folders first, because an output stream makes only the file
    // itself. A path such as "Riders/Models/Test0.json" therefore works at once.
    void Write(const std::string& aRelative, const std::string& aText) const {
        std::filesystem::create_directories((_path / aRelative).parent_path());
        std::ofstream(_path / aRelative, std::ios::binary) << aText;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
using GameStates = StateManager::GameStates;

// Plain pointers to the parts of one rider. The world owns the objects, so a pointer must not be
// used once its object has been destroyed.
struct Rider {
    GameObject* root = nullptr;
    CharControllerBase* controller = nullptr;
    PathFollower* follower = nullptr;
    GameObject* movementObject = nullptr;
    MoveBase* movement = nullptr;
    Rigidbody* board = nullptr;
    Animator* animator = nullptr;
    std::vector<Rigidbody*> bones;  // pelvis first
};

class RaceTestWorld : public ::testing::Test {
protected:
    // Fixed step of one sixtieth of a second: 60 calls of Frame are one second of game time,
    // whatever the real time.
    static constexpr float kStep = 1.0f / 60.0f;

    // Members are initialised in the order of their declaration, so world has to stand before the
    // three references taken from its modules.
    RaceTestWorld()
        : physics(world.AddModule<PhysicsWorld>(world)),
          input(world.AddModule<InputModule>()),
          script(input.SetSource(std::make_unique<ScriptedInputSource>())) {
        Velqor::RegisterGameTypes();
        Log::SetConsoleEnabled(false);
        // Done here and again in the destructor, so nothing held there passes from one test to the
        // next.
        Zelkit::Core::ZelEngine::Reset();
        world.MakeCurrent();
        resources = &world.AddModule<Resources>(world, scratch.Path());
        world.Settings().SetLayerName(8, "Dead");
        GameObject& game = world.CreateGameObject("StateManager");
        states = game.AddComponent<StateManager>();
    }

    ~RaceTestWorld() override {
        // Roots returns a list of its own, so destroying objects does not disturb the loop over
        // it.
        for (GameObject* object : std::vector<GameObject*>(Roots())) world.DestroyImmediate(*object);
        Zelkit::Core::ZelEngine::Reset();
        // The event is static and outlives the world. A listener still registered now belongs to a
        // destroyed object, and the next state change would call it.
        EXPECT_EQ(StateManager::OnGameStateChange.Count(), 0u) << "every listener left with its object";
        // Cleared even after a failure, so one leaking test does not make the following ones fail
        // too.
        StateManager::OnGameStateChange.Clear();
        Log::SetConsoleEnabled(true);
    }

    std::vector<GameObject*> Roots() {
        std::vector<GameObject*> roots;
        for (const auto& scene : world.Scenes())
            for (GameObject* root : scene->RootObjects()) roots.push_back(root);
        return roots;
    }

    GameObject& Make(std::string aName, Vector3 aLocalPosition = {}, Transform* aParent = nullptr) {
        GameObject& object = world.CreateGameObject(std::move(aName), aParent);
        object.GetTransform().SetLocalPosition(aLocalPosition);
        return object;
    }

    // A road along the anchors, tagged "Ground", aWidth wide, with its collider.
    PathComponent& Road(const std::vector<Vector3>& aAnchors, float aWidth = 16.0f) {
        World::ConstructionScope scope(world);
        GameObject& road = Make("Road");
        road.SetTag("Ground");
        auto* path = road.AddComponent<PathComponent>();
        for (Vector3 anchor : aAnchors) path->anchors.push_back({anchor});
        // Path, mesh creator and collider share one object, and the anchors and width are filled
        // in before the construction scope ends.
        auto* creator = road.AddComponent<RoadMeshCreator>();
        creator->roadWidth = aWidth;
        road.AddComponent<MeshCollider>();
        return *path;
    }
    // Three anchors on the z axis at 0, half and full length: the default gives 0, 200 and 400.
    PathComponent& StraightRoad(float aLength = 400.0f) { return Road({{0, 0, 0}, {0, 0, aLength / 2}, {0, 0, aLength}}); }

    // The container riders go in by default: the first one made is sibling 0, in the middle lane.
    Transform& Riders() {
        // Made on first use, so a test that passes its own parents gets no extra container.
        if (!_riders) _riders = &Make("Riders");
        return _riders->GetTransform();
    }

    // A rider under aParent (Riders() when none): the player's layout, or an opponent's (tag
    // "Enemy", EnemyMovement).
    Rider MakeRider(bool aPlayer, Transform* aParent = nullptr, std::string aName = "") {
        Rider rider;
        Transform& container = aParent ? *aParent : Riders();
        World::ConstructionScope scope(world);
        rider.root = &Make(aName.empty() ? (aPlayer ? "Player" : "Opponent") : aName, {}, &container);
        rider.root->SetTag("Character");
        rider.follower = rider.root->AddComponent<PathFollower>();
        // The root is carried along the path by its follower. It starts at speed 0 and stops at
        // the path's end instead of looping or turning back.
        rider.follower->endOfPathInstruction = EndOfPathInstruction::Stop;
        rider.follower->speed = 0.0f;
        if (aPlayer) rider.controller = rider.root->AddComponent<PlayerController>();
        else rider.controller = rider.root->AddComponent<EnemyController>();

        rider.movementObject = &Make("Movement", {}, &rider.root->GetTransform());
        rider.movementObject->SetTag(aPlayer ? "Player" : "Enemy");
        if (aPlayer) rider.movement = rider.movementObject->AddComponent<Velqor::PlayerMovement>();
        else rider.movement = rider.movementObject->AddComponent<EnemyMovement>();
        rider.board = rider.movementObject->AddComponent<Rigidbody>();
        rider.board->SetIsKinematic(true);
        // Forward travel comes from the root's follower, so the body's z is frozen along with its
        // rotation; x and y stay free for steering and jumping.
        rider.board->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        auto* deck = rider.movementObject->AddComponent<BoxCollider>();
        deck->SetSize({0.7f, 0.2f, 1.8f});
        // Half the height of 0.2 is 0.1, so this centre puts the underside at y = 0. The movement
        // object's own height can then be compared directly with the road's.
        deck->SetCenter({0.0f, 0.1f, 0.0f});
        rider.movement->pathFollower = rider.follower;
        rider.movement->movementPivot = &rider.movementObject->GetTransform();
        // The references between follower, movement and controller are set by hand here, before
        // the construction scope ends.
        rider.movement->_charController = rider.controller;
        // Riders start with movement off; a test that wants it outside the race has to enable it
        // itself.
        rider.movement->SetEnabled(false);

        GameObject& model = Make("Rider", {}, &rider.movementObject->GetTransform());
        rider.animator = model.AddComponent<Animator>();
        rider.animator->controller = "Animators/Rider";
        Make("Body", {0.0f, 1.0f, 0.0f}, &model.GetTransform());
        // A three-bone ragdoll: pelvis, spine, head.
        Transform* parent = &model.GetTransform();
        Rigidbody* previous = nullptr;
        // Positions are relative to the previous bone, as each becomes the parent of the next: 1,
        // then 1 + 0.5 = 1.5, then 2 above the model.
        for (Vector3 at : {Vector3{0, 1.0f, 0}, Vector3{0, 0.5f, 0}, Vector3{0, 0.5f, 0}}) {
            GameObject& bone = Make("Bone" + std::to_string(rider.bones.size()), at, parent);
            auto* body = bone.AddComponent<Rigidbody>();
            // Kinematic bodies with trigger colliders follow the animated model and push nothing
            // during the ride.
            body->SetIsKinematic(true);
            bone.AddComponent<SphereCollider>()->SetIsTrigger(true);
            // Spine and head are each jointed to the bone before them. The pelvis has none before
            // it and gets no joint.
            if (previous) bone.AddComponent<BallJoint>()->SetConnectedBody(previous);
            rider.bones.push_back(body);
            previous = body;
            parent = &bone.GetTransform();
        }
        rider.bones.front()->GetGameObject().AddComponent<RagdollBaseHelper>();

        rider.controller->movement = rider.movement;
        rider.controller->charAnim = rider.animator;
        // Set after the bones exist, as the pelvis at the front of the list becomes the base that
        // a fall releases.
        rider.controller->ragdollBase = rider.bones.front();
        return rider;
    }

    void Step(int aFrames = 1) {
        for (int i = 0; i < aFrames; ++i) world.Frame(kStep);
    }
    // The next frame number the input script plays.
    std::int64_t Frame() const { return script.NextFrame(); }
    // Changes the state at once, between frames; objects that react in their update see it at the
    // next Step.
    void SetState(GameStates aState) { states->SetGameState(aState); }

    ScratchResources scratch;  // before the world: its resources module reads from here
    // Members are destroyed in reverse order, so the world and its resources module are gone
    // before the scratch folder is removed.
    World world;
    PhysicsWorld& physics;
    InputModule& input;
    ScriptedInputSource& script;
    Resources* resources = nullptr;
    StateManager* states = nullptr;

private:
    ObjectRef<GameObject> _riders;
};

} // namespace RaceTesting
