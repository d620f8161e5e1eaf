// 3, 6, 12 and 24 riders on a closed road with 300 trigger gates, stepped 1,800 times at 1/60 s through the
// engine's physics bridge (a World with the PhysicsWorld module, one fixed step per frame), beside
// the same scene built and stepped on a raw Bullet world, and the ratio of the two. A rider is a
// board carried along the road and a ten-body ragdoll joined to it, in two cases: a kinematic board
// moved to its place, and the race's own, a dynamic board (rotation frozen) and the ragdoll under
// a root object that a path follower moves, the bridge teleporting every body under the root
// before each step and writing the simulated poses back after, parents first. The raw scene
// carries its bodies through the same transform hierarchy (engine transforms without components),
// so the poses handed to Bullet are the same numbers. The raw scene is built from the same numbers in the same order as the bridge builds its
// own, so the two simulations come out the same and the ratio is the bridge's own cost. Both runs
// count, per step after warm-up, the heap allocations of the program's operator new
// (bench/support/AllocationCounter.h) and those of Bullet's own allocator, and what Bullet saw
// (manifolds that started, trigger overlaps, where the ragdolls ended up). Once every benchmark
// has run, the program checks that the two worlds ended with every body at the very same pose and
// with the same manifold starts, and fails when they did not: a ratio between different
// simulations means nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/path/RoadMeshGenerator.h"
#include "engine/path/VertexPath.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr int kRiderCounts[] = {3, 6, 12, 24};
constexpr int kGates = 300;
constexpr int kSteps = 1800;        // measured; one untimed step before them forms the scene
constexpr int kWarmUpSteps = 120;   // of the measured ones, left out of the allocation counts
constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpeed = 10.0f;     // of the boards along the road, units per second
constexpr float kRoadWidth = 8.0f;
constexpr float kRoadThickness = 0.3f;
constexpr Vector3 kBoardSize{0.7f, 0.12f, 1.8f};
constexpr float kBoardHeight = 0.08f;  // of the board's centre above the road
constexpr Vector3 kGateSize{kRoadWidth + 0.4f, 3.0f, 0.5f};
constexpr float kBoardMass = 4.0f;  // of a dynamic board

// How a rider's board moves along the road.
enum class BoardKind {
    Kinematic,         // a kinematic body moved to its place
    DynamicUnderRoot,  // a dynamic body under a root object that is moved, as in the race
};

// ---- allocation and contact counts ----

// Bullet allocates through its own hooks, not operator new; these count them.
std::size_t gBulletAllocations = 0;
void* CountedBulletAlloc(std::size_t aSize) {
    ++gBulletAllocations;
    return std::malloc(aSize);
}
void CountedBulletFree(void* aMemory) { std::free(aMemory); }

// Manifolds that got their first point, seen through Bullet's global callback (it takes no user
// data, hence the file-level counters). The same count in both runs, whatever the bridge reports.
struct ManifoldStarts {
    long long solid = 0;
    long long trigger = 0;
};
ManifoldStarts gStarts;
void CountStart(btPersistentManifold* const& aManifold) {
    const bool trigger = !aManifold->getBody0()->hasContactResponse() || !aManifold->getBody1()->hasContactResponse();
    ++(trigger ? gStarts.trigger : gStarts.solid);
}

// Warnings and errors the engine logged: a scene that logs is not the scene meant.
int gLoggedProblems = 0;

// ---- the track: a closed road with its mesh, shared by both scenes ----

struct Track {
    Engine::VertexPath path;
    std::shared_ptr<const Engine::MeshData> road;
};

