#pragma once
// The scene component that starts a game built on the framework. When its object is created it
// makes the injection container, makes it the global injector and hands it to Configure, where the
// game registers its shared objects. It runs before every other behaviour of its scene (execution
// order -1000), so everything after it can inject. A subclass with a creation hook of its own
// calls this one first.
#include "engine/core/Behaviour.h"
#include "framework/inject/IInjectContainer.h"

namespace Zelkit::Inject {

class ZelAbstractBootstrapper : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;

    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnCreate() override;

    virtual void Configure(IInjectContainer& aContainer) = 0;
};

} // namespace Zelkit::Inject
