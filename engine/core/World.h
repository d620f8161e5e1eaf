#pragma once
// The world: owns every scene object, runs the lifecycle hooks and the frame in a fixed order.
#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"

namespace Engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades (Time, finds, Destroy, and the scene module's Instantiate) act on.
    static World& Current();
    static World* TryCurrent();
    void MakeCurrent();

    Time& GetTime() { return _time; }
    RoutineScheduler& Routines() { return _routines; }
    ProjectSettings& Settings() { return _settings; }
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int aWidth, int aHeight);

    // Scenes. Unparented new objects go to the active scene (made on demand).
    Scene& CreateScene(std::string aName, bool aLoaded = true);
    Scene& ActiveScene();
    void SetActiveScene(Scene& aScene);
    Scene* FindScene(std::string_view aName) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // Marks a scene built under construction as loaded and runs its objects' creation hooks.
    void ActivateScene(Scene& aScene);
    // Destroys every object of the scene at once (with their hooks) and forgets the scene.
    void UnloadScene(Scene& aScene);
    // Destroys at most aBudget objects of the scene (with their hooks), descendants before their
    // ancestors, and returns how many remain; a scene left empty is forgotten.
    std::size_t UnloadScenePart(Scene& aScene, std::size_t aBudget);
    // The scene's objects, its roots' whole trees included.
    std::size_t ObjectCountIn(const Scene& aScene) const;

    // Objects.
    GameObject& CreateGameObject(std::string aName, Transform* aParent = nullptr);
    // Objects and components go at the end of the frame (or after aDelay seconds of scaled time).
    void Destroy(Object* aObject, float aDelay = 0.0f);
    // Destroys now, hooks included; for loaders undoing a failed build and for teardown.
    void DestroyImmediate(GameObject& aObject);

    // While a construction scope is open, new objects get no hooks; the scope's end (or
    // ActivateScene for a loader's scene) runs them.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& aWorld, Scene* aTarget = nullptr);
        ~ConstructionScope();
        // Leaves the hooks to ActivateScene (a loader that will activate a whole scene).
        void KeepDormant() { _dormant = true; }
        const std::vector<ObjectRef<GameObject>>& Built() const { return _built; }

    private:
        friend class World;
        World& _world;
        ConstructionScope* _outer;
        Scene* _target;
        std::vector<ObjectRef<GameObject>> _built;
        bool _dormant = false;
    };

    GameObject* Find(std::string_view aName) const;
    GameObject* FindWithTag(std::string_view aTag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view aTag) const;
    template <class T>
    T* FindObjectOfType(bool aIncludeInactive = false) const {
        for (const auto& o : _objects) {
            if (!Searchable(*o, aIncludeInactive)) continue;
            for (const auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    auto* b = dynamic_cast<Behaviour*>(c.get());
                    if (aIncludeInactive || !b || b->Enabled()) return t;
                }
        }
        return nullptr;
    }
    std::size_t ObjectCount() const { return _objects.size(); }

    // Modules, looked up by type; they live until the world ends, after every object.
    template <class T, class... Args>
    T& AddModule(Args&&... aArgs) {
        auto module = std::make_unique<T>(std::forward<Args>(aArgs)...);
        T& raw = *module;
        _moduleIndex[std::type_index(typeid(T))] = module.get();
        JoinPhases(raw);
        _modules.push_back(std::move(module));
        return raw;
    }
    template <class T>
    T* GetModule() const {
        auto it = _moduleIndex.find(std::type_index(typeid(T)));
        return it == _moduleIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One whole frame: input, clocks, first-frame hooks, physics steps, UI events, per-frame
    // hooks, routines, tweens, layout, after-all hooks, scene work, destroys.
    void Frame(double aRealDeltaSeconds);
    void SetApplicationPaused(bool aPaused);

    // Called by objects and behaviours when their state changes.
    void OnComponentAdded(Component& aComponent);
    void OnBehaviourEnabledChanged(Behaviour& aBehaviour);
    void OnHierarchyActiveMaybeChanged(GameObject& aObject, bool aWasActive);
    // A behaviour's hook turned out to be the base's no-op; its pass drops it after the walk.
    void OnHookUnused(unsigned aHook);

private:
    static bool RunsBefore(const Behaviour* a, const Behaviour* b);
    static bool InLoadedScene(const GameObject& aObject);
    bool Searchable(const GameObject& aObject, bool aIncludeInactive) const;
    void CreateComponent(Component& aComponent);
    void AwakeObject(GameObject& aObject);
    void EnableBehaviour(Behaviour& aBehaviour);
    void DisableBehaviour(Behaviour& aBehaviour);
    void RefreshActive(GameObject& aObject, bool aParentActive);
    void MergePendingBehaviours();
    void RunPendingStarts();
    enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
    template <class Hook>
    void RunPass(Pass aPass, unsigned aHook, Hook aCall);
    // A new module takes part in every phase until its hook there proves to be the base's no-op.
    void JoinPhases(WorldModule& aModule);
    template <class Hook>
    void RunModules(WorldModule::Phase aPhase, Hook aCall);
    void ProcessDestroys();
    void CollectForDestroy(GameObject& aObject, std::vector<GameObject*>& aOut);
    // Every object of the scene, each before its descendants.
    std::vector<GameObject*> SceneMembers(const Scene& aScene);
    void ForgetScene(Scene& aScene);
    void DestroyObjects(std::vector<GameObject*>& aObjects);
    void DestroyComponentNow(Component& aComponent);
    void ForgetBehaviour(Behaviour& aBehaviour);

    Time _time;
    RoutineScheduler _routines;
    ProjectSettings _settings;
    int _screenWidth = 414;
    int _screenHeight = 896;
    int _nextSceneHandle = 1;
    long long _nextSequence = 1;

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<Behaviour*> _behaviours;                // by execution order, then creation
    // Per pass, the behaviours that implement its hook, in the same order.
    std::array<std::vector<Behaviour*>, kPassCount> _passes;
    std::vector<Behaviour*> _pendingBehaviours;         // created during a pass, merged before the next
    unsigned _unusedHooksSeen = 0;                      // hooks some behaviour left unused since its pass ran
    std::vector<ObjectRef<Behaviour>> _startQueue;
    std::vector<ObjectRef<Behaviour>> _startBatch;      // the queue being run; kept for its storage
    // Children being handed an activation change, one stretch per level of the walk; kept for its storage.
    std::vector<Transform*> _activationWalk;
    std::vector<ObjectRef<Object>> _destroyQueue;
    struct TimedDestroy {
        ObjectRef<Object> target;
        double dueTime;
    };
    std::vector<TimedDestroy> _timedDestroys;
    // Storage the destroy passes borrow and give back, so a pass allocates nothing once it has
    // grown; a pass started from another's hooks finds it lent out and uses its own.
    struct DestroyStorage {
        std::vector<ObjectRef<Object>> batch;
        std::vector<GameObject*> objects;
        std::vector<std::unique_ptr<GameObject>> freed;
        std::vector<Object*> due;
    };
    DestroyStorage _destroyStorage;
    int _lastDestroyPass = 0;
    ConstructionScope* _construction = nullptr;

    std::vector<std::unique_ptr<WorldModule>> _modules;
    std::unordered_map<std::type_index, WorldModule*> _moduleIndex;
    // Per phase, the modules that implement its hook, in the order they were added; and one bit per
    // phase that has any, so a frame skips the others with one test each.
    std::array<std::vector<WorldModule*>, WorldModule::kPhaseCount> _modulePhases;
    unsigned _phasesWithModules = 0;
};

// Static facades over the current world.
void Destroy(Object* aObject, float aDelay = 0.0f);
template <class T>
T* FindObjectOfType(bool aIncludeInactive = false) {
    return World::Current().FindObjectOfType<T>(aIncludeInactive);
}

} // namespace Engine
