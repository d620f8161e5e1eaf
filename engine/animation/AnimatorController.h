#pragma once
// An animator controller, a data asset: parameters (float, bool, trigger), states with a clip each,
// and transitions from a state or from any state on conditions, with a blend time.
//
//   {"parameters": [{"name": "Speed", "type": "Float", "default": 1}, {"name": "Jump", "type": "Trigger"}],
//    "defaultState": "Ride",
//    "states": [{"name": "Ride",
//                "clip": {"loop": true, "tracks": [{"target": "Body", "position": {"y": [[0, 1], [1, 1.1], [2, 1]]}}]},
//                "transitions": [{"to": "Jump", "blendTime": 0.1,
//                                 "conditions": [{"parameter": "Jump", "mode": "Trigger"}]}]}],
//    "anyStateTransitions": []}
//
// Conditions: "Trigger" (the trigger is set; firing the transition uses it up), "Equals" with a bool
// "value", "Greater" and "Less" with a number "threshold". A state's transition may also wait for an
// "exitTime" (the state's normalized time: 1 is the end of its clip).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { Trigger, Equals, Greater, Less };

struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    float threshold = 0.0f;  // Greater, Less
    bool value = false;      // Equals
};

struct AnimatorTransition {
    int target = 0;
    float blendTime = 0.0f;   // seconds
    float exitTime = -1.0f;   // normalized state time to wait for; negative: none
    std::vector<AnimatorCondition> conditions;

    bool HasExitTime() const { return exitTime >= 0.0f; }
    bool UsesTrigger() const;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    // Reads a controller file. A broken file gives null and every problem in aErrors, each naming
    // the file, the state, transition or parameter, and the field.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& aFile,
                                                          std::vector<std::string>& aErrors);
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& aDocument, const std::string& aFileLabel,
                                                           std::vector<std::string>& aErrors);

    const std::string& File() const { return _file; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyStateTransitions; }
    // The child paths (below the animator's object) that the clips animate; tracks index into them.
    const std::vector<std::string>& TargetPaths() const { return _targetPaths; }
    int DefaultState() const { return _defaultState; }

    // -1 when absent.
    int FindParameter(std::string_view aName) const;
    int FindState(std::string_view aName) const;

private:
    friend class AnimatorControllerParser;

    std::string _file;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyStateTransitions;
    std::vector<std::string> _targetPaths;
    int _defaultState = 0;
};

} // namespace Engine
