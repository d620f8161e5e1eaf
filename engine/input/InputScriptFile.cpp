/*
 * Converts between JSON timeline files and input events. Loading runs in two passes: ReadAction
 * turns each entry into a deferred Step with the help of an ActionReader, which appends problems
 * to an error list shared by the whole file, and the steps run on the source, in file order, if
 * that list stayed empty. Saving takes recorded events one by one through WriteAction and moves
 * the finished text into place with a rename. Tap, hold and drag exist for reading alone; a saved
 * timeline spells everything out as single events.
 */
#include "engine/input/InputScriptFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/SceneFile.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using Step = std::function<void(ScriptedInputSource&)>;

// Reads the fields of one action, recording what is wrong with them.
class ActionReader {
public:
    // Keeps references to the entry and the error list, so both must outlive the reader.
    ActionReader(const Json& aEntry, std::string aWhere, std::int64_t aFirstFrame, std::vector<std::string>& aErrors)
        : _entry(aEntry), _where(std::move(aWhere)), _firstFrame(aFirstFrame), _errors(aErrors) {}

    // Does not stop the reading: the caller carries on with the next field, so one action can
    // report several problems at once.
    void Fail(const std::string& aWhat) {
        _errors.push_back(_where + ": " + aWhat);
        _failed = true;
    }
    bool Failed() const { return _failed; }

    // Every field the action may have; anything else is reported (a misspelt field would be lost).
    void AllowOnly(std::set<std::string> aFields) {
        // The entry's own "action" field is allowed here, so callers list just the fields that
        // belong to their action.
        aFields.insert("action");
        for (auto it = _entry.begin(); it != _entry.end(); ++it)
            if (!aFields.contains(it.key())) Fail("unknown field \"" + it.key() + "\"");
    }

    std::int64_t Frame(const char* aField) {
        // The test has to come before the lookup, because operator[] on a const nlohmann object
        // requires the key to exist.
        if (!_entry.contains(aField)) {
            Fail(std::string(aField) + ": missing");
            return 0;
        }
        return FrameValue(_entry[aField], aField);
    }

    // "frames": [first, last] with last after first.
    std::pair<std::int64_t, std::int64_t> FrameSpan() {
        const Json* span = _entry.contains("frames") ? &_entry["frames"] : nullptr;
        if (!span || !span->is_array() || span->size() != 2) {
            Fail("frames: expected [first, last]");
            return {0, 0};
        }
        std::int64_t first = FrameValue((*span)[0], "frames");
        std::int64_t last = FrameValue((*span)[1], "frames");
        // Skipped once anything in this action has failed, since a bad frame comes back as 0 and
        // would add a misleading second error. [20, 20] is refused: the span needs at least one
        // frame between its ends.
        if (!_failed && last <= first)
            Fail("frames: the last frame (" + std::to_string(last) + ") must come after the first (" +
                 std::to_string(first) + ")");
        return {first, last};
    }

    Vector2 Position(const char* aField) {
        const Json* value = _entry.contains(aField) ? &_entry[aField] : nullptr;
        // Compared as a double, before narrowing: 1e39 is a valid JSON number but exceeds the
        // largest float (about 3.4e38), and converting it would be undefined. Negative positions
        // pass.
        auto pixel = [](const Json& aNumber) {
            return aNumber.is_number() && std::fabs(aNumber.get<double>()) <= std::numeric_limits<float>::max();
        };
        if (!value || !value->is_array() || value->size() != 2 || !pixel((*value)[0]) || !pixel((*value)[1])) {
            Fail(std::string(aField) + ": expected [x, y] in pixels, finite numbers");
            return {};
        }
        return {(*value)[0].get<float>(), (*value)[1].get<float>()};
    }

