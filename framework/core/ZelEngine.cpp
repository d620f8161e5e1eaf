/*
 * Holds the facade's shared state, built on first access: the root scenario, the families and the
 * registered entities. The pass functions run the root through RunPass, which counts nesting so
 * that a root swapped in mid-pass does not destroy the one being walked. Registering an entity
 * tells the families and subscribes to its component events, through which later changes reach the
 * families; unregistering undoes both.
 */
#include "framework/core/ZelEngine.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"

namespace Zelkit::Core {

struct ZelEngine::State {
    State();

    WalkSafeList<FamilyEntry> families;
    WalkSafeList<Engine::ObjectRef<ZelEntity>> entities;
    std::shared_ptr<ZelScenario> scenario = std::make_shared<ZelScenario>("Systems");
    // Roots replaced during a pass, kept until the outermost pass ends, as a pass may still be
    // walking them.
    std::vector<std::shared_ptr<ZelScenario>> replaced;
    // Passes now running, nested ones included. While it is above zero, SetScenario must not let
    // go of the old root.
    int passDepth = 0;
};

// Made on first use, out of line, so that every later use is a guard test inlined at its caller.
[[gnu::noinline]] ZelEngine::State::State() = default;

inline ZelEngine::State& ZelEngine::GetState() {
    // Being local to the function, the state is built by whichever call comes first, so systems
    // can be added during static initialization without relying on the order of source files.
    static State state;
    return state;
}

WalkSafeList<ZelEngine::FamilyEntry>& ZelEngine::Families() { return GetState().families; }

WalkSafeList<Engine::ObjectRef<ZelEntity>>& ZelEngine::Entities() { return GetState().entities; }

const std::shared_ptr<ZelScenario>& ZelEngine::Scenario() { return GetState().scenario; }

// Only the root pointer changes: the old root's systems are not carried over, and neither scenario
// is initialized or deinitialized here.
void ZelEngine::SetScenario(std::shared_ptr<ZelScenario> aScenario) {
    if (!aScenario) {
        Z::Assert(true, "The root scenario can't be replaced by a missing one.", "ZelEngine");
        return;
    }
    State& state = GetState();
    // A running pass has the old root only as a plain reference, so this entry keeps it alive.
    // Outside a pass nothing is walking it, and the assignment below may drop it at once.
    if (state.passDepth > 0) state.replaced.push_back(std::move(state.scenario));
    state.scenario = std::move(aScenario);
}

std::shared_ptr<ISystem> ZelEngine::Add(std::shared_ptr<ISystem> aSystem, std::int32_t aPriority) {
    return Root().Add(std::move(aSystem), aPriority);
}

std::shared_ptr<ISystem> ZelEngine::Remove(std::shared_ptr<ISystem> aSystem) { return Root().Remove(std::move(aSystem)); }

// Out of line: the per-frame path only tests for replaced roots.
[[gnu::noinline]] void ZelEngine::ReleaseReplaced(State& aState) { aState.replaced.clear(); }

// Runs one pass on the root. Counting the passes (rather than holding the root by a shared pointer
// in each) keeps the per-frame cost to two plain increments.
template <class TPass>
void ZelEngine::RunPass(State& aState, TPass aPass) {
    // A guard object, so the count also goes down when a system throws out of the pass. With one
    // pass nested in another the depth goes 1, 2, 1, 0, and replaced roots are released at the 0,
    // not when the inner pass ends.
    class Depth {
    public:
        explicit Depth(State& aState) : _state(aState) { ++_state.passDepth; }
        ~Depth() {
            if (--_state.passDepth == 0 && !_state.replaced.empty()) ReleaseReplaced(_state);
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        State& _state;
    } depth(aState);
    // The root is read once per pass: after a swap, this pass finishes on the old root, while a
    // nested pass begun later already runs on the new one.
    aPass(*aState.scenario);
}

void ZelEngine::Initialize() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Initialize(); });
}

void ZelEngine::Deinitialize() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Deinitialize(); });
}

void ZelEngine::Execute() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Execute(); });
}

void ZelEngine::ExecuteFixed() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.ExecuteFixed(); });
}

void ZelEngine::Cleanup() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Cleanup(); });
}

void ZelEngine::Disable() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Disable(); });
}

void ZelEngine::Enable() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Enable(); });
}

void ZelEngine::Reset() {
    RunPass(GetState(), [](ZelScenario& aRoot) { aRoot.Reset(); });
}

// ---- entities ----

Engine::Transform* ZelEngine::FindHierarchy(std::string_view aTransformName) {
    Engine::GameObject* object = Engine::GameObject::Find(aTransformName);
    if (object == nullptr) {
        Z::Assert(true, Z::Format("Can't find `{0}` object on scene.", aTransformName));
        return nullptr;
    }
    return &object->GetTransform();
}