Track MakeTrack() {
    const Vector3 corners[] = {{0, 0, 0},     {35, 0, 40},  {40, 0, 105}, {5, 0, 155},
                               {-45, 0, 145}, {-65, 0, 80}, {-40, 0, 20}};
    std::vector<Engine::BezierAnchor> anchors;
    for (Vector3 corner : corners) anchors.push_back({corner});
    Engine::VertexPath path(Engine::BezierPath(std::move(anchors), true, Engine::ControlMode::Automatic), 0.25f);
    auto road = std::make_shared<const Engine::MeshData>(
        Engine::RoadMeshGenerator::Generate(path, kRoadWidth, kRoadThickness));
    return {std::move(path), std::move(road)};
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Upright, facing along the road, lifted by aHeight.
Pose RoadPose(const Engine::VertexPath& aPath, float aDistance, float aHeight) {
    constexpr auto kLoop = Engine::EndOfPathInstruction::Loop;
    const Quaternion rotation = aPath.GetRotationAtDistance(aDistance, kLoop) * Quaternion::Euler(0.0f, 0.0f, 90.0f);
    return {aPath.GetPointAtDistance(aDistance, kLoop) + rotation * Vector3{0.0f, aHeight, 0.0f}, rotation};
}

float StartDistance(const Track& aTrack, int aRider, int aRiders) {
    return aTrack.path.Length() * static_cast<float>(aRider) / static_cast<float>(aRiders);
}
float GateDistance(const Track& aTrack, int aGate) {
    return aTrack.path.Length() * (static_cast<float>(aGate) + 0.5f) / kGates;
}
Pose BoardPose(const Track& aTrack, float aDistance) { return RoadPose(aTrack.path, aDistance, kBoardHeight); }
// Where the ragdoll's root stands: on top of the board.
Pose RagdollPose(const Track& aTrack, float aDistance) {
    return RoadPose(aTrack.path, aDistance, kBoardHeight + kBoardSize.y * 0.5f);
}
Pose GatePose(const Track& aTrack, int aGate) {
    return RoadPose(aTrack.path, GateDistance(aTrack, aGate), kGateSize.y * 0.5f);
}

// ---- the ragdoll: ten bodies, each joined to the one it hangs from; the pelvis to the board ----

enum class JointKind { Ball, Hinge };

struct PartSpec {
    const char* name;
    int parent;        // part it hangs from in the hierarchy and joins; -1: the root (joined to the board)
    Vector3 position;  // relative to the parent
    float mass;
    Vector3 box;       // a box of this size, or when zero a capsule:
    float radius;
    float height;
    Engine::CapsuleDirection direction;
    JointKind joint;
    Vector3 anchor;    // in the part's own space
    Vector3 axis;
    float limitA;      // ball: swing; hinge: lower
    float limitB;      // ball: twist; hinge: upper
};

using Dir = Engine::CapsuleDirection;
constexpr float kLimb = 0.07f;
constexpr float kLimbLength = 0.42f;
// The pelvis sways on a ball joint at the top of the board, under its feet.
constexpr PartSpec kParts[] = {
    {"Pelvis", -1, {0, 1.02f, 0}, 3, {0.34f, 0.2f, 0.2f}, 0, 0, Dir::Y, JointKind::Ball, {0, -1.02f, 0}, {0, 1, 0}, 80, 30},
    {"Chest", 0, {0, 0.42f, 0}, 3, {0.36f, 0.44f, 0.22f}, 0, 0, Dir::Y, JointKind::Ball, {0, -0.22f, 0}, {0, 1, 0}, 30, 20},
    {"UpperArmL", 1, {-0.39f, 0.14f, 0}, 1, {}, kLimb, kLimbLength, Dir::X, JointKind::Ball, {0.21f, 0, 0}, {-1, 0, 0}, 45, 20},
    {"ForearmL", 2, {-0.42f, 0, 0}, 1, {}, kLimb, kLimbLength, Dir::X, JointKind::Hinge, {0.21f, 0, 0}, {0, 1, 0}, -120, 0},
    {"UpperArmR", 1, {0.39f, 0.14f, 0}, 1, {}, kLimb, kLimbLength, Dir::X, JointKind::Ball, {-0.21f, 0, 0}, {1, 0, 0}, 45, 20},
    {"ForearmR", 4, {0.42f, 0, 0}, 1, {}, kLimb, kLimbLength, Dir::X, JointKind::Hinge, {-0.21f, 0, 0}, {0, 1, 0}, -120, 0},
    {"ThighL", 0, {-0.1f, -0.31f, 0}, 2, {}, kLimb, kLimbLength, Dir::Y, JointKind::Ball, {0, 0.21f, 0}, {0, -1, 0}, 45, 20},
    {"ShinL", 6, {0, -0.44f, 0}, 2, {}, kLimb, kLimbLength, Dir::Y, JointKind::Hinge, {0, 0.22f, 0}, {1, 0, 0}, -130, 0},
    {"ThighR", 0, {0.1f, -0.31f, 0}, 2, {}, kLimb, kLimbLength, Dir::Y, JointKind::Ball, {0, 0.21f, 0}, {0, -1, 0}, 45, 20},
    {"ShinR", 8, {0, -0.44f, 0}, 2, {}, kLimb, kLimbLength, Dir::Y, JointKind::Hinge, {0, 0.22f, 0}, {1, 0, 0}, -130, 0},
};
constexpr int kPartCount = static_cast<int>(std::size(kParts));
static_assert(kPartCount == 10);

bool IsBox(const PartSpec& aPart) { return !(aPart.box == Vector3::Zero()); }
// Below the ragdoll's root: the pelvis is 1.
constexpr int PartDepth(int aPart) { return kParts[aPart].parent < 0 ? 1 : 1 + PartDepth(kParts[aPart].parent); }
constexpr int DeepestPart() {
    int deepest = 0;
    for (int p = 0; p < kPartCount; ++p) deepest = std::max(deepest, PartDepth(p));
    return deepest;
}

// What a benchmark's runs saw, summed over its iterations.
struct Totals {
    int riders = 0;
    long long runs = 0;
    std::size_t allocations = 0;        // operator new, after warm-up
    std::size_t bulletAllocations = 0;  // Bullet's allocator, after warm-up
    ManifoldStarts starts;
    long long overlaps = 0;  // trigger pairs overlapping, summed over the steps
    double heightSum = 0.0;  // of the ragdoll parts after the last step
    long long contactEnters = 0;  // the bridge's callbacks
    long long triggerEnters = 0;

    void Report(benchmark::State& aState) const {
        using benchmark::Counter;
        const double perStep = static_cast<double>(runs) * (kSteps - kWarmUpSteps);
        const double steps = static_cast<double>(runs) * kSteps;
        aState.counters["allocs/step"] = static_cast<double>(allocations) / perStep;
        aState.counters["btAllocs/step"] = static_cast<double>(bulletAllocations) / perStep;
        aState.counters["solidStarts"] = Counter(static_cast<double>(starts.solid), Counter::kAvgIterations);
        aState.counters["triggerStarts"] = Counter(static_cast<double>(starts.trigger), Counter::kAvgIterations);
        aState.counters["overlaps/step"] = static_cast<double>(overlaps) / steps;
        aState.counters["endHeight"] = heightSum / static_cast<double>(runs * riders * kPartCount);
        aState.SetItemsProcessed(aState.iterations() * kSteps);
    }
};

// How a run ended: every body's pose as Bullet holds it (riders in turn: the board, then each
// part) and the manifolds that started. Kept per side, case and rider count; once every benchmark
// has run, each run is compared with the raw world's first.
struct Outcome {
    std::vector<Pose> poses;
    ManifoldStarts starts;
};
using OutcomeKey = std::pair<BoardKind, int>;  // the case and the rider count
std::map<OutcomeKey, std::vector<Outcome>> gBridgeOutcomes;
std::map<OutcomeKey, std::vector<Outcome>> gRawOutcomes;

Pose BulletPose(const btTransform& aPose) { return {Engine::FromBullet(aPose.getOrigin()), Engine::FromBullet(aPose.getRotation())}; }

// Steps a scene kSteps times, counting allocations after the warm-up.
template <class Scene>
void Measure(Scene& aScene, Totals& aTotals) {
    gStarts = {};
    gContactStartedCallback = CountStart;
    for (int i = 0; i < kWarmUpSteps; ++i) aScene.Step();
    const std::size_t allocations = gAllocations;
    const std::size_t bulletAllocations = gBulletAllocations;
    for (int i = kWarmUpSteps; i < kSteps; ++i) aScene.Step();
    aTotals.allocations += gAllocations - allocations;
    aTotals.bulletAllocations += gBulletAllocations - bulletAllocations;
    gContactStartedCallback = nullptr;
    aTotals.starts.solid += gStarts.solid;
    aTotals.starts.trigger += gStarts.trigger;
    ++aTotals.runs;
}

// ---- a rider's place on the road, shared by both scenes ----

// A rider's board and ragdoll as engine objects without components. The bridge scene gives them
// their components; the raw scene reads its start poses and joint frames off them, so that both
// worlds start from the very same numbers.
struct RiderObjects {
    Engine::GameObject* carried;  // what code moves: the board itself, or the root above it
    Engine::GameObject* board;
    Engine::GameObject* parts[kPartCount];
};

RiderObjects PlaceRider(Engine::World& aWorld, const Track& aTrack, float aDistance, BoardKind aBoard) {
    RiderObjects rider{};
    Engine::GameObject* carrier = aBoard == BoardKind::DynamicUnderRoot ? &aWorld.CreateGameObject("Rider") : nullptr;
    rider.board = &aWorld.CreateGameObject("Board", carrier ? &carrier->GetTransform() : nullptr);
    rider.carried = carrier ? carrier : rider.board;
    const Pose board = BoardPose(aTrack, aDistance);
    rider.carried->GetTransform().SetPositionAndRotation(board.position, board.rotation);
    Engine::GameObject& root = aWorld.CreateGameObject("Ragdoll", carrier ? &carrier->GetTransform() : nullptr);
    const Pose ragdoll = RagdollPose(aTrack, aDistance);
    root.GetTransform().SetPositionAndRotation(ragdoll.position, ragdoll.rotation);
    for (int p = 0; p < kPartCount; ++p) {
        const PartSpec& layout = kParts[p];
        Engine::Transform& parent = layout.parent < 0 ? root.GetTransform() : rider.parts[layout.parent]->GetTransform();
        rider.parts[p] = &aWorld.CreateGameObject(layout.name, &parent);
        rider.parts[p]->GetTransform().SetLocalPosition(layout.position);
    }
    return rider;
}

// ---- through the bridge ----

// What the bridge's callbacks told the scene.
struct BridgeEvents {
    long long contactEnters = 0;  // each side hears a pair: twice per pair
    long long triggerEnters = 0;
    long long triggerStays = 0;
};

// Carries a board (or its root) along the road, as the game's path follower does.
class BoardCarrier : public Engine::Behaviour {
public:
    const Track* track = nullptr;
    float distance = 0.0f;
    long long steps = 0;

    void OnFixedUpdate() override {
        distance += kSpeed * GetWorld().GetTime().FixedDeltaTime();
        const Pose pose = BoardPose(*track, distance);
        GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        ++steps;
    }
};

// On the solid objects: counts contact enters.
class ContactCounter : public Engine::Behaviour {
public:
    BridgeEvents* events = nullptr;
    void OnContactEnter(const Engine::Contact&) override { ++events->contactEnters; }
};

// On the gates, the trigger side of every trigger pair.
class TriggerCounter : public Engine::Behaviour {
public:
    BridgeEvents* events = nullptr;
    void OnTriggerEnter(Engine::Collider&) override { ++events->triggerEnters; }
    void OnTriggerStay(Engine::Collider&) override { ++events->triggerStays; }
};

class BridgeScene {
public:
    BridgeScene(const Track& aTrack, BoardKind aBoard, int aRiders) : _boardKind(aBoard) {
        _world.MakeCurrent();
        _world.AddModule<Engine::PhysicsWorld>(_world);
        Engine::World::ConstructionScope scope(_world);  // hooks run once everything is set
        Engine::GameObject& road = _world.CreateGameObject("Road");
        road.AddComponent<Engine::MeshCollider>()->SetMesh(aTrack.road);
        road.AddComponent<ContactCounter>()->events = &_events;
        for (int i = 0; i < kGates; ++i) {
            Engine::GameObject& gate = _world.CreateGameObject("Gate");
            const Pose pose = GatePose(aTrack, i);
            gate.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
            auto* box = gate.AddComponent<Engine::BoxCollider>();
            box->SetSize(kGateSize);
            box->SetIsTrigger(true);
            gate.AddComponent<TriggerCounter>()->events = &_events;
        }
        for (int i = 0; i < aRiders; ++i) AddRider(aTrack, StartDistance(aTrack, i, aRiders));
    }

    void Step() { _world.Frame(kStep); }

    const BridgeEvents& Events() const { return _events; }
    long long CarrierSteps() const { return _carrier->steps; }
    double HeightSum() const {
        double sum = 0.0;
        for (const Engine::Rigidbody* part : _parts) sum += part->Position().y;
        return sum;
    }
    std::vector<Pose> Poses() const {
        std::vector<Pose> poses;
        for (std::size_t rider = 0; rider < _boards.size(); ++rider) {
            poses.push_back({_boards[rider]->Position(), _boards[rider]->Rotation()});
            for (int p = 0; p < kPartCount; ++p) {
                const Engine::Rigidbody& part = *_parts[rider * kPartCount + static_cast<std::size_t>(p)];
                poses.push_back({part.Position(), part.Rotation()});
            }
        }
        return poses;
    }

private:
    void AddRider(const Track& aTrack, float aDistance) {
        const RiderObjects rider = PlaceRider(_world, aTrack, aDistance, _boardKind);
        Engine::GameObject& board = *rider.board;
        auto* boardBody = board.AddComponent<Engine::Rigidbody>();
        _boards.push_back(boardBody);
        if (_boardKind == BoardKind::Kinematic) {
            boardBody->SetIsKinematic(true);
        } else {
            boardBody->SetMass(kBoardMass);
            boardBody->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        }
        board.AddComponent<Engine::BoxCollider>()->SetSize(kBoardSize);
        auto* carrier = rider.carried->AddComponent<BoardCarrier>();
        carrier->track = &aTrack;
        carrier->distance = aDistance;
        if (!_carrier) _carrier = carrier;
        board.AddComponent<ContactCounter>()->events = &_events;

        Engine::Rigidbody* bodies[kPartCount] = {};
        for (int p = 0; p < kPartCount; ++p) {
            const PartSpec& layout = kParts[p];
            Engine::GameObject& part = *rider.parts[p];
            bodies[p] = part.AddComponent<Engine::Rigidbody>();
            bodies[p]->SetMass(layout.mass);
            _parts.push_back(bodies[p]);
            if (IsBox(layout)) {
                part.AddComponent<Engine::BoxCollider>()->SetSize(layout.box);
            } else {
                auto* capsule = part.AddComponent<Engine::CapsuleCollider>();
                capsule->SetRadius(layout.radius);
                capsule->SetHeight(layout.height);
                capsule->SetDirection(layout.direction);
            }
            Engine::Joint* joint = nullptr;
            if (layout.joint == JointKind::Ball) {
                auto* ball = part.AddComponent<Engine::BallJoint>();
                ball->SetSwingLimit(layout.limitA);
                ball->SetTwistLimit(layout.limitB);
                joint = ball;
            } else {
                auto* hinge = part.AddComponent<Engine::HingeJoint>();
                hinge->SetUseLimits(true);
                hinge->SetLimits(layout.limitA, layout.limitB);
                joint = hinge;
            }
            joint->SetConnectedBody(layout.parent < 0 ? boardBody : bodies[layout.parent]);
            joint->SetAnchor(layout.anchor);
            joint->SetAxis(layout.axis);
            part.AddComponent<ContactCounter>()->events = &_events;
        }
    }

    BoardKind _boardKind;
    Engine::World _world;
    BridgeEvents _events;
    BoardCarrier* _carrier = nullptr;
    std::vector<Engine::Rigidbody*> _boards;  // riders in turn
    std::vector<Engine::Rigidbody*> _parts;   // riders in turn, each part in turn
};

void PhysicsBridge(benchmark::State& aState, BoardKind aBoard) {
    const Track track = MakeTrack();
    const int riders = static_cast<int>(aState.range(0));
    Totals totals;
    totals.riders = riders;
    gLoggedProblems = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        auto scene = std::make_unique<BridgeScene>(track, aBoard, riders);
        scene->Step();  // forms the shapes, bodies and joints
        aState.ResumeTiming();
        Measure(*scene, totals);
        aState.PauseTiming();
        const BridgeEvents& events = scene->Events();
        totals.overlaps += events.triggerEnters + events.triggerStays;
        totals.contactEnters += events.contactEnters / 2;
        totals.triggerEnters += events.triggerEnters;
        totals.heightSum += scene->HeightSum();
        gBridgeOutcomes[{aBoard, riders}].push_back({scene->Poses(), gStarts});
        const bool oneStepPerFrame = scene->CarrierSteps() == kSteps + 1;
        scene.reset();
        aState.ResumeTiming();
        if (!oneStepPerFrame) {
            aState.SkipWithError("a frame of one fixed step did not run exactly one physics step");
            return;
        }
    }
    if (gLoggedProblems > 0) {
        aState.SkipWithError("the engine logged warnings or errors: the scene is not the one meant");
        return;
    }
    totals.Report(aState);
    using benchmark::Counter;
    aState.counters["contactEnters"] = Counter(static_cast<double>(totals.contactEnters), Counter::kAvgIterations);
    aState.counters["triggerEnters"] = Counter(static_cast<double>(totals.triggerEnters), Counter::kAvgIterations);
}
// Each rider count, one run of the scene per repetition.
void RiderCounts(benchmark::internal::Benchmark* aBenchmark) {
    for (int riders : kRiderCounts) aBenchmark->Arg(riders);
    aBenchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}
