/*
 * Builds an AnimatorController from a JSON document and looks up its parameters and states by
 * name. Load reads the file and passes the document to Parse, which runs AnimatorControllerParser
 * over it. The parser writes straight into the new controller and resolves names to indices as it
 * goes, so parameters are read first, then the state names, then clips and transitions. A problem
 * is recorded and reading goes on where it can, so one run can report many. A single error makes
 * Parse return null, so callers get a complete controller or none.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

// Animator::PickTransition asks this to decide whether a transition from any state may lead back
// to the state already playing. An empty condition list gives false.
bool AnimatorTransition::UsesTrigger() const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const AnimatorCondition& c) { return c.mode == AnimatorConditionMode::Trigger; });
}

// Returns the position in _parameters, or -1. Animator uses the same index for its stored values,
// so the order must not change after parsing.
int AnimatorController::FindParameter(std::string_view aName) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == aName) return static_cast<int>(i);
    return -1;
}

// Returns the first match, or -1. Transitions and the default state store this index rather than
// the name, so reordering _states would break them.
int AnimatorController::FindState(std::string_view aName) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == aName) return static_cast<int>(i);
    return -1;
}

namespace {

using json = nlohmann::json;

std::string Quoted(std::string_view aText) { return "\"" + std::string(aText) + "\""; }

// Builds the dotted path used in messages: "clip" and "length" give "clip.length", while an empty
// prefix gives the key alone, without a leading dot.
std::string Join(const std::string& aPrefix, std::string_view aKey) {
    return aPrefix.empty() ? std::string(aKey) : aPrefix + "." + std::string(aKey);
}

std::string Indexed(const std::string& aPrefix, std::size_t aIndex) { return aPrefix + "[" + std::to_string(aIndex) + "]"; }

} // namespace

// Reads a controller document into a controller, collecting every problem; "where" is the
// parameter, state or "any state" being read, the field the path inside it.
class AnimatorControllerParser {
public:
    AnimatorControllerParser(const std::string& aFile, AnimatorController& aController)
        : _reader(aFile), _controller(aController) {}

    // Walks the document in dependency order: conditions need the parameters, and transitions need
    // every state name. An early return in a helper leaves only that helper, so a broken parameter
    // list does not stop the states from being read.
    void Read(const json& aDocument) {
        _reader.SetObjectPath("");
        if (!aDocument.is_object()) return Error("", "expected an object");
        CheckKeys(aDocument, "", {"parameters", "defaultState", "states", "anyStateTransitions"});
        ReadParameters(aDocument);
        ReadStateNames(aDocument);
        if (const json* states = Member(aDocument, "states"); states && states->is_array())
            for (std::size_t i = 0; i < states->size(); ++i) ReadState((*states)[i], i);

        _reader.SetObjectPath("");
        if (std::string name; ReadString(aDocument, "", "defaultState", name, false) && !name.empty()) {
            // Without a defaultState key the field keeps its initial value. An unknown name leaves
            // -1, but the error recorded next keeps such a controller from being returned.
            _controller._defaultState = _controller.FindState(name);
            if (_controller._defaultState < 0) Error("defaultState", "no state named " + Quoted(name));
        }
        if (const json* any = Member(aDocument, "anyStateTransitions")) {
            _reader.SetObjectPath("any state");
            if (!any->is_array()) return Error("anyStateTransitions", "expected an array");
            for (std::size_t i = 0; i < any->size(); ++i) {
                AnimatorTransition transition;
                if (ReadTransition((*any)[i], Indexed("anyStateTransitions", i), true, transition))
                    _controller._anyStateTransitions.push_back(std::move(transition));
            }
        }
    }

    const std::vector<std::string>& Errors() const { return _reader.Errors(); }

private:
    void Error(const std::string& aField, const std::string& aWhat) {
        _reader.SetField(aField);
        _reader.Error(aWhat);
    }

    // Returns a pointer into the document, or null when the key is absent. A key holding JSON null
    // still counts as present, so "loop": null is reported by ReadBool as a wrong type.
    static const json* Member(const json& aObject, std::string_view aKey) {
        auto it = aObject.find(aKey);
        return it == aObject.end() ? nullptr : &*it;
    }

    // Reports keys outside the known list instead of ignoring them, so a misspelt "blendtime" does
    // not silently leave the default in use.
    void CheckKeys(const json& aObject, const std::string& aPrefix, std::initializer_list<std::string_view> aKnown) {
        for (auto it = aObject.begin(); it != aObject.end(); ++it)
            if (std::find(aKnown.begin(), aKnown.end(), it.key()) == aKnown.end())
                Error(Join(aPrefix, it.key()), "unknown field");
    }

    // Returns true only when aOut was written; on failure it keeps its earlier value. An absent
    // optional key returns false without an error, while an empty string is an error even for an
    // optional key.
    bool ReadString(const json& aObject, const std::string& aPrefix, std::string_view aKey, std::string& aOut,
                    bool aRequired) {
        const json* value = Member(aObject, aKey);
        if (!value) {
            if (aRequired) Error(Join(aPrefix, aKey), "missing");
            return false;
        }
        if (!value->is_string() || value->get<std::string>().empty()) {
            Error(Join(aPrefix, aKey), "expected a non-empty string");
            return false;
        }
        aOut = value->get<std::string>();
        return true;
    }

    bool ReadNumber(const json& aObject, const std::string& aPrefix, std::string_view aKey, float& aOut) {
        const json* value = Member(aObject, aKey);
        if (!value) return false;
        // The range is checked as a double before narrowing to float: 1e39 is finite as a double
        // but too large for a float. Writing the test as a negated <= also turns NaN away.
        if (!value->is_number() || !(std::fabs(value->get<double>()) <= std::numeric_limits<float>::max())) {
            Error(Join(aPrefix, aKey), "expected a finite number");
            return false;
        }
        aOut = value->get<float>();
        return true;
    }

    bool ReadBool(const json& aObject, const std::string& aPrefix, std::string_view aKey, bool& aOut) {
        const json* value = Member(aObject, aKey);
        if (!value) return false;
        if (!value->is_boolean()) {
            Error(Join(aPrefix, aKey), "expected true or false");
            return false;
        }
        aOut = value->get<bool>();
        return true;
    }

    // Matches the text exactly, case included, against a table of names; the key is required. An
    // unmatched text is answered with the whole list, as in "float" is not one of Float, Bool,
    // Trigger.
    template <class E, std::size_t N>
    bool ReadEnum(const json& aObject, const std::string& aPrefix, std::string_view aKey,
                  const std::array<std::pair<E, std::string_view>, N>& aNames, E& aOut) {
        std::string text;
        if (!ReadString(aObject, aPrefix, aKey, text, true)) return false;
        for (const auto& [value, name] : aNames)
            if (name == text) {
                aOut = value;
                return true;
            }
        std::string names;
        for (const auto& entry : aNames) names += (names.empty() ? "" : ", ") + std::string(entry.second);
        Error(Join(aPrefix, aKey), Quoted(text) + " is not one of " + names);
        return false;
    }

    void ReadParameters(const json& aDocument) {
        const json* parameters = Member(aDocument, "parameters");
        if (!parameters) return;
        if (!parameters->is_array()) return Error("parameters", "expected an array");
        static constexpr std::array<std::pair<AnimatorParameterType, std::string_view>, 3> kTypes{
            {{AnimatorParameterType::Float, "Float"},
             {AnimatorParameterType::Bool, "Bool"},
             {AnimatorParameterType::Trigger, "Trigger"}}};
        for (std::size_t i = 0; i < parameters->size(); ++i) {
            const json& entry = (*parameters)[i];
            const std::string field = Indexed("parameters", i);
            _reader.SetObjectPath("");
            if (!entry.is_object()) {
                Error(field, "expected an object");
                continue;
            }
            AnimatorParameter parameter;
            if (ReadString(entry, field, "name", parameter.name, true)) _reader.SetObjectPath("parameter " + Quoted(parameter.name));
            CheckKeys(entry, field, {"name", "type", "default"});
            bool typed = ReadEnum(entry, field, "type", kTypes, parameter.type);
            if (typed && Member(entry, "default")) {
                if (parameter.type == AnimatorParameterType::Float) ReadNumber(entry, field, "default", parameter.defaultFloat);
                else if (parameter.type == AnimatorParameterType::Bool) ReadBool(entry, field, "default", parameter.defaultBool);
                else Error(Join(field, "default"), "a trigger has no default");
            }
            // An entry with a usable name is added even when its type was invalid, so conditions
            // naming it are not reported as naming an unknown parameter. A nameless entry or a
            // second one with the same name is left out, and the first keeps its index.
            if (parameter.name.empty()) continue;
            if (_controller.FindParameter(parameter.name) >= 0) {
                Error(Join(field, "name"), "a second parameter with this name");
                continue;
            }
            _controller._parameters.push_back(std::move(parameter));
        }
    }

    // Names first, so that transitions may lead to states further down the file.
    void ReadStateNames(const json& aDocument) {
        _reader.SetObjectPath("");
        const json* states = Member(aDocument, "states");
        if (!states) return Error("states", "missing");
        if (!states->is_array() || states->empty()) return Error("states", "expected an array of at least one state");
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& entry = (*states)[i];
            const std::string field = Indexed("states", i);
            AnimatorState state;
            if (!entry.is_object()) Error(field, "expected an object");
            else if (ReadString(entry, field, "name", state.name, true) && _controller.FindState(state.name) >= 0)
                Error(Join(field, "name"), "a second state named " + Quoted(state.name));
            // Every entry adds a state, even a broken or duplicate one, because ReadState finds
            // its state by the entry's array index. Skipping entry 1 would make entry 2 fill the
            // wrong state.
            _controller._states.push_back(std::move(state));
        }
    }

    // Fills in the state that ReadStateNames created at the same index, so that method must have
    // run first. Field paths start at the state, as in "clip.tracks[0]", since the object path
    // already names it.
    void ReadState(const json& aEntry, std::size_t aIndex) {
        if (!aEntry.is_object()) return;
        AnimatorState& state = _controller._states[aIndex];
        _reader.SetObjectPath(state.name.empty() ? Indexed("states", aIndex) : "state " + Quoted(state.name));
        CheckKeys(aEntry, "", {"name", "clip", "transitions"});
        if (const json* clip = Member(aEntry, "clip")) ReadClip(*clip, state.clip);
        if (const json* transitions = Member(aEntry, "transitions")) {
            if (!transitions->is_array()) return Error("transitions", "expected an array");
            for (std::size_t i = 0; i < transitions->size(); ++i) {
                AnimatorTransition transition;
                if (ReadTransition((*transitions)[i], Indexed("transitions", i), false, transition))
                    state.transitions.push_back(std::move(transition));
            }
        }
    }

    void ReadClip(const json& aClip, AnimationClip& aOut) {
        if (!aClip.is_object()) return Error("clip", "expected an object");
        CheckKeys(aClip, "clip", {"loop", "length", "tracks"});
        ReadBool(aClip, "clip", "loop", aOut.loop);
        float end = 0.0f;
        if (const json* tracks = Member(aClip, "tracks")) {
            if (!tracks->is_array()) return Error("clip.tracks", "expected an array");
            for (std::size_t i = 0; i < tracks->size(); ++i) {
                TransformTrack track;
                if (ReadTrack((*tracks)[i], Indexed("clip.tracks", i), track)) {
                    end = std::max({end, track.position.EndTime(), track.rotation.EndTime(), track.scale.EndTime()});
                    aOut.tracks.push_back(std::move(track));
                }
            }
        }
        // The last key of the accepted tracks is the default length, and a given length replaces
        // it: tracks ending at 0.8 and 1.2 give 1.2, or 2 with "length": 2. A clip with neither
        // tracks nor a length stays at 0, for which ClipTime returns 0; only a given length must
        // be above 0.
        aOut.length = end;
        if (ReadNumber(aClip, "clip", "length", aOut.length) && aOut.length <= 0.0f)
            Error("clip.length", "must be above 0");
    }

    bool ReadTrack(const json& aTrack, const std::string& aField, TransformTrack& aOut) {
        if (!aTrack.is_object()) {
            Error(aField, "expected an object");
            return false;
        }
        CheckKeys(aTrack, aField, {"target", "position", "rotation", "scale"});
        std::string target;
        bool ok = ReadString(aTrack, aField, "target", target, true);
        // The call stands before "&& ok" so that each channel is read, and its errors collected,
        // even after an earlier one failed.
        ok = ReadAxes(aTrack, aField, "position", aOut.position) && ok;
        ok = ReadAxes(aTrack, aField, "rotation", aOut.rotation) && ok;
        ok = ReadAxes(aTrack, aField, "scale", aOut.scale) && ok;
        if (ok && !aOut.position.Animated() && !aOut.rotation.Animated() && !aOut.scale.Animated()) {
            Error(aField, "animates nothing: give position, rotation or scale curves");
            ok = false;
        }
        if (!ok) return false;
        auto& paths = _controller._targetPaths;
        auto known = std::find(paths.begin(), paths.end(), target);
        // Tracks from different clips that name the same path share one index. With two paths
        // stored, a new one gets index 2, its position once added. The index is taken before
        // push_back, which may invalidate the iterators.
        aOut.target = static_cast<int>(known - paths.begin());
        if (known == paths.end()) paths.push_back(target);
        return true;
    }

    bool ReadAxes(const json& aTrack, const std::string& aField, std::string_view aChannel, AxisCurves& aOut) {
        const json* channel = Member(aTrack, aChannel);
        if (!channel) return true;
        const std::string field = Join(aField, aChannel);
        if (!channel->is_object()) {
            Error(field, "expected an object with curves x, y and/or z");
            return false;
        }
        CheckKeys(*channel, field, {"x", "y", "z"});
        // The curves are judged by whether the error list grows. Counting starts after CheckKeys,
        // so an unknown key alone does not reject the channel.
        std::size_t errors = _reader.Errors().size();
        static constexpr std::array<std::string_view, 3> kAxes{"x", "y", "z"};
        for (std::size_t axis = 0; axis < 3; ++axis)
            if (const json* curve = Member(*channel, kAxes[axis])) {
                _reader.SetField(Join(field, kAxes[axis]));
                FieldCodec<AnimationCurve>::Read(*curve, aOut.axes[axis], _reader);
                // An empty curve means the axis keeps its rest value, so a key list that is
                // written but empty is reported rather than taken for that.
                if (curve->is_array() && curve->empty()) Error(Join(field, kAxes[axis]), "a curve needs at least one key");
            }
        return _reader.Errors().size() == errors;
    }

    // Returns true only if nothing was reported since entry; the callers drop the transition
    // otherwise. aFromAnyState bars exit times and picks the wording of the last error.
    bool ReadTransition(const json& aEntry, const std::string& aField, bool aFromAnyState, AnimatorTransition& aOut) {
        if (!aEntry.is_object()) {
            Error(aField, "expected an object");
            return false;
        }
        std::size_t errors = _reader.Errors().size();
        CheckKeys(aEntry, aField, {"to", "blendTime", "exitTime", "conditions"});
        if (std::string to; ReadString(aEntry, aField, "to", to, true)) {
            aOut.target = _controller.FindState(to);
            if (aOut.target < 0) Error(Join(aField, "to"), "no state named " + Quoted(to));
        }
        if (ReadNumber(aEntry, aField, "blendTime", aOut.blendTime) && aOut.blendTime < 0.0f)
            Error(Join(aField, "blendTime"), "must not be negative");
        if (Member(aEntry, "exitTime")) {
            // PickTransition does not look at exit times for transitions from any state, so one
            // given here would have no effect.
            if (aFromAnyState) Error(Join(aField, "exitTime"), "a transition from any state waits for conditions only");
            else if (ReadNumber(aEntry, aField, "exitTime", aOut.exitTime) && aOut.exitTime < 0.0f)
                Error(Join(aField, "exitTime"), "must not be negative");
        }
        if (const json* conditions = Member(aEntry, "conditions")) {
            if (!conditions->is_array()) Error(Join(aField, "conditions"), "expected an array");
            else
                for (std::size_t i = 0; i < conditions->size(); ++i) {
                    AnimatorCondition condition;
                    if (ReadCondition((*conditions)[i], Indexed(Join(aField, "conditions"), i), condition))
                        aOut.conditions.push_back(condition);
                }
        }
        // Stops here so that a list left empty by faulty conditions is not also reported as having
        // no condition.
        if (_reader.Errors().size() != errors) return false;
        // With neither, nothing would hold the transition back, as Animator::ConditionsHold
        // accepts an empty list.
        if (aOut.conditions.empty() && !aOut.HasExitTime()) {
            Error(aField, aFromAnyState ? "a transition from any state needs a condition"
                                        : "a transition needs a condition or an exit time");
            return false;
        }
        return true;
    }

    // Resolves the parameter name to its index and checks that mode, operand and parameter type
    // agree: Greater and Less take a Float and a threshold, Equals a Bool and a value, Trigger a
    // Trigger and neither operand.
    bool ReadCondition(const json& aEntry, const std::string& aField, AnimatorCondition& aOut) {
        if (!aEntry.is_object()) {
            Error(aField, "expected an object");
            return false;
        }
        static constexpr std::array<std::pair<AnimatorConditionMode, std::string_view>, 4> kModes{
            {{AnimatorConditionMode::Trigger, "Trigger"},
             {AnimatorConditionMode::Equals, "Equals"},
             {AnimatorConditionMode::Greater, "Greater"},
             {AnimatorConditionMode::Less, "Less"}}};
        std::size_t errors = _reader.Errors().size();
        CheckKeys(aEntry, aField, {"parameter", "mode", "threshold", "value"});
        std::string name;
        bool named = ReadString(aEntry, aField, "parameter", name, true);
        bool moded = ReadEnum(aEntry, aField, "mode", kModes, aOut.mode);
        if (named) {
            aOut.parameter = _controller.FindParameter(name);
            if (aOut.parameter < 0) Error(Join(aField, "parameter"), "no parameter named " + Quoted(name));
        }
        if (moded) {
            const bool compares = aOut.mode == AnimatorConditionMode::Greater || aOut.mode == AnimatorConditionMode::Less;
            const bool equals = aOut.mode == AnimatorConditionMode::Equals;
            if (compares) {
                if (!Member(aEntry, "threshold")) Error(Join(aField, "threshold"), "missing");
                else ReadNumber(aEntry, aField, "threshold", aOut.threshold);
            } else if (Member(aEntry, "threshold")) {
                Error(Join(aField, "threshold"), "only Greater and Less compare with a threshold");
            }
            if (equals) {
                if (!Member(aEntry, "value")) Error(Join(aField, "value"), "missing");
                else ReadBool(aEntry, aField, "value", aOut.value);
            } else if (Member(aEntry, "value")) {
                Error(Join(aField, "value"), "only Equals compares with a value");
            }
            // ConditionsHold reads either the number or the flag by the mode alone, so a mismatch
            // must be caught here: Greater on a Bool would compare a number that SetBool never
            // writes.
            if (named && aOut.parameter >= 0) {
                AnimatorParameterType type = _controller._parameters[static_cast<std::size_t>(aOut.parameter)].type;
                AnimatorParameterType wanted = compares ? AnimatorParameterType::Float
                                               : equals ? AnimatorParameterType::Bool
                                                        : AnimatorParameterType::Trigger;
                // Indexed by the enum's numeric value, so the order must follow the declaration of
                // AnimatorParameterType.
                static constexpr std::array<std::string_view, 3> kTypeNames{"a Float", "a Bool", "a Trigger"};
                if (type != wanted)
                    Error(Join(aField, "mode"), "parameter " + Quoted(name) + " is " +
                                                    std::string(kTypeNames[static_cast<std::size_t>(type)]) + ", mode " +
                                                    aEntry["mode"].get<std::string>() + " needs " +
                                                    std::string(kTypeNames[static_cast<std::size_t>(wanted)]));
            }
        }
        return _reader.Errors().size() == errors;
    }

    FieldReader _reader;
    AnimatorController& _controller;
};

// Appends to aErrors without clearing it, so entries the caller already holds remain. After an
// error the partly filled controller is dropped here.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& aDocument,
                                                                    const std::string& aFileLabel,
                                                                    std::vector<std::string>& aErrors) {
    auto controller = std::make_shared<AnimatorController>();
    controller->_file = aFileLabel;
    AnimatorControllerParser parser(aFileLabel, *controller);
    parser.Read(aDocument);
    if (!parser.Errors().empty()) {
        aErrors.insert(aErrors.end(), parser.Errors().begin(), parser.Errors().end());
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& aFile,
                                                                   std::vector<std::string>& aErrors) {
    nlohmann::json document;
    // Unreadable JSON ends here with its own errors, so Parse runs only on a document that was
    // read.
    if (auto errors = SceneFile::ReadJson(aFile.string(), document); !errors.empty()) {
        aErrors.insert(aErrors.end(), errors.begin(), errors.end());
        return nullptr;
    }
    return Parse(document, aFile.string(), aErrors);
}

} // namespace Engine
