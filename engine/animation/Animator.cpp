/*
 * Plays the states of a controller on child transforms and cross-fades between them. SetController
 * resets the playback state, and the first Evaluate after it binds the target paths to transforms
 * and records their rest poses. With a controller set, Evaluate advances the clocks, may start one
 * transition, samples the current clip and writes the result. The setters only store into _values,
 * which PickTransition reads on the next Evaluate. _values runs parallel to the controller's
 * parameters, while _targets, _rest, _pose and _blendFrom run parallel to its target paths.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Resources.h"

namespace Engine {

namespace {
const char* ParameterTypeName(AnimatorParameterType aType) {
    switch (aType) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only for a value outside the enum; it keeps the function from ending without a
    // return.
    return "?";
}
} // namespace

void Animator::Fields(FieldList<Animator>& aFields) { aFields.Add("controller", &Animator::controller); }

void Animator::OnCreate() { LoadController(); }

// The one place that turns the controller path into a controller.
void Animator::LoadController() {
    if (controller.empty()) return;
    Resources* resources = GetWorld().GetModule<Resources>();
    if (!resources) {
        Log::Error("Animator: no resources folder to read controller \"" + controller + "\" from", this);
        return;
    }
    std::string problem;
    std::filesystem::path file = resources->Resolve(controller, problem);
    if (file.empty()) {
        Log::Error("Animator: controller: " + problem, this);
        return;
    }
    std::vector<std::string> errors;
    std::shared_ptr<const AnimatorController> loaded = AnimatorController::Load(file, errors);
    for (const auto& e : errors) Log::Error(e, this);
    // A failed load gives null here, which leaves the animator without a controller once the
    // errors are logged; Evaluate then returns early.
    SetController(std::move(loaded));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> aController) {
    _controller = std::move(aController);
    _values.clear();
    _state = -1;
    _stateTime = 0.0f;
    _blendDuration = 0.0f;
    // The old targets follow the old controller's path list, so the next Evaluate must bind again
    // before it indexes them.
    _bound = false;
    if (!_controller) return;
    // A trigger starts unset, since only a Bool takes its flag from the default. The order must
    // match Parameters(), because conditions hold one index for both.
    for (const AnimatorParameter& p : _controller->Parameters())
        _values.push_back({p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool});
    _state = _controller->DefaultState();
}

// Maps a name to its index in _values, or gives -1 when there is no controller, the name is
// unknown or the type differs. Only the last two are logged; aUse names the calling method in the
// message.
int Animator::Parameter(std::string_view aName, AnimatorParameterType aType, const char* aUse) const {
    if (!_controller) return -1;
    int index = _controller->FindParameter(aName);
    if (index < 0) {
        Log::Error(std::string("Animator: ") + aUse + ": " + _controller->File() + " has no parameter named \"" +
                       std::string(aName) + "\"",
                   this);
        return -1;
    }
    AnimatorParameterType type = _controller->Parameters()[static_cast<std::size_t>(index)].type;
    if (type != aType) {
        Log::Error(std::string("Animator: ") + aUse + ": parameter \"" + std::string(aName) + "\" of " +
                       _controller->File() + " is a " + ParameterTypeName(type) + ", not a " + ParameterTypeName(aType),
                   this);
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view aName, float aValue) {
    if (int i = Parameter(aName, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        _values[static_cast<std::size_t>(i)].number = aValue;
}

void Animator::SetBool(std::string_view aName, bool aValue) {
    if (int i = Parameter(aName, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = aValue;
}

void Animator::SetTrigger(std::string_view aName) {
    if (int i = Parameter(aName, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view aName) {
    if (int i = Parameter(aName, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = false;
}

bool Animator::GetTrigger(std::string_view aName) const {
    int i = Parameter(aName, AnimatorParameterType::Trigger, "GetTrigger");
    return i >= 0 && _values[static_cast<std::size_t>(i)].flag;
}

void Animator::Play(std::string_view aStateName) {
    if (!_controller) {
        Log::Error("Animator: Play(\"" + std::string(aStateName) + "\"): no controller", this);
        return;
    }
    int state = _controller->FindState(aStateName);
    if (state < 0) {
        Log::Error("Animator: Play: " + _controller->File() + " has no state named \"" + std::string(aStateName) + "\"",
                   this);
        return;
    }
    _state = state;
    _stateTime = 0.0f;
    // Ends a running fade; otherwise the new state would go on blending from the old start pose.
    _blendDuration = 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNone;
    return _controller && _state >= 0 ? _controller->States()[static_cast<std::size_t>(_state)].name : kNone;
}

void Animator::OnUpdate() { Evaluate(Time::Current().DeltaTime()); }

// All conditions must hold. An empty list does, which leaves a transition without conditions to
// its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& aTransition) const {
    for (const AnimatorCondition& c : aTransition.conditions) {
        const ParameterValue& v = _values[static_cast<std::size_t>(c.parameter)];
        switch (c.mode) {
            case AnimatorConditionMode::Trigger:
                if (!v.flag) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (v.flag != c.value) return false;
                break;
            case AnimatorConditionMode::Greater:
                // A value equal to the threshold satisfies neither Greater nor Less, and the
                // negated form makes NaN fail too.
                if (!(v.number > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v.number < c.threshold)) return false;
                break;
        }
    }
    return true;
}

const AnimatorTransition* Animator::PickTransition() const {
    // A trigger is a fresh request, so it may restart the current state; a held float or bool
    // condition would restart it every frame.
    for (const AnimatorTransition& t : _controller->AnyStateTransitions())
        if ((t.target != _state || t.UsesTrigger()) && ConditionsHold(t)) return &t;
    const AnimatorState& state = _controller->States()[static_cast<std::size_t>(_state)];
    const float length = state.clip.length;
    // Counts whole passes of a looping clip: 3 seconds into a 2-second clip gives 1.5, so an exit
    // time of 1.5 is met from there on. A clip with no length counts as finished, at 1.
    const float normalizedTime = length > 0.0f ? _stateTime / length : 1.0f;
    for (const AnimatorTransition& t : state.transitions)
        if ((!t.HasExitTime() || normalizedTime >= t.exitTime) && ConditionsHold(t)) return &t;
    return nullptr;
}

// Consumes the triggers this transition used, leaving others set, and captures the transforms as
// they stand, so a transition that interrupts a fade starts from the half-blended pose without a
// jump.
void Animator::StartTransition(const AnimatorTransition& aTransition) {
    for (const AnimatorCondition& c : aTransition.conditions)
        if (c.mode == AnimatorConditionMode::Trigger) _values[static_cast<std::size_t>(c.parameter)].flag = false;
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (Transform* t = _targets[i].Get()) _blendFrom[i] = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    _state = aTransition.target;
    _stateTime = 0.0f;
    _blendDuration = aTransition.blendTime;
    _blendElapsed = 0.0f;
}

void Animator::Bind() {
    _bound = true;
    const std::vector<std::string>& paths = _controller->TargetPaths();
    _targets.assign(paths.size(), nullptr);
    _rest.assign(paths.size(), {});
    _pose.assign(paths.size(), {});
    _blendFrom.assign(paths.size(), {});
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Transform* t = GetTransform().Find(paths[i]);
        if (!t) {
            Log::Warning("Animator: " + _controller->File() + " animates \"" + paths[i] + "\", which is not a child of " +
                             GetGameObject().Name(),
                         this);
            // The null entry keeps the indices aligned with the path list; the loops over _targets
            // skip it.
            continue;
        }
        _targets[i] = t;
        _rest[i] = {t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale()};
    }
}

void Animator::Evaluate(float aDeltaSeconds) {
    if (!_controller || _state < 0) return;
    if (!_bound) Bind();
    _stateTime += aDeltaSeconds;
    if (_blendDuration > 0.0f) {
        _blendElapsed += aDeltaSeconds;
        // Ending the fade here keeps the weight below 1 while one runs. With a blend time of 0.5
        // and steps of 0.125, the weights are 0 in the starting step, then 0.25, 0.5, 0.75 and 1.
        if (_blendElapsed >= _blendDuration) _blendDuration = 0.0f;
    }
    // Picked before sampling, so the new state shows its time 0 in this same step.
    if (const AnimatorTransition* transition = PickTransition()) StartTransition(*transition);

    // Channels the state does not animate keep what the transforms hold.
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (Transform* t = _targets[i].Get()) _pose[i] = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    const AnimationClip& clip = _controller->States()[static_cast<std::size_t>(_state)].clip;
    clip.Sample(clip.ClipTime(_stateTime), _rest, _pose);

    const float weight = _blendDuration > 0.0f ? _blendElapsed / _blendDuration : 1.0f;
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        Transform* t = _targets[i].Get();
        if (!t) continue;
        const LocalPose pose = weight < 1.0f ? LocalPose::Lerp(_blendFrom[i], _pose[i], weight) : _pose[i];
        t->SetLocalPosition(pose.position);
        t->SetLocalRotation(pose.rotation);
        t->SetLocalScale(pose.scale);
    }
}

} // namespace Engine