BENCHMARK_CAPTURE(PhysicsBridge, KinematicBoard, BoardKind::Kinematic)->Apply(RiderCounts);
BENCHMARK_CAPTURE(PhysicsBridge, DynamicBoardUnderRoot, BoardKind::DynamicUnderRoot)->Apply(RiderCounts);

// ---- on Bullet directly ----

// The same bodies, shapes, joints and trigger volumes as the bridge builds, each Bullet object
// made by hand. Triggers are static objects without contact response, as the bridge's are, and
// collision groups keep the pairs the bridge's filter keeps: dynamic against anything, kinematic
// against triggers and dynamic bodies.
class RawScene {
public:
    RawScene(const Track& aTrack, BoardKind aBoard, int aRiders)
        : _boardKind(aBoard),
          _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
          _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
          _broadphase(std::make_unique<btDbvtBroadphase>()),
          _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
          _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                              _configuration.get())),
          _track(aTrack) {
        _dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        _dynamics->setForceUpdateAllAabbs(false);

        // Into the world in the order the bridge adds things (bodies by hierarchy depth, then the
        // static objects, then the joints), so that both worlds simulate alike.
        // The riders' objects: their start poses and joint frames are read off them, and dynamic
        // boards are carried through their transforms.
        std::vector<Rider> riders;
        for (int i = 0; i < aRiders; ++i) {
            const float distance = StartDistance(aTrack, i, aRiders);
            riders.push_back(MakeRider(PlaceRider(_objects, aTrack, distance, aBoard), distance));
        }
        // Under a moved root everything sits one level deeper; the bodies there are carried, in
        // the bridge's order (by depth, then joining), which is also its parents-first write-back.
        const bool underRoot = aBoard == BoardKind::DynamicUnderRoot;
        const int below = underRoot ? 1 : 0;
        auto carry = [&](btRigidBody* aBody, Engine::GameObject& aObject) {
            Engine::Transform& t = aObject.GetTransform();
            _carried.push_back({aBody, &t, t.Position(), t.Rotation()});
        };
        for (int depth = 0; depth <= DeepestPart() + below; ++depth)
            for (const Rider& rider : riders) {
                if (depth == below) {
                    if (underRoot) {
                        _dynamics->addRigidBody(rider.board, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                        carry(rider.board, *rider.objects.board);
                    } else {
                        _dynamics->addRigidBody(rider.board, btBroadphaseProxy::KinematicFilter,
                                                btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);
                    }
                }
                for (int p = 0; p < kPartCount; ++p)
                    if (PartDepth(p) + below == depth) {
                        _dynamics->addRigidBody(rider.parts[p], btBroadphaseProxy::DefaultFilter,
                                                btBroadphaseProxy::AllFilter);
                        if (underRoot) carry(rider.parts[p], *rider.objects.parts[p]);
                    }
            }

        const Engine::MeshData& mesh = *aTrack.road;
        _roadTriangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.TriangleCount()), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices.data())),
            static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh.positions.size()),
            reinterpret_cast<btScalar*>(const_cast<Vector3*>(mesh.positions.data())), static_cast<int>(sizeof(Vector3)));
        AddStatic(Keep(std::make_unique<btBvhTriangleMeshShape>(_roadTriangles.get(), true)), btTransform::getIdentity(),
                  false);
        for (int i = 0; i < kGates; ++i) {
            const Pose pose = GatePose(aTrack, i);
            AddStatic(Box(kGateSize), Engine::ToBullet(pose.position, pose.rotation.Normalized()), true);
        }

        _riders = std::move(riders);
    }

    ~RawScene() {
        for (auto& joint : _joints) _dynamics->removeConstraint(joint.get());
        for (auto& body : _bodies) _dynamics->removeRigidBody(body.get());
        for (auto& object : _statics) _dynamics->removeCollisionObject(object.get());
    }

    void Step() {
        for (Board& board : _boards) {
            board.distance += kSpeed * kStep;
            if (board.root) {
                const Pose pose = BoardPose(_track, board.distance);
                board.root->SetPositionAndRotation(pose.position, pose.rotation);
            }
        }
        // The joints form in the first step, as the bridge forms them: after code moved the
        // transforms, before the moves reach Bullet.
        if (!_jointsFormed) FormJoints();
        for (Board& board : _boards) {
            if (board.root) continue;
            const Pose pose = BoardPose(_track, board.distance);
            // Normalized, as the bridge's transforms keep rotations.
            board.body->setWorldTransform(Engine::ToBullet(pose.position, pose.rotation.Normalized()));
        }
        // The bodies moved with their root are teleported there, keeping their velocities.
        for (Carried& body : _carried) {
            const Vector3 position = body.transform->Position();
            const Quaternion rotation = body.transform->Rotation();
            if (position == body.syncedPosition && rotation == body.syncedRotation) continue;
            const btTransform teleport = Engine::ToBullet(position, rotation);
            body.body->setWorldTransform(teleport);
            body.body->setInterpolationWorldTransform(teleport);
            body.body->activate(true);
            body.syncedPosition = position;
            body.syncedRotation = rotation;
        }
        _dynamics->stepSimulation(kStep, 0);
        for (Carried& body : _carried) {
            // A body that fell asleep writes its final pose once more.
            const bool awake = body.body->isActive();
            if (!awake && !body.wasAwake) continue;
            body.wasAwake = awake;
            const btTransform& pose = body.body->getWorldTransform();
            body.transform->SetPositionAndRotation(Engine::FromBullet(pose.getOrigin()), Engine::FromBullet(pose.getRotation()));
            body.syncedPosition = body.transform->Position();
            body.syncedRotation = body.transform->Rotation();
        }
        // What the game reads back: the ragdolls' poses, and which trigger pairs overlap.
        for (std::size_t i = 0; i < _parts.size(); ++i) _poses[i] = _parts[i]->getWorldTransform();
        const int manifolds = _dispatcher->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0) continue;
            if (!manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse()) ++_overlaps;
        }
    }

    long long Overlaps() const { return _overlaps; }
    double HeightSum() const {
        double sum = 0.0;
        for (const btRigidBody* part : _parts) sum += part->getWorldTransform().getOrigin().y();
        return sum;
    }
    std::vector<Pose> Poses() const {
        std::vector<Pose> poses;
        for (const Rider& rider : _riders) {
            poses.push_back(BulletPose(rider.board->getWorldTransform()));
            for (const btRigidBody* part : rider.parts) poses.push_back(BulletPose(part->getWorldTransform()));
        }
        return poses;
    }

