/*
 * Passes a behaviour's requests on to its world. Changes of the enabled flag and of unused hooks
 * are recorded here first and then reported, while routines and delayed calls are held by the
 * world's routine runner under this behaviour.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void Behaviour::SetEnabled(bool aEnabled) {
    if (_enabled == aEnabled) return;
    _enabled = aEnabled;
    // Before it is attached there is no world to tell, so only the flag changes.
    if (IsAttached()) GetWorld().OnBehaviourEnabledChanged(*this);
}

// The base hooks call this when they run, so an override that calls its base version also marks
// its hook as unused.
void Behaviour::MarkHookUnused(unsigned aHook) {
    _unusedHooks |= aHook;
    if (IsAttached()) GetWorld().OnHookUnused(aHook);
}

bool Behaviour::IsActiveAndEnabled() const { return _enabled && GetGameObject().ActiveInHierarchy(); }

RoutineId Behaviour::StartRoutine(Routine aRoutine) {
    // Deactivation ends routines, so one started on an inactive object would outlive that rule.
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Error("StartRoutine: the object is inactive, so the routine was not started", this);
        return 0;
    }
    return GetWorld().Routines().Start(*this, std::move(aRoutine));
}

void Behaviour::StopRoutine(RoutineId aId) { GetWorld().Routines().Stop(aId); }

void Behaviour::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

void Behaviour::Invoke(std::string aName, std::function<void()> aCall, float aSeconds) {
    GetWorld().Routines().Invoke(*this, std::move(aName), std::move(aCall), aSeconds);
}

// A name ends the calls under that name; the null passed below ends them all.
void Behaviour::CancelInvoke(const std::string& aName) { GetWorld().Routines().CancelInvoke(*this, &aName); }

void Behaviour::CancelInvoke() { GetWorld().Routines().CancelInvoke(*this, nullptr); }

bool Behaviour::IsInvoking(const std::string& aName) const { return GetWorld().Routines().IsInvoking(*this, aName); }

} // namespace Engine
