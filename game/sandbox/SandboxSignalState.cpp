/*
 * Times one state of a state machine: Enter restarts the clock, and Execute asks the agent for
 * nextState once `seconds` have passed.
 */
#include "game/sandbox/SandboxSignalState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void SandboxSignalState::Fields(Engine::FieldList<SandboxSignalState>& aFields) {
    aFields.Add("seconds", &SandboxSignalState::seconds).Add("nextState", &SandboxSignalState::nextState);
}

void SandboxSignalState::Create(Engine::GameObject& aAgent) { _agent = aAgent.GetComponent<Zelkit::Fsm::ZelFsmAgent>(); }

void SandboxSignalState::Enter() { _elapsed = 0.0f; }

void SandboxSignalState::Execute() {
    _elapsed += Engine::Time::Current().DeltaTime();
    // Only Enter resets the clock, so the request repeats on each later Execute.
    if (_elapsed < seconds || !_agent) return;
    _agent->PerformState(nextState);
}

} // namespace Velqor
