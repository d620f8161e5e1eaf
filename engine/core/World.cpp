#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace Engine {

namespace {
World* gCurrent = nullptr;

// Takes kept storage for the length of a pass (empty, its capacity kept) and gives it back.
template <class T>
std::vector<T> Borrow(std::vector<T>& aKept) {
    std::vector<T> storage = std::move(aKept);
    storage.clear();
    return storage;
}

template <class T>
void GiveBack(std::vector<T>& aKept, std::vector<T>& aStorage) {
    aStorage.clear();
    if (aStorage.capacity() > aKept.capacity()) aKept = std::move(aStorage);
}
} // namespace

// Execution order first, then creation order.
bool World::RunsBefore(const Behaviour* a, const Behaviour* b) {
    return a->_order != b->_order ? a->_order < b->_order : a->_sequence < b->_sequence;
}

World::World() {
    if (!gCurrent) gCurrent = this;
    // Room for a busy frame's destroys from the start, so that ordinary play never grows the lists.
    constexpr std::size_t kDestroyRoom = 64;
    _destroyQueue.reserve(kDestroyRoom);
    _timedDestroys.reserve(kDestroyRoom);
    _destroyStorage.batch.reserve(kDestroyRoom);
    _destroyStorage.objects.reserve(kDestroyRoom);
    _destroyStorage.due.reserve(kDestroyRoom);
}

World::~World() {
    World* previous = gCurrent;
    gCurrent = this;  // hooks that run during teardown see this world
    std::vector<GameObject*> all;
    for (const auto& o : _objects) all.push_back(o.get());
    DestroyObjects(all);
    _destroyQueue.clear();
    _timedDestroys.clear();
    for (auto& phase : _modulePhases) phase.clear();
    _modules.clear();
    gCurrent = previous == this ? nullptr : previous;
}

World& World::Current() {
    assert(gCurrent && "no current world");
    return *gCurrent;
}

World* World::TryCurrent() { return gCurrent; }

void World::MakeCurrent() { gCurrent = this; }

void World::SetScreenSize(int aWidth, int aHeight) {
    _screenWidth = std::max(aWidth, 1);
    _screenHeight = std::max(aHeight, 1);
}

// ---- scenes ----

Scene& World::CreateScene(std::string aName, bool aLoaded) {
    _scenes.push_back(std::make_unique<Scene>(std::move(aName), _nextSceneHandle++));
    _scenes.back()->_loaded = aLoaded;
    return *_scenes.back();
}

Scene& World::ActiveScene() {
    if (!_activeScene) _activeScene = &CreateScene("Untitled");
    return *_activeScene;
}

void World::SetActiveScene(Scene& aScene) { _activeScene = &aScene; }

Scene* World::FindScene(std::string_view aName) const {
    for (const auto& s : _scenes)
        if (s->Name() == aName) return s.get();
    return nullptr;
}

void World::ActivateScene(Scene& aScene) {
    aScene._loaded = true;
    // Every creation hook of the scene runs now; first-frame hooks wait for the frame's start pass.
    std::vector<ObjectRef<GameObject>> members;
    for (const auto& o : _objects)
        if (o->_scene == &aScene) members.emplace_back(o.get());
    for (auto& ref : members)
        if (GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) AwakeObject(*o);
}

void World::UnloadScene(Scene& aScene) {
    std::vector<GameObject*> members = SceneMembers(aScene);
    DestroyObjects(members);
    ForgetScene(aScene);
}

std::size_t World::UnloadScenePart(Scene& aScene, std::size_t aBudget) {
    // The tail of a pre-order walk holds the descendants of everything in it, so the batch never
    // takes a parent from under a child that stays.
    std::vector<GameObject*> members = SceneMembers(aScene);
    std::vector<GameObject*> batch(members.end() - static_cast<std::ptrdiff_t>(std::min(aBudget, members.size())), members.end());
    DestroyObjects(batch);
    // Hooks of the batch may have made objects in the scene: count again rather than assume.
    if (!aScene.RootObjects().empty()) return ObjectCountIn(aScene);
    ForgetScene(aScene);
    return 0;
}

std::size_t World::ObjectCountIn(const Scene& aScene) const {
    std::size_t count = 0;
    for (const GameObject* root : aScene.RootObjects())
        root->VisitSubtree(true, [&](const GameObject&) {
            ++count;
            return true;
        });
    return count;
}