    int TouchId() {
        if (!_entry.contains("touch")) return 0;
        const Json& value = _entry["touch"];
        // The type test guards get, which throws on a string. Reading 64 bits first lets
        // 3000000000 be seen as too large instead of being squeezed into an int.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Fail("touch: expected a whole touch id, 0 or more");
            return 0;
        }
        return value.get<int>();
    }

    Key KeyField() {
        const Json* value = _entry.contains("key") ? &_entry["key"] : nullptr;
        // A missing field, a value that is not a string and an unknown name all end up as nullopt
        // and share one message.
        std::optional<Key> key = value && value->is_string() ? KeyFromName(value->get<std::string>()) : std::nullopt;
        if (!key) {
            Fail("key: expected a key name such as \"Space\", \"A\", \"Digit1\", \"LeftArrow\", \"F1\"");
            return Key::Space;
        }
        return *key;
    }

private:
    std::int64_t FrameValue(const Json& aValue, const char* aField) {
        // A frame written as 10.0 is refused too, because the parser stores it as a floating-point
        // number. The 0 returned on failure is a placeholder that ReadAction drops when it checks
        // Failed.
        if (!aValue.is_number_integer() || aValue.get<std::int64_t>() < _firstFrame) {
            Fail(std::string(aField) + ": expected a whole frame number from " + std::to_string(_firstFrame));
            return 0;
        }
        return aValue.get<std::int64_t>();
    }

    const Json& _entry;
    std::string _where;
    std::int64_t _firstFrame;
    std::vector<std::string>& _errors;
    bool _failed = false;
};

// Each branch reads all its fields before asking Failed, so that every wrong field is reported in
// one go. The returned step captures plain values by copy and therefore stays valid after the
// reader and the entry are gone.
std::optional<Step> ReadAction(ActionReader& aReader, const std::string& aAction) {
    if (aAction == "tap" || aAction == "press" || aAction == "move" || aAction == "release") {
        aReader.AllowOnly({"frame", "at", "touch"});
        std::int64_t frame = aReader.Frame("frame");
        Vector2 at = aReader.Position("at");
        int touch = aReader.TouchId();
        if (aReader.Failed()) return std::nullopt;
        if (aAction == "tap") return [=](ScriptedInputSource& s) { s.Tap(frame, at, touch); };
        if (aAction == "press") return [=](ScriptedInputSource& s) { s.Press(frame, at, touch); };
        if (aAction == "move") return [=](ScriptedInputSource& s) { s.Move(frame, at, touch); };
        return [=](ScriptedInputSource& s) { s.Release(frame, at, touch); };
    }
    if (aAction == "hold") {
        aReader.AllowOnly({"frames", "at", "touch"});
        auto [first, last] = aReader.FrameSpan();
        Vector2 at = aReader.Position("at");
        int touch = aReader.TouchId();
        if (aReader.Failed()) return std::nullopt;
        return [=, first = first, last = last](ScriptedInputSource& s) { s.Hold(first, last, at, touch); };
    }
    if (aAction == "drag") {
        aReader.AllowOnly({"frames", "from", "to", "touch"});
        auto [first, last] = aReader.FrameSpan();
        Vector2 from = aReader.Position("from");
        Vector2 to = aReader.Position("to");
        int touch = aReader.TouchId();
        if (aReader.Failed()) return std::nullopt;
        return [=, first = first, last = last](ScriptedInputSource& s) { s.Drag(first, last, from, to, touch); };
    }
    if (aAction == "keyDown" || aAction == "keyUp") {
        aReader.AllowOnly({"frame", "key"});
        std::int64_t frame = aReader.Frame("frame");
        Key key = aReader.KeyField();
        if (aReader.Failed()) return std::nullopt;
        if (aAction == "keyDown") return [=](ScriptedInputSource& s) { s.KeyDown(frame, key); };
        return [=](ScriptedInputSource& s) { s.KeyUp(frame, key); };
    }
    if (aAction == "cancelAll") {
        aReader.AllowOnly({"frame"});
        std::int64_t frame = aReader.Frame("frame");
        if (aReader.Failed()) return std::nullopt;
        return [=](ScriptedInputSource& s) { s.Add(frame, InputEvent::CancelAll()); };
    }
    // Reached with no field examined, so an unknown action yields this single error.
    aReader.Fail("unknown action; expected tap, press, move, release, hold, drag, keyDown, keyUp or cancelAll");
    return std::nullopt;
}

