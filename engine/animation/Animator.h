#pragma once
// Plays an animator controller on the transforms of this object's children: parameters set by
// code drive the transitions between states, whose clips are evaluated once a frame. A disabled
// animator leaves its transforms alone (to physics, for a ragdoll).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Engine {

template <class T>
class FieldList;

class Animator : public Behaviour {
public:
    // Resource path of the controller file, under the resources folder without ".json"
    // ("Animators/Rider"); read when the animator is created.
    std::string controller;

    static void Fields(FieldList<Animator>& aFields);

    // Replaces the controller (null: none); parameters take their defaults, the default state plays.
    void SetController(std::shared_ptr<const AnimatorController> aController);
    const AnimatorController* Controller() const { return _controller.get(); }

    // Parameters by name; an unknown name or a parameter of another type is reported and ignored.
    void SetFloat(std::string_view aName, float aValue);
    void SetBool(std::string_view aName, bool aValue);
    void SetTrigger(std::string_view aName);
    void ResetTrigger(std::string_view aName);
    // Whether a trigger is set and waiting for a transition to use it.
    bool GetTrigger(std::string_view aName) const;

    // Switches to the state at once, from its start, without a blend.
    void Play(std::string_view aStateName);
    // Empty without a controller.
    const std::string& CurrentStateName() const;
    float CurrentStateTime() const { return _stateTime; }
    bool IsInTransition() const { return _blendDuration > 0.0f; }

    // After the game's per-frame hooks, so parameters set this frame take effect this frame.
    int ExecutionOrder() const override { return 1000; }
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct ParameterValue {
        float number = 0.0f;
        bool flag = false;  // bools and triggers
    };

    void LoadController();
    // One step: the clocks advance, at most one transition starts, the pose is written.
    void Evaluate(float aDeltaSeconds);
    int Parameter(std::string_view aName, AnimatorParameterType aType, const char* aUse) const;
    bool ConditionsHold(const AnimatorTransition& aTransition) const;
    const AnimatorTransition* PickTransition() const;
    void StartTransition(const AnimatorTransition& aTransition);
    void Bind();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<ParameterValue> _values;
    int _state = -1;
    float _stateTime = 0.0f;

    // Cross-fade from the pose the transforms held when the transition began.
    std::vector<LocalPose> _blendFrom;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;

    bool _bound = false;
    std::vector<ObjectRef<Transform>> _targets;  // per controller target path
    std::vector<RestPose> _rest;
    std::vector<LocalPose> _pose;
};

} // namespace Engine