std::vector<GameObject*> World::SceneMembers(const Scene& aScene) {
    std::vector<GameObject*> members;
    for (GameObject* root : std::vector<GameObject*>(aScene.RootObjects())) CollectForDestroy(*root, members);
    return members;
}

void World::ForgetScene(Scene& aScene) {
    if (_activeScene == &aScene) {
        _activeScene = nullptr;
        for (const auto& s : _scenes)
            if (s.get() != &aScene && s->IsLoaded()) {
                _activeScene = s.get();
                break;
            }
    }
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &aScene; });
}

// ---- construction ----

World::ConstructionScope::ConstructionScope(World& aWorld, Scene* aTarget)
    : _world(aWorld), _outer(aWorld._construction), _target(aTarget ? aTarget : (_outer ? _outer->_target : nullptr)) {
    _world._construction = this;
}

World::ConstructionScope::~ConstructionScope() {
    _world._construction = _outer;
    if (_outer) {
        // Dormant objects stay dormant: their own loader activates them (or never, for templates).
        if (!_dormant) _outer->_built.insert(_outer->_built.end(), _built.begin(), _built.end());
        return;
    }
    if (_dormant) return;
    for (auto& ref : _built)
        if (GameObject* o = ref.Get(); o && o->ActiveInHierarchy() && InLoadedScene(*o)) _world.AwakeObject(*o);
}

GameObject& World::CreateGameObject(std::string aName, Transform* aParent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(aName)));
    GameObject& object = *_objects.back();
    Scene& scene = _construction && _construction->_target ? *_construction->_target : ActiveScene();
    object._scene = &scene;
    scene.AddRoot(object);
    if (_construction) _construction->_built.emplace_back(&object);
    if (aParent) object.GetTransform().SetParent(aParent, false);
    return object;
}

// ---- lifecycle ----

void World::OnComponentAdded(Component& aComponent) {
    if (_construction || !InLoadedScene(aComponent.GetGameObject())) return;
    if (aComponent.GetGameObject().ActiveInHierarchy()) CreateComponent(aComponent);
}

// Objects of a scene not (yet) loaded, such as templates and a scene still being built, stay
// dormant: ActivateScene runs their hooks, and templates never get any.
bool World::InLoadedScene(const GameObject& aObject) {
    return aObject._scene && aObject._scene->_loaded;
}

void World::CreateComponent(Component& aComponent) {
    if (aComponent._created) return;
    aComponent._created = true;
    auto* behaviour = dynamic_cast<Behaviour*>(&aComponent);
    if (behaviour) {
        behaviour->_sequence = _nextSequence++;
        behaviour->_order = behaviour->ExecutionOrder();
        _pendingBehaviours.push_back(behaviour);
    }
    aComponent.OnCreate();
    if (behaviour && behaviour->_enabled && behaviour->GetGameObject().ActiveInHierarchy()) EnableBehaviour(*behaviour);
}

void World::AwakeObject(GameObject& aObject) {
    // Hooks may add components or deactivate the object again: index and re-check.
    for (std::size_t i = 0; i < aObject._components.size(); ++i) {
        if (!aObject._activeInHierarchy) return;
        Component& c = *aObject._components[i];
        if (!c._created) CreateComponent(c);
        else if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->_enabled) EnableBehaviour(*b);
    }
}

void World::EnableBehaviour(Behaviour& aBehaviour) {
    if (aBehaviour._enableCalled) return;
    aBehaviour._enableCalled = true;
    aBehaviour.RefreshRuns();
    aBehaviour.OnEnable();
    if (!aBehaviour._started && !aBehaviour._startQueued) {
        aBehaviour._startQueued = true;
        _startQueue.emplace_back(&aBehaviour);
    }
}

void World::DisableBehaviour(Behaviour& aBehaviour) {
    if (!aBehaviour._enableCalled) return;
    aBehaviour._enableCalled = false;
    aBehaviour.RefreshRuns();
    aBehaviour.OnDisable();
}

void World::OnBehaviourEnabledChanged(Behaviour& aBehaviour) {
    if (!aBehaviour._created || aBehaviour._removed) return;
    if (aBehaviour._enabled && aBehaviour.GetGameObject().ActiveInHierarchy()) EnableBehaviour(aBehaviour);
    else DisableBehaviour(aBehaviour);
}

