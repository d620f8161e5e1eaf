/*
 * Turns a preset into a running state machine made of child objects, of which only the current
 * state's is meant to be active. Building adds the states first, entering the default one as it is
 * added, and then the transitions, whose indices depend on which states could be built. Afterwards
 * the frame update executes the current state, and a change of state leaves the old one before
 * entering the new. The state list, the current and default indices and the transition pairs all
 * refer to the same positions, so whatever alters the list must adjust the others.
 */
#include "framework/fsm/ZelFsmAgent.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "framework/logging/Z.h"

namespace Zelkit::Fsm {

using Core::Z;

namespace {

// Deactivated first: a destroyed object lives to the end of the frame and must do no work meanwhile.
void DestroyStateObject(ZelFsmState& aState) {
    Engine::GameObject& object = aState.GetGameObject();
    object.SetActive(false);
    object.GetWorld().Destroy(&object);
}

} // namespace

void ZelFsmAgent::Fields(Engine::FieldList<ZelFsmAgent>& aFields) {
    aFields.Add("finiteStateMachinePreset", &ZelFsmAgent::finiteStateMachinePreset).Add("debugLog", &ZelFsmAgent::debugLog);
}

void ZelFsmAgent::OnCreate() {
    _currentStateIndex = -1;
    // Without a preset the agent stays empty and updates do nothing, but states can still be added
    // through AddState.
    if (!finiteStateMachinePreset) {
        Z::Warning("ZelFsmAgent `" + GetGameObject().Name() + "` have no FSM preset.");
        return;
    }
    Build(*finiteStateMachinePreset);
}

void ZelFsmAgent::Build(const ZelFsmPreset& aPreset) {
    // Preset index -> agent index (-1: left out), so that transitions and the default keep
    // naming the states the preset means.
    std::vector<int> built(aPreset.states.size(), -1);
    for (std::size_t i = 0; i < aPreset.states.size(); ++i) {
        const ZelFsmPreset::StateItem& item = aPreset.states[i];
        ZelFsmState* state = BuildState(aPreset, item);
        if (state == nullptr) continue;
        // Taken before AddState appends, so the count is the index the new state is about to get.
        // If the second of three states cannot be built, built becomes {0, -1, 1}, and a preset
        // transition 2 to 0 is stored as 1 to 0.
        built[i] = StateCount();
        // The first default that was actually built wins; one that was left out does not use up
        // the place. AddState enters it at once, before the later states and the transitions are
        // in place.
        const bool isDefault = item.isDefault && _defaultStateIndex < 0;
        if (item.isDefault && !isDefault)
            Z::Warning("ZelFsmAgent `" + aPreset.Name() + "`: the state `" + item.name + "` is marked default too; `" +
                       StateName(_defaultStateIndex) + "` is the one entered.");
        AddState(state, isDefault);
    }
    const int presetStates = static_cast<int>(aPreset.states.size());
    for (const ZelFsmPreset::TransitionItem& transition : aPreset.transitions) {
        const bool inside = transition.fromStateIndex >= 0 && transition.fromStateIndex < presetStates &&
                            transition.toStateIndex >= 0 && transition.toStateIndex < presetStates;
        // Assert takes the failure condition, not the expected one. It does not replace the check
        // below, which keeps a bad index from reaching the lookups in built.
        Z::Assert(!inside, Z::Format("ZelFsmAgent `{0}` have a transition from {1} to {2} outside its {3} states!", aPreset.Name(),
                                     transition.fromStateIndex, transition.toStateIndex, presetStates));
        if (!inside) continue;
        const int from = built[static_cast<std::size_t>(transition.fromStateIndex)];
        const int to = built[static_cast<std::size_t>(transition.toStateIndex)];
        if (from >= 0 && to >= 0) AddTransition(from, to);  // a left-out state was reported already
    }
}

ZelFsmState* ZelFsmAgent::BuildState(const ZelFsmPreset& aPreset, const ZelFsmPreset::StateItem& aItem) {
    const bool noPrefab = !aItem.prefab || aItem.prefab->Root() == nullptr;
    Z::Assert(noPrefab, "ZelFsmAgent `" + aPreset.Name() + "` have no state prefab for `" + aItem.name + "` state!");
    if (noPrefab) return nullptr;
    Engine::GameObject* clone = Engine::Instantiate(*aItem.prefab, &GetTransform(), true);
    ZelFsmState* state = clone != nullptr ? clone->GetComponent<ZelFsmState>() : nullptr;
    Z::Assert(state == nullptr, "ZelFsmAgent `" + aPreset.Name() + "`: the state object `" + aItem.name +
                                    "` have no `ZelFsmState` component!");
    if (state == nullptr) {
        // This clone never enters the state list, so Clear and RemoveState could not find it
        // later; it has to be destroyed here.
        if (clone != nullptr) clone->GetWorld().DestroyImmediate(*clone);
        return nullptr;
    }
    clone->SetName(aItem.name);
    state->Create(GetGameObject());
    // States wait inactive until Enter switches their object on.
    clone->SetActive(false);
    return state;
}

void ZelFsmAgent::OnUpdate() {
    if (_currentStateIndex < 0) return;
    // A current state whose reference reads null is skipped; the index keeps its value until
    // another state is entered or the state list is changed.
    if (ZelFsmState* state = _currentState.Get()) state->Execute();
}

ZelFsmState* ZelFsmAgent::State(int aIndex) const {
    if (aIndex < 0 || aIndex >= StateCount()) return nullptr;
    return _states[static_cast<std::size_t>(aIndex)].Get();
}

std::string ZelFsmAgent::StateName(int aIndex) const {
    const ZelFsmState* state = State(aIndex);
    return state != nullptr ? state->GetGameObject().Name() : std::to_string(aIndex);
}

void ZelFsmAgent::AddState(ZelFsmState* aState, bool aIsDefault) {
    if (aState == nullptr) return;
    if (Contains(aState)) {
        if (debugLog) Z::Warning("Can't to add state `" + aState->GetGameObject().Name() + "` because it is already exists!");
        return;
    }
    _states.emplace_back(aState);
    if (!aIsDefault) return;
    const int index = StateCount() - 1;
    // Only the first default is remembered, yet a later one is still entered: with state 0 as
    // default and current, adding a default at index 2 leaves 0 and enters 2, while the default
    // index stays 0.
    if (_defaultStateIndex < 0) _defaultStateIndex = index;
    // Only the current state's object may be active.
    if (ZelFsmState* previous = _currentState.Get()) {
        previous->Exit();
        previous->GetGameObject().SetActive(false);
    }
    Enter(index);
}

bool ZelFsmAgent::Contains(const ZelFsmState* aState) const {
    // Null is ruled out first, since it would otherwise match a stored reference that reads null.
    return aState != nullptr && std::any_of(_states.begin(), _states.end(), [&](const Engine::ObjectRef<ZelFsmState>& aRef) {
               return aRef.Get() == aState;
           });
}

void ZelFsmAgent::RemoveState(ZelFsmState* aState) {
    const auto found = std::find_if(_states.begin(), _states.end(),
                                    [&](const Engine::ObjectRef<ZelFsmState>& aRef) { return aRef.Get() == aState; });
    // The null test matters even after a successful search, because a null argument can match a
    // reference that reads null.
    if (aState == nullptr || found == _states.end()) return;
    const int index = static_cast<int>(found - _states.begin());
    if (index == _currentStateIndex) {
        _currentState = nullptr;
        _currentStateIndex = -1;
    } else if (_currentStateIndex > index) {
        --_currentStateIndex;
    }
    // No other state is promoted when the default goes; the place stays free for the next default
    // passed to AddState.
    if (_defaultStateIndex == index) _defaultStateIndex = -1;
    else if (_defaultStateIndex > index) --_defaultStateIndex;
    DestroyStateObject(*aState);
    _states.erase(found);
    // Pairs touching the removed state go before the rest are renumbered; in the other order, a
    // pair naming the state behind it would take on the removed index and be dropped too. Removing
    // state 1 from 0 to 1, 1 to 2 and 2 to 0 leaves only the last, as 1 to 0.
    std::erase_if(_transitions, [&](const Pair& aPair) { return aPair.from == index || aPair.to == index; });
    for (Pair& pair : _transitions) {
        if (pair.from > index) --pair.from;
        if (pair.to > index) --pair.to;
    }
}

void ZelFsmAgent::AddTransition(int aFromStateIndex, int aToStateIndex) {
    if (debugLog && ContainsTransition(aFromStateIndex, aToStateIndex))
        Z::Warning("Transition from `" + StateName(aFromStateIndex) + "` to `" + StateName(aToStateIndex) + " already exists!");
    // A duplicate is stored all the same, so a pair added twice stays allowed until
    // RemoveTransition has been called twice. The indices are not checked here; PerformState
    // checks its target.
    _transitions.push_back({aFromStateIndex, aToStateIndex});
}

bool ZelFsmAgent::ContainsTransition(int aFromStateIndex, int aToStateIndex) const {
    return std::any_of(_transitions.begin(), _transitions.end(),
                       [&](const Pair& aPair) { return aPair.from == aFromStateIndex && aPair.to == aToStateIndex; });
}

void ZelFsmAgent::RemoveTransition(int aFromStateIndex, int aToStateIndex) {
    const auto found = std::find_if(_transitions.begin(), _transitions.end(), [&](const Pair& aPair) {
        return aPair.from == aFromStateIndex && aPair.to == aToStateIndex;
    });
    if (found != _transitions.end()) _transitions.erase(found);
}

bool ZelFsmAgent::PerformState(int aToStateIndex, bool aForce) {
    ZelFsmState* target = State(aToStateIndex);
    if (target == nullptr) return false;
    ZelFsmState* current = _currentState.Get();
    // With no current state this looks for a pair starting at -1, which Build never adds, so after
    // the current state is removed a move normally needs aForce. Force skips only this test, not
    // the target check above.
    if (!aForce && !ContainsTransition(_currentStateIndex, aToStateIndex)) {
        if (debugLog && current != nullptr)
            Z::Warning("Can't find transition from `" + StateName(_currentStateIndex) + "` to `" + StateName(aToStateIndex) +
                       "` state!");
        return false;
    }
    // Exit runs while the object is still active. A target equal to the current state is not
    // special: when allowed, it is left, switched off, switched on and entered again.
    if (current != nullptr) {
        current->Exit();
        current->GetGameObject().SetActive(false);
    }
    Enter(aToStateIndex);
    return true;
}

// The index must name a state that State() can return, as there is no null check here;
// PerformState tests its target first, and AddState passes the one it has just appended.
void ZelFsmAgent::Enter(int aIndex) {
    ZelFsmState* state = State(aIndex);
    _currentStateIndex = aIndex;
    _currentState = state;
    state->GetGameObject().SetActive(true);
    // Comes last, so that a state's Enter finds its object active and itself current, and a
    // PerformState called from there looks up transitions from the right index.
    state->Enter();
}

void ZelFsmAgent::Clear() {
    _currentState = nullptr;
    _currentStateIndex = -1;
    _defaultStateIndex = -1;
    for (const Engine::ObjectRef<ZelFsmState>& state : _states)
        if (ZelFsmState* alive = state.Get()) DestroyStateObject(*alive);
    _states.clear();
    // Pairs are bare indices, so any left behind would apply to whichever states are added next,
    // whose numbering starts at 0 again. The preset is not rebuilt, as Build is called only from
    // OnCreate.
    _transitions.clear();
}

} // namespace Zelkit::Fsm
