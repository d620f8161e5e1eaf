#pragma once
// The component that owns a state machine: it builds the states of its preset as child objects
// when its object is created, enters the default state and runs the current state every frame.
// States change only through PerformState along an allowed transition (or forced).
//
// Indices are the positions in the agent's list of states. Preset states that cannot be built are
// left out, and the preset's transitions and default are translated to the states that were
// built; removing a state renumbers the ones behind it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetRef.h"
#include "framework/fsm/ZelFsmPreset.h"
#include "framework/fsm/ZelFsmState.h"

namespace Engine {
template <class T>
class FieldList;
} // namespace Engine

namespace Zelkit::Fsm {

class ZelFsmAgent : public Engine::Behaviour {
public:
    struct Pair {
        int from = -1;
        int to = -1;
    };

    Engine::AssetRef<ZelFsmPreset> finiteStateMachinePreset;
    bool debugLog = false;  // warnings about duplicate and refused transitions

    static void Fields(Engine::FieldList<ZelFsmAgent>& aFields);

    int DefaultStateIndex() const { return _defaultStateIndex; }
    int CurrentStateIndex() const { return _currentStateIndex; }
    ZelFsmState* CurrentState() const { return _currentState.Get(); }
    int StateCount() const { return static_cast<int>(_states.size()); }
    ZelFsmState* State(int aIndex) const;
    const std::vector<Pair>& Transitions() const { return _transitions; }

    // Appends a state; a default one becomes current at once (the state current before is left).
    void AddState(ZelFsmState* aState, bool aIsDefault);
    bool Contains(const ZelFsmState* aState) const;
    // Destroys the state's object; a current state is left without Exit, leaving no current state.
    void RemoveState(ZelFsmState* aState);
    void AddTransition(int aFromStateIndex, int aToStateIndex);
    bool ContainsTransition(int aFromStateIndex, int aToStateIndex) const;
    // Removes the first matching pair, if any.
    void RemoveTransition(int aFromStateIndex, int aToStateIndex);
    // Leaves the current state and enters the target when a transition allows it or aForce is set.
    // A target outside the states is refused.
    bool PerformState(int aToStateIndex, bool aForce = false);
    // No current state, no states (their objects destroyed), no transitions. No Exit is called.
    void Clear();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Build(const ZelFsmPreset& aPreset);
    ZelFsmState* BuildState(const ZelFsmPreset& aPreset, const ZelFsmPreset::StateItem& aItem);
    void Enter(int aIndex);
    // The state's name, or its index when there is no state there.
    std::string StateName(int aIndex) const;

    std::vector<Engine::ObjectRef<ZelFsmState>> _states;
    Engine::ObjectRef<ZelFsmState> _currentState;
    int _currentStateIndex = -1;
    int _defaultStateIndex = -1;
    std::vector<Pair> _transitions;
};

} // namespace Zelkit::Fsm