void World::OnHierarchyActiveMaybeChanged(GameObject& aObject, bool aWasActive) {
    Transform* parent = aObject.GetTransform().Parent();
    bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    (void)aWasActive;
    RefreshActive(aObject, parentActive);
}

void World::RefreshActive(GameObject& aObject, bool aParentActive) {
    bool now = aObject._activeSelf && aParentActive;
    if (now == aObject._activeInHierarchy) return;
    aObject._activeInHierarchy = now;
    if (!_construction) {
        if (now) {
            if (InLoadedScene(aObject)) AwakeObject(aObject);
        } else {
            for (const auto& c : aObject._components)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    DisableBehaviour(*b);
                    _routines.StopAll(*b);
                }
        }
    }
    // Hooks above may have changed the object again: hand children its current state. The children
    // are copied first (hooks may reparent them), onto a stack the deeper levels share, so an
    // activation change allocates nothing once the stack has grown.
    const std::size_t first = _activationWalk.size();
    const std::vector<Transform*>& children = aObject.GetTransform().Children();
    _activationWalk.insert(_activationWalk.end(), children.begin(), children.end());
    const std::size_t last = _activationWalk.size();
    for (std::size_t i = first; i < last; ++i) RefreshActive(_activationWalk[i]->GetGameObject(), aObject._activeInHierarchy);
    _activationWalk.resize(first);
}

void World::MergePendingBehaviours() {
    // Creation sequences are unique, so a plain sort gives the stable order, and each list is
    // merged in place from its end: no temporary buffers.
    std::erase_if(_pendingBehaviours, [](Behaviour* b) { return b->_removed; });
    std::sort(_pendingBehaviours.begin(), _pendingBehaviours.end(), RunsBefore);
    auto mergeInto = [this](std::vector<Behaviour*>& aList) {
        std::size_t kept = aList.size();
        std::size_t pending = _pendingBehaviours.size();
        aList.resize(kept + pending);
        for (std::size_t to = kept + pending; pending > 0;) {
            Behaviour* next = _pendingBehaviours[pending - 1];
            if (kept > 0 && RunsBefore(next, aList[kept - 1])) aList[--to] = aList[--kept];
            else aList[--to] = _pendingBehaviours[--pending];
        }
    };
    mergeInto(_behaviours);
    for (auto& pass : _passes) mergeInto(pass);
    _pendingBehaviours.clear();
}

void World::RunPendingStarts() {
    // The two lists trade places and keep their storage, so behaviours waiting to be enabled cost
    // no allocation per frame. Creation sequences are unique, so an in-place sort gives the stable order.
    std::vector<ObjectRef<Behaviour>>& batch = _startBatch;
    batch.swap(_startQueue);
    std::sort(batch.begin(), batch.end(), [](const ObjectRef<Behaviour>& a, const ObjectRef<Behaviour>& b) {
        if (!a.Get() || !b.Get()) return a.Get() != nullptr && b.Get() == nullptr;
        return RunsBefore(a.Get(), b.Get());
    });
    for (auto& ref : batch) {
        Behaviour* b = ref.Get();
        if (!b || b->_started || b->_removed) continue;
        if (!b->IsActiveAndEnabled()) {
            _startQueue.push_back(ref);  // deferred until it is enabled and active
            continue;
        }
        b->_started = true;
        b->RefreshRuns();
        b->_startQueued = false;
        b->OnStart();
    }
    batch.clear();
}

template <class Hook>
void World::RunPass(Pass aPass, unsigned aHook, Hook aCall) {
    if (!_pendingBehaviours.empty()) MergePendingBehaviours();
    std::vector<Behaviour*>& list = _passes[aPass];
    // Behaviours created during the pass wait in the pending list, so indices stay valid.
    const std::size_t count = list.size();
    Behaviour* const* items = list.data();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (b->_runs) aCall(*b);
    }
    // A behaviour that left the hook as the base's no-op drops out of this pass for good.
    if (_unusedHooksSeen & aHook) {
        _unusedHooksSeen &= ~aHook;
        std::erase_if(list, [aHook](Behaviour* b) { return !b->UsesHook(aHook); });
    }
}

void World::OnHookUnused(unsigned aHook) { _unusedHooksSeen |= aHook; }

void World::JoinPhases(WorldModule& aModule) {
    for (auto& phase : _modulePhases) phase.push_back(&aModule);
    _phasesWithModules = (1u << WorldModule::kPhaseCount) - 1;
}