// Returns nullopt for an event that has no action in the file format; Save then skips it.
std::optional<Json> WriteAction(const TimedInputEvent& aTimed) {
    const InputEvent& event = aTimed.event;
    auto pointer = [&](const char* aAction) {
        // In nlohmann's braced lists, pairs that begin with a string form an object, while the two
        // floats under "at" form an array, which is the shape Position expects.
        Json action{{"action", aAction}, {"frame", aTimed.frame}, {"at", {event.position.x, event.position.y}}};
        // Touch 0 is left out because TouchId reads a missing field as 0.
        if (event.touchId != 0) action["touch"] = event.touchId;
        return action;
    };
    switch (event.type) {
    case InputEvent::Type::Press: return pointer("press");
    case InputEvent::Type::Move: return pointer("move");
    case InputEvent::Type::Release: return pointer("release");
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
        return Json{{"action", event.type == InputEvent::Type::KeyDown ? "keyDown" : "keyUp"},
                    {"frame", aTimed.frame},
                    {"key", std::string(KeyName(event.key))}};
    case InputEvent::Type::CancelAll: return Json{{"action", "cancelAll"}, {"frame", aTimed.frame}};
    case InputEvent::Type::Hover: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string InputScriptFile::Save(const std::string& aPath, const std::vector<TimedInputEvent>& aEvents) {
    Json actions = Json::array();
    for (const TimedInputEvent& timed : aEvents)
        if (std::optional<Json> action = WriteAction(timed)) actions.push_back(std::move(*action));
    // One action a line: long recordings stay readable and diff well.
    std::string text = "{\"actions\": [\n";
    // JSON allows no trailing comma, so the last action ends in a bare newline. With no actions
    // the loop adds nothing and the text is still a valid empty array.
    for (std::size_t i = 0; i < actions.size(); ++i) text += "    " + actions[i].dump() + (i + 1 < actions.size() ? ",\n" : "\n");
    text += "]}\n";

    std::filesystem::path target(aPath);
    std::filesystem::path temporary = target;
    // Appends to the name itself: "run.json" becomes "run.json.tmp" in the same folder, which
    // keeps the rename within one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a full disk shows up in the check that follows;
        // the file must also be closed before it is renamed on Windows.
        out.close();
        if (!out) {
            std::error_code ignored;
            // If the temporary name belongs to a directory or a device, opening may have failed
            // for that reason, and it must not be deleted.
            if (std::filesystem::is_regular_file(temporary, ignored)) std::filesystem::remove(temporary, ignored);
            return aPath + ": could not write the input timeline";
        }
    }
    std::error_code error;
    // Replaces an existing target. The error_code overload reports failure through the return
    // value below instead of throwing.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return aPath + ": could not write the input timeline";
    }
    return {};
}

std::vector<std::string> InputScriptFile::Load(const std::string& aPath, ScriptedInputSource& aSource) {
    Json document;
    // Read and parse errors end the load here, as there are no actions to check yet.
    if (auto errors = SceneFile::ReadJson(aPath, document); !errors.empty()) return errors;
    if (!document.is_object() || !document.contains("actions") || !document["actions"].is_array())
        return {aPath + ": expected an object with an \"actions\" array"};

    // Every action is checked before any is added, so a bad file adds nothing.
    std::vector<std::string> errors;
    std::vector<Step> steps;
    const Json& actions = document["actions"];
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Json& entry = actions[i];
        std::string where = aPath + ": actions[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("action") || !entry["action"].is_string()) {
            errors.push_back(where + ": expected an object with an \"action\" name");
            // Goes on to the next entry, so one malformed action does not hide errors in later
            // ones.
            continue;
        }
        std::string action = entry["action"].get<std::string>();
        // The source is untouched during this loop, so all actions are held to the same earliest
        // frame, whatever their order in the file. The prefix for a bad third entry reads like
        // "run.json: actions[2] (tap)".
        ActionReader reader(entry, where + " (" + action + ")", aSource.NextFrame(), errors);
        if (std::optional<Step> step = ReadAction(reader, action)) steps.push_back(std::move(*step));
    }
    if (!errors.empty()) return errors;
    for (const Step& step : steps) step(aSource);
    return {};
}

} // namespace Engine
