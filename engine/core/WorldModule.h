#pragma once
// An engine service that takes part in the world's frame (input, physics, UI, tweens, scene loading).
namespace Engine {

class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual void OnFrameStart() {}
    // After the behaviours' physics-step hooks: simulate one step and report contacts.
    virtual void OnFixedStep(float aStep) {}
    virtual void OnUiEvents() {}
    virtual void OnTweens() {}
    virtual void OnLayout() {}
    virtual void OnSceneWork() {}
};

} // namespace Engine