template <class Hook>
void World::RunModules(WorldModule::Phase aPhase, Hook aCall) {
    const unsigned bit = 1u << aPhase;
    if (!(_phasesWithModules & bit)) return;
    std::vector<WorldModule*>& list = _modulePhases[aPhase];
    // Indexed, and only the modules there when the phase began: a hook may add a module.
    const std::size_t count = list.size();
    bool anyUnused = false;
    for (std::size_t i = 0; i < count; ++i) {
        aCall(*list[i]);
        anyUnused |= !list[i]->UsesPhase(aPhase);
    }
    if (anyUnused) {
        std::erase_if(list, [aPhase](WorldModule* m) { return !m->UsesPhase(aPhase); });
        if (list.empty()) _phasesWithModules &= ~bit;
    }
}

void World::Frame(double aRealDeltaSeconds) {
    MakeCurrent();
    RunModules(WorldModule::kFrameStart, [](WorldModule& m) { m.OnFrameStart(); });
    _time.BeginFrame(aRealDeltaSeconds);
    // Each step below is skipped outright when it has nothing to do, so an idle world's frame
    // costs little beyond its passes.
    if (!_startQueue.empty()) RunPendingStarts();
    while (_time.ConsumeFixedStep()) {
        _time.SetInFixedStep(true);
        RunPass(kFixedPass, Behaviour::kFixedUpdateHook, [](Behaviour& b) { b.OnFixedUpdate(); });
        RunModules(WorldModule::kFixedStep, [this](WorldModule& m) { m.OnFixedStep(_time.FixedDeltaTime()); });
        _time.SetInFixedStep(false);
    }
    if (!_startQueue.empty()) RunPendingStarts();
    RunModules(WorldModule::kUiEvents, [](WorldModule& m) { m.OnUiEvents(); });
    RunPass(kUpdatePass, Behaviour::kUpdateHook, [](Behaviour& b) { b.OnUpdate(); });
    _routines.Run(_time);
    RunModules(WorldModule::kTweens, [](WorldModule& m) { m.OnTweens(); });
    RunModules(WorldModule::kLayout, [](WorldModule& m) { m.OnLayout(); });
    RunPass(kLatePass, Behaviour::kLateUpdateHook, [](Behaviour& b) { b.OnLateUpdate(); });
    RunModules(WorldModule::kSceneWork, [](WorldModule& m) { m.OnSceneWork(); });
    if (!_destroyQueue.empty() || !_timedDestroys.empty()) ProcessDestroys();
}

void World::SetApplicationPaused(bool aPaused) {
    if (!_pendingBehaviours.empty()) MergePendingBehaviours();
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (!b->_removed && b->IsActiveAndEnabled()) b->OnApplicationPause(aPaused);
    }
}

// ---- finds ----

bool World::Searchable(const GameObject& aObject, bool aIncludeInactive) const {
    return InLoadedScene(aObject) && (aIncludeInactive || aObject._activeInHierarchy);
}

GameObject* World::Find(std::string_view aName) const {
    for (const auto& o : _objects)
        if (Searchable(*o, false) && o->Name() == aName) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view aTag) const {
    for (const auto& o : _objects)
        if (Searchable(*o, false) && o->_tag == aTag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view aTag) const {
    std::vector<GameObject*> found;
    for (const auto& o : _objects)
        if (Searchable(*o, false) && o->_tag == aTag) found.push_back(o.get());
    return found;
}

// ---- destruction ----

void World::Destroy(Object* aObject, float aDelay) {
    if (!aObject) return;
    if (auto* t = dynamic_cast<Transform*>(aObject)) {
        Log::Error("Destroy: a Transform cannot be removed from its object; destroy the object instead", t);
        return;
    }
    if (aDelay > 0.0f) {
        _timedDestroys.push_back({ObjectRef<Object>(aObject), _time.TimeSinceStart() + aDelay});
        return;
    }
    if (aObject->IsDestroyRequested()) return;
    aObject->MarkDestroyRequested();
    _destroyQueue.emplace_back(aObject);
}

void World::ProcessDestroys() {
    if (!_timedDestroys.empty()) {
        double now = _time.TimeSinceStart();
        std::vector<Object*> due = Borrow(_destroyStorage.due);
        std::erase_if(_timedDestroys, [&](const TimedDestroy& d) {
            if (d.dueTime > now + 1e-9 && d.target) return false;
            if (Object* o = d.target.Get()) due.push_back(o);
            return true;
        });
        for (Object* o : due) Destroy(o);
        GiveBack(_destroyStorage.due, due);
    }
    while (!_destroyQueue.empty()) {
        // The queue takes the batch's old storage for what the hooks destroy next.
        std::vector<ObjectRef<Object>> batch = Borrow(_destroyStorage.batch);
        batch.swap(_destroyQueue);
        std::vector<GameObject*> objects = Borrow(_destroyStorage.objects);
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) CollectForDestroy(*go, objects);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
        DestroyObjects(objects);
        GiveBack(_destroyStorage.objects, objects);
        GiveBack(_destroyStorage.batch, batch);
    }
}

