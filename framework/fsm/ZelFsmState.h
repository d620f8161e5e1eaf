#pragma once
// The base of every state behaviour. A state lives on its own object under the agent's object,
// which is active exactly while the state is current. All operations do nothing by default.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Zelkit::Fsm {

class ZelFsmState : public Engine::Behaviour {
public:
    // Once, after the state's object is made; aAgent is the agent's object.
    virtual void Create(Engine::GameObject& aAgent) {}
    virtual void Enter() {}
    // Every frame while the state is current, from the agent's per-frame hook.
    virtual void Execute() {}
    virtual void Exit() {}

protected:
    ZelFsmState() = default;
};

} // namespace Zelkit::Fsm
