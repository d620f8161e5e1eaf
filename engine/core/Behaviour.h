#pragma once
// A script component: an enabled flag, the per-frame hooks, routines and delayed invocations.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

class Collider;
struct Contact;

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool aEnabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Hooks. Creation (OnCreate) and OnDestroy come from Component.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() { MarkHookUnused(kFixedUpdateHook); }
    virtual void OnUpdate() { MarkHookUnused(kUpdateHook); }
    virtual void OnLateUpdate() { MarkHookUnused(kLateUpdateHook); }
    virtual void OnApplicationPause(bool aPaused) {}
    virtual void OnContactEnter(const Contact& aContact) { MarkHookUnused(kContactEnterHook); }
    virtual void OnTriggerEnter(Collider& aOther) { MarkHookUnused(kTriggerEnterHook); }
    virtual void OnTriggerStay(Collider& aOther) { MarkHookUnused(kTriggerStayHook); }
    virtual void OnTriggerExit(Collider& aOther) { MarkHookUnused(kTriggerExitHook); }

    // Routines run their first step inside this call; they end with the behaviour,
    // when its object is deactivated, or when stopped. An inactive object starts none (id 0).
    RoutineId StartRoutine(Routine aRoutine);
    void StopRoutine(RoutineId aId);
    void StopAllRoutines();

    // Runs aCall after aSeconds of scaled time, keyed by aName. Kept apart from routines:
    // StopAllRoutines leaves it; CancelInvoke and the behaviour's destruction end it.
    void Invoke(std::string aName, std::function<void()> aCall, float aSeconds);
    void CancelInvoke(const std::string& aName);
    void CancelInvoke();
    bool IsInvoking(const std::string& aName) const;

    bool IsStarted() const { return _started; }
    bool UsesHook(unsigned aHook) const { return (_unusedHooks & aHook) == 0; }

    static constexpr unsigned kFixedUpdateHook = 1u;
    static constexpr unsigned kUpdateHook = 2u;
    static constexpr unsigned kLateUpdateHook = 4u;
    static constexpr unsigned kContactEnterHook = 8u;
    static constexpr unsigned kTriggerEnterHook = 16u;
    static constexpr unsigned kTriggerStayHook = 32u;
    static constexpr unsigned kTriggerExitHook = 64u;

private:
    friend class World;
    // A hook left as the base's no-op tells the world to skip this behaviour in that pass (and the
    // physics to skip it for that callback).
    void MarkHookUnused(unsigned aHook);
    // Whether the passes call this behaviour: OnEnable ran and OnDisable has not, it started, and
    // it was not destroyed. Kept in one flag so a pass tests one byte per behaviour.
    void RefreshRuns() { _runs = _enableCalled && _started && !_removed; }

    bool _enabled = true;
    bool _removed = false;       // destroyed: dropped from the world's lists before it is freed
    bool _started = false;
    bool _startQueued = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _runs = false;
    unsigned _unusedHooks = 0;
    long long _sequence = 0;     // creation order, for stable pass order
    int _order = 0;              // execution order, read once at creation
};

} // namespace Engine
