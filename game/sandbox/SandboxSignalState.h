#pragma once
// Sandbox only: one state of the signal light's state machine. Its object is the lamp lit while
// the state is current; after its time it asks the agent for the next state, along the preset's
// transitions.
#include "engine/core/ObjectRef.h"
#include "framework/fsm/ZelFsmAgent.h"
#include "framework/fsm/ZelFsmState.h"

namespace Engine {
template <class T>
class FieldList;
} // namespace Engine

namespace Velqor {

class SandboxSignalState : public Zelkit::Fsm::ZelFsmState {
public:
    float seconds = 2.0f;  // how long the state lasts
    int nextState = 0;     // the agent's index of the state that follows

    static void Fields(Engine::FieldList<SandboxSignalState>& aFields);

    void Create(Engine::GameObject& aAgent) override;
    void Enter() override;
    void Execute() override;

private:
    Engine::ObjectRef<Zelkit::Fsm::ZelFsmAgent> _agent;
    float _elapsed = 0.0f;
};

} // namespace Velqor
