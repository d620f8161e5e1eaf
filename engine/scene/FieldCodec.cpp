/*
 * Reads colours and animation curves, each of which has several spellings in data files, and
 * writes curves back. Both readers collect into local storage and assign the field only once the
 * whole value has passed, so a rejected value leaves it as it was. Curve keys are sorted by time
 * before any tangent is worked out.
 */
#include "engine/scene/FieldCodec.h"

#include <algorithm>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldReader& r) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float channels[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each channel takes two digits: "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and
            // 0, and with no fourth pair alpha keeps its preset 1.
            for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
                int hi = HexDigit(s[i]);
                int lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {channels[0], channels[1], channels[2], channels[3]};
                return;
            }
        }
        return r.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }
    float n[4] = {0, 0, 0, 1};
    if (ReadNumbers(j, n, 3, 4, r, "a colour [r, g, b(, a)] or \"#rrggbb\"")) v = {n[0], n[1], n[2], n[3]};
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& v, FieldReader& r) {
    if (!j.is_array()) return r.Error("expected an array of keys");
    // Each key with whether it was given as a pair.
    std::vector<std::pair<Keyframe, bool>> read;
    for (const auto& k : j) {
        Keyframe key;
        if (k.is_array()) {
            float n[2];
            if (!ReadNumbers(k, n, 2, 2, r, "keys as [time, value] or {time, value, inTangent, outTangent}")) return;
            key.time = n[0];
            key.value = n[1];
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            for (auto it = k.begin(); it != k.end(); ++it) {
                if (!it->is_number() || !(std::fabs(it->get<double>()) <= std::numeric_limits<float>::max()))
                    return r.Error("key field " + it.key() + " is not a finite number");
                float x = it->get<float>();
                if (it.key() == "time") key.time = x;
                else if (it.key() == "value") key.value = x;
                else if (it.key() == "inTangent") key.inTangent = x;
                else if (it.key() == "outTangent") key.outTangent = x;
                else return r.Error("unknown key field " + it.key());
            }
        } else {
            return r.Error("expected keys as [time, value] or {time, value, inTangent, outTangent}");
        }
        // The flag travels with its key through the sort, so it still tells afterwards which keys
        // were pairs.
        read.emplace_back(key, k.is_array());
    }
    // Keys given as pairs get straight-line tangents to their neighbours in time.
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    std::vector<Keyframe> keys;
    for (const auto& entry : read) keys.push_back(entry.first);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys written as objects keep their own tangents, or Keyframe's defaults for those left
        // out.
        if (!read[i].second) continue;
        // Pairs [0, 0] and [2, 4] give slope (4 - 0) / (2 - 0) = 2, as out tangent of the first
        // and in tangent of the second. The strict time test avoids dividing by zero when two keys
        // share a time, and the outer ends keep Keyframe's defaults.
        if (i + 1 < keys.size() && keys[i + 1].time > keys[i].time)
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        if (i > 0 && keys[i].time > keys[i - 1].time)
            keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
    }
    v = AnimationCurve(std::move(keys));
}

// Writes the object form for each key, so that reading it back does not recompute the tangents.
nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& k : v.Keys())
        out.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return out;
}

} // namespace Engine
