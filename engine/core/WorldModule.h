#pragma once
// An engine service that takes part in the world's frame (input, physics, UI, tweens, scene loading).
namespace Engine {

class WorldModule {
public:
    // The frame's module phases, in frame order.
    enum Phase : unsigned { kFrameStart, kFixedStep, kUiEvents, kTweens, kLayout, kSceneWork, kPhaseCount };

    virtual ~WorldModule() = default;
    virtual void OnFrameStart() { MarkUnused(kFrameStart); }
    // After the behaviours' physics-step hooks: simulate one step and report contacts.
    virtual void OnFixedStep(float aStep) { MarkUnused(kFixedStep); }
    virtual void OnUiEvents() { MarkUnused(kUiEvents); }
    virtual void OnTweens() { MarkUnused(kTweens); }
    virtual void OnLayout() { MarkUnused(kLayout); }
    virtual void OnSceneWork() { MarkUnused(kSceneWork); }

    // False once the phase's hook turned out to be the base's no-op; the world then stops calling it there.
    bool UsesPhase(Phase aPhase) const { return (_unusedPhases & (1u << aPhase)) == 0; }

private:
    void MarkUnused(Phase aPhase) { _unusedPhases |= 1u << aPhase; }

    unsigned _unusedPhases = 0;
};

} // namespace Engine