void World::DestroyImmediate(GameObject& aObject) {
    std::vector<GameObject*> objects = Borrow(_destroyStorage.objects);
    CollectForDestroy(aObject, objects);
    DestroyObjects(objects);
    GiveBack(_destroyStorage.objects, objects);
}

void World::CollectForDestroy(GameObject& aObject, std::vector<GameObject*>& aOut) {
    aObject.VisitSubtree(true, [&](const GameObject& o) {
        aOut.push_back(const_cast<GameObject*>(&o));
        return true;
    });
}

void World::ForgetBehaviour(Behaviour& aBehaviour) {
    _routines.Forget(aBehaviour);
    aBehaviour._removed = true;
    aBehaviour.RefreshRuns();
}

void World::DestroyComponentNow(Component& aComponent) {
    GameObject& owner = aComponent.GetGameObject();
    auto* behaviour = dynamic_cast<Behaviour*>(&aComponent);
    if (behaviour) DisableBehaviour(*behaviour);
    if (aComponent._created) aComponent.OnDestroy();
    // By index: a sibling's hook may add components.
    for (std::size_t i = 0; i < owner._components.size(); ++i)
        if (Component* sibling = owner._components[i].get(); sibling != &aComponent) sibling->OnSiblingDestroying(aComponent);
    if (behaviour) ForgetBehaviour(*behaviour);
    std::erase_if(_behaviours, [&](Behaviour* b) { return b == behaviour; });
    for (auto& pass : _passes) std::erase_if(pass, [&](Behaviour* b) { return b == behaviour; });
    std::erase_if(_pendingBehaviours, [&](Behaviour* b) { return b == behaviour; });
    std::erase_if(owner._components, [&](const std::unique_ptr<Component>& c) { return c.get() == &aComponent; });
}

void World::DestroyObjects(std::vector<GameObject*>& aObjects) {
    if (aObjects.empty()) return;
    // Each object once, and never one that a pass already under way (whose hooks started this
    // one) is freeing: that pass still holds it.
    const int pass = ++_lastDestroyPass;
    std::erase_if(aObjects, [pass](GameObject* o) {
        if (o->_destroyPass != 0) return true;
        o->_destroyPass = pass;
        return false;
    });
    for (GameObject* o : aObjects) o->MarkDestroyRequested();
    // Hooks first, while every object of the batch still exists.
    for (GameObject* o : aObjects)
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->_components[i].get())) DisableBehaviour(*b);
    for (GameObject* o : aObjects)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._created) c.OnDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(&c)) ForgetBehaviour(*b);
        }
    // Unlink from the hierarchy and the scenes.
    auto dying = [pass](const GameObject* o) { return o->_destroyPass == pass; };
    for (GameObject* o : aObjects) {
        Transform& t = o->GetTransform();
        if (t.Parent() && !dying(&t.Parent()->GetGameObject())) t.DetachFromParent();
        if (!t.Parent() && o->_scene) o->_scene->RemoveRoot(*o);
    }
    std::erase_if(_behaviours, [](Behaviour* b) { return b->_removed; });
    for (auto& list : _passes) std::erase_if(list, [](Behaviour* b) { return b->_removed; });
    std::erase_if(_pendingBehaviours, [](Behaviour* b) { return b->_removed; });
    std::vector<std::unique_ptr<GameObject>> freed = Borrow(_destroyStorage.freed);
    std::erase_if(_objects, [&](std::unique_ptr<GameObject>& o) {
        if (!dying(o.get())) return false;
        freed.push_back(std::move(o));
        return true;
    });
    GiveBack(_destroyStorage.freed, freed);
}

// ---- facades ----

void Destroy(Object* aObject, float aDelay) { World::Current().Destroy(aObject, aDelay); }

} // namespace Engine