// Goes depth first, visiting an object's entity before those below it. The child count of aParent
// is taken once, so children appended to it by aVisit are not reached, whereas those added below
// the visited object are, as its own count is read after the visit.
void ZelEngine::VisitEntities(Engine::Transform& aParent, void (*aVisit)(ZelEntity&)) {
    const int count = aParent.ChildCount();
    for (int i = 0; i < count; ++i) {
        Engine::Transform* child = aParent.GetChild(i);
        if (child == nullptr) return;  // the hierarchy shrank meanwhile
        Engine::GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy()) continue;
        if (auto* entity = object.GetComponent<ZelEntity>()) aVisit(*entity);
        if (child->ChildCount() > 0) VisitEntities(*child, aVisit);
    }
}

void ZelEngine::AddEntitiesFromHierarchy(std::string_view aTransformName) {
    if (Engine::Transform* parent = FindHierarchy(aTransformName)) AddEntitiesFromHierarchy(*parent);
}

void ZelEngine::AddEntitiesFromHierarchy(Engine::Transform& aParent) { VisitEntities(aParent, &ZelEngine::AddEntity); }

void ZelEngine::RemoveEntitiesFromHierarchy(std::string_view aTransformName) {
    if (Engine::Transform* parent = FindHierarchy(aTransformName)) RemoveEntitiesFromHierarchy(*parent);
}

// The walk is the one used for adding, so an entity whose object has become inactive since it was
// registered is passed over and stays registered.
void ZelEngine::RemoveEntitiesFromHierarchy(Engine::Transform& aParent) { VisitEntities(aParent, &ZelEngine::RemoveEntity); }

void ZelEngine::AddEntity(ZelEntity& aEntity) {
    if (!aEntity.IsCreated()) {
        Z::Assert(true, Z::Format("Can't register the entity `{0}`: it is not created yet (its object has not been active).",
                                  aEntity.Name()),
                  "ZelEngine", &aEntity);
        return;
    }
    // A second registration would subscribe both handlers again and list the entity twice.
    if (aEntity.IsAddedToEngine()) return;
    // The families are told first and the flag is set last, by OnAddedToEngine. Handlers of
    // EventEntityAddedToEngine therefore run when the families already know the entity.
    Families().ForEach([&](const FamilyEntry& aEntry) { aEntry.family->EntityAdded(aEntity); });
    aEntity.EventComponentAdded.Add(&ZelEngine::OnComponentAdded);
    aEntity.EventComponentRemoved.Add(&ZelEngine::OnComponentRemoved);
    Entities().Edit().emplace_back(&aEntity);
    aEntity.OnAddedToEngine();
}

void ZelEngine::RemoveEntity(ZelEntity& aEntity) {
    if (!aEntity.IsAddedToEngine()) return;
    // As in AddEntity, the families come first and the flag changes last, so IsAddedToEngine() is
    // still true while they let go of the entity.
    Families().ForEach([&](const FamilyEntry& aEntry) { aEntry.family->EntityRemoved(aEntity); });
    aEntity.EventComponentAdded.Remove(&ZelEngine::OnComponentAdded);
    aEntity.EventComponentRemoved.Remove(&ZelEngine::OnComponentRemoved);
    std::vector<Engine::ObjectRef<ZelEntity>>& entities = Entities().Edit();
    auto at = std::find_if(entities.begin(), entities.end(),
                           [&](const Engine::ObjectRef<ZelEntity>& aRef) { return aRef.Get() == &aEntity; });
    // Erasing in place, rather than swapping with the last entry, keeps the registration order in
    // which GetNodes offers entities to a new family.
    if (at != entities.end()) entities.erase(at);
    aEntity.OnRemovedFromEngine();
}

void ZelEngine::OnComponentAdded(ZelEntity& aEntity, std::type_index aComponentType) {
    Families().ForEach([&](const FamilyEntry& aEntry) { aEntry.family->ComponentAdded(aEntity, aComponentType); });
}

void ZelEngine::OnComponentRemoved(ZelEntity& aEntity, std::type_index aComponentType) {
    Families().ForEach([&](const FamilyEntry& aEntry) { aEntry.family->ComponentRemoved(aEntity, aComponentType); });
}

// Unlike the two handlers above, this passes on the component object itself, which lets a family
// tell it from another component of the same type.
void ZelEngine::OnComponentFreeing(ZelEntity& aEntity, const Engine::Component& aComponent) {
    Families().ForEach([&](const FamilyEntry& aEntry) { aEntry.family->ComponentFreeing(aEntity, aComponent); });
}

// A linear search for the exact node type; the returned pointer does not own the family. GetNodes
// casts it to ZelFamily<T> unchecked, which holds because each entry is stored with the type its
// family was made for.
IFamily* ZelEngine::FindFamily(std::type_index aNodeType) {
    for (const FamilyEntry& entry : Families().Items())
        if (entry.type == aNodeType) return entry.family.get();
    return nullptr;
}

} // namespace Zelkit::Core