private:
    struct Board {
        btRigidBody* body;
        float distance;
        Engine::Transform* root = nullptr;  // under a root: what code moves
    };
    // A dynamic body under a moved root: its transform, and the pose last handed to Bullet.
    struct Carried {
        btRigidBody* body;
        Engine::Transform* transform;
        Vector3 syncedPosition;
        Quaternion syncedRotation;
        bool wasAwake = true;
    };

    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> aShape) {
        _shapes.push_back(std::move(aShape));
        return _shapes.back().get();
    }

    // A box as BoxCollider makes it: the margin stays inside, thinner for thin boxes.
    btCollisionShape* Box(Vector3 aSize) {
        auto box = std::make_unique<btBoxShape>(Engine::ToBullet(aSize * 0.5f));
        box->setMargin(std::min(box->getMargin(), std::min({aSize.x, aSize.y, aSize.z}) * 0.25f));
        return Keep(std::move(box));
    }

    btCollisionShape* Capsule(const PartSpec& aPart) {
        const float straight = aPart.height - 2.0f * aPart.radius;
        switch (aPart.direction) {
        case Dir::X: return Keep(std::make_unique<btCapsuleShapeX>(aPart.radius, straight));
        case Dir::Z: return Keep(std::make_unique<btCapsuleShapeZ>(aPart.radius, straight));
        case Dir::Y: break;
        }
        return Keep(std::make_unique<btCapsuleShape>(aPart.radius, straight));
    }

    void AddStatic(btCollisionShape* aShape, const btTransform& aPose, bool aTrigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(aShape);
        object->setWorldTransform(aPose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (aTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->forceActivationState(ISLAND_SLEEPING);
        if (aTrigger) {
            _dynamics->addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                                          btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
        } else {
            _dynamics->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::DefaultFilter);
        }
        _statics.push_back(std::move(object));
    }

    // The inertia of the shape's bounds, as the bridge gives its bodies (for capsules Bullet's own
    // formula differs in the last digits, and the two worlds would drift apart).
    static btVector3 BoundsInertia(const btCollisionShape& aShape, float aMass) {
        btVector3 min, max;
        aShape.getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        return {aMass / 12.0f * (size.y() * size.y() + size.z() * size.z()),
                aMass / 12.0f * (size.x() * size.x() + size.z() * size.z()),
                aMass / 12.0f * (size.x() * size.x() + size.y() * size.y())};
    }

    btRigidBody* AddBody(btCollisionShape* aShape, float aMass, const btTransform& aPose) {
        const btVector3 inertia = aMass > 0.0f ? BoundsInertia(*aShape, aMass) : btVector3(0, 0, 0);
        btRigidBody::btRigidBodyConstructionInfo info(aMass, nullptr, aShape, inertia);
        info.m_startWorldTransform = aPose;
        info.m_angularDamping = 0.05f;  // the Rigidbody's default angular drag
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        return _bodies.back().get();
    }

    // A joint's frame in the world as the bridge forms it: at the anchor, the joint's axis on the
    // frame's axis.
    static btTransform JointFrame(const PartSpec& aPart, const Engine::Transform& aTransform) {
        const Vector3 frameAxis = aPart.joint == JointKind::Ball ? Vector3::Right() : Vector3::Forward();
        const Vector3 axis = aTransform.TransformDirection(aPart.axis).Normalized();
        return Engine::ToBullet(aTransform.TransformPoint(aPart.anchor), Quaternion::FromToRotation(frameAxis, axis));
    }

    void FormJoints() {
        _jointsFormed = true;
        for (const Rider& rider : _riders)
            for (int p = 0; p < kPartCount; ++p) {
                const int parent = kParts[p].parent;
                btRigidBody& other = parent < 0 ? *rider.board : *rider.parts[parent];
                Join(kParts[p], JointFrame(kParts[p], rider.objects.parts[p]->GetTransform()), *rider.parts[p], other);
            }
    }

    void Join(const PartSpec& aPart, const btTransform& aFrame, btRigidBody& aOwn, btRigidBody& aOther) {
        const btTransform ownFrame = aOwn.getWorldTransform().inverse() * aFrame;
        const btTransform otherFrame = aOther.getWorldTransform().inverse() * aFrame;
        constexpr float kRadians = SIMD_PI / 180.0f;
        if (aPart.joint == JointKind::Ball) {
            auto cone = std::make_unique<btConeTwistConstraint>(aOther, aOwn, otherFrame, ownFrame);
            cone->setLimit(aPart.limitA * kRadians, aPart.limitA * kRadians, aPart.limitB * kRadians);
            _joints.push_back(std::move(cone));
        } else {
            auto hinge = std::make_unique<btHingeConstraint>(aOther, aOwn, otherFrame, ownFrame);
            hinge->setLimit(aPart.limitA * kRadians, aPart.limitB * kRadians);
            _joints.push_back(std::move(hinge));
        }
        _dynamics->addConstraint(_joints.back().get(), true);
    }

    struct Rider {
        RiderObjects objects;
        btRigidBody* board;
        btRigidBody* parts[kPartCount];
    };

    static btTransform PoseOf(const Engine::Transform& aTransform) {
        return Engine::ToBullet(aTransform.Position(), aTransform.Rotation());
    }

    // A rider's bodies, made where its objects are but not yet in the world.
    Rider MakeRider(const RiderObjects& aObjects, float aDistance) {
        Rider rider{};
        rider.objects = aObjects;
        Engine::Transform& boardTransform = aObjects.board->GetTransform();
        if (_boardKind == BoardKind::Kinematic) {
            rider.board = AddBody(Box(kBoardSize), 0.0f, PoseOf(boardTransform));
            rider.board->setCollisionFlags((rider.board->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
            rider.board->forceActivationState(DISABLE_DEACTIVATION);
            _boards.push_back({rider.board, aDistance});
        } else {
            rider.board = AddBody(Box(kBoardSize), kBoardMass, PoseOf(boardTransform));
            rider.board->setAngularFactor(btVector3(0, 0, 0));  // rotation frozen
            _boards.push_back({rider.board, aDistance, &aObjects.carried->GetTransform()});
        }
        for (int p = 0; p < kPartCount; ++p) {
            const PartSpec& layout = kParts[p];
            const Engine::Transform& transform = aObjects.parts[p]->GetTransform();
            btCollisionShape* shape = IsBox(layout) ? Box(layout.box) : Capsule(layout);
            rider.parts[p] = AddBody(shape, layout.mass, PoseOf(transform));
            _parts.push_back(rider.parts[p]);
        }
        _poses.resize(_parts.size());
        return rider;
    }

    BoardKind _boardKind;
    Engine::World _objects;  // the riders' objects, without components
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    const Track& _track;
    std::unique_ptr<btTriangleIndexVertexArray> _roadTriangles;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
    std::vector<Rider> _riders;
    bool _jointsFormed = false;
    std::vector<Board> _boards;
    std::vector<Carried> _carried;
    std::vector<btRigidBody*> _parts;
    std::vector<btTransform> _poses;
    long long _overlaps = 0;
};

void RawBullet(benchmark::State& aState, BoardKind aBoard) {
    const Track track = MakeTrack();
    const int riders = static_cast<int>(aState.range(0));
    Totals totals;
    totals.riders = riders;
    for (auto _ : aState) {
        aState.PauseTiming();
        auto scene = std::make_unique<RawScene>(track, aBoard, riders);
        scene->Step();  // as the bridge's untimed first step
        const long long overlapsBefore = scene->Overlaps();
        aState.ResumeTiming();
        Measure(*scene, totals);
        aState.PauseTiming();
        totals.overlaps += scene->Overlaps() - overlapsBefore;
        totals.heightSum += scene->HeightSum();
        gRawOutcomes[{aBoard, riders}].push_back({scene->Poses(), gStarts});
        scene.reset();
        aState.ResumeTiming();
    }
    totals.Report(aState);
}
BENCHMARK_CAPTURE(RawBullet, KinematicBoard, BoardKind::Kinematic)->Apply(RiderCounts);
BENCHMARK_CAPTURE(RawBullet, DynamicBoardUnderRoot, BoardKind::DynamicUnderRoot)->Apply(RiderCounts);

const char* CaseName(BoardKind aBoard) {
    return aBoard == BoardKind::Kinematic ? "KinematicBoard" : "DynamicBoardUnderRoot";
}

// Every run against the raw world's first of its case and rider count: the same starts and every
// body at exactly the same pose. Prints what differs; true when everything matched.
bool SimulationsMatch() {
    bool match = true;
    for (const auto& [key, raws] : gRawOutcomes) {
        const auto bridges = gBridgeOutcomes.find(key);
        if (bridges == gBridgeOutcomes.end()) continue;
        const Outcome& reference = raws.front();
        std::vector<Outcome> runs = raws;
        runs.insert(runs.end(), bridges->second.begin(), bridges->second.end());
        int differing = 0;
        float farthest = 0.0f;
        for (const Outcome& run : runs) {
            bool same = run.starts.solid == reference.starts.solid && run.starts.trigger == reference.starts.trigger &&
                        run.poses.size() == reference.poses.size();
            for (std::size_t i = 0; same && i < run.poses.size(); ++i) {
                const Pose& a = run.poses[i];
                const Pose& b = reference.poses[i];
                farthest = std::max(farthest, (a.position - b.position).Magnitude());
                same = a.position == b.position && a.rotation == b.rotation;
            }
            if (!same) ++differing;
        }
        const int bodies = key.second * (kPartCount + 1);
        if (differing == 0) {
            std::printf("%s, %d riders: bridge and raw Bullet match (%zu runs, %d bodies at the same poses, %lld solid and %lld trigger starts)\n",
                        CaseName(key.first), key.second, runs.size(), bodies, reference.starts.solid, reference.starts.trigger);
        } else {
            std::printf("SIMULATIONS DIFFER: %s, %d riders: %d of %zu runs differ from raw Bullet's first (farthest body %.6g apart)\n",
                        CaseName(key.first), key.second, differing, runs.size(), static_cast<double>(farthest));
            match = false;
        }
    }
    return match;
}

} // namespace

int main(int aArgc, char** aArgv) {
    // Before Bullet allocates anything: its frees must go to the matching hook.
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Log::AddSink([](const Engine::LogEntry& aEntry) {
        if (aEntry.severity != Engine::LogSeverity::Info) {
            ++gLoggedProblems;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(aEntry.text.size()), aEntry.text.data());
        }
    });
    benchmark::Initialize(&aArgc, aArgv);
    std::vector<RatioReporter::Ratio> ratios;
    for (BoardKind board : {BoardKind::Kinematic, BoardKind::DynamicUnderRoot})
        for (int riders : kRiderCounts) {
            const std::string run = std::string("/") + CaseName(board) + "/" + std::to_string(riders) + "/iterations:1/repeats:5";
            ratios.push_back({"PhysicsBridge" + run, "RawBullet" + run, " (goal: within 1.1x)", 1.1});
        }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return SimulationsMatch() ? 0 : 1;
}
