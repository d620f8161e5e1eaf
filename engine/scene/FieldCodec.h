/*
 * Picks a codec at compile time from a field's C++ type; a codec offers TypeName, Read, Copy and
 * Write, and vectors recurse into their element's codec. Read reports a wrong value through the
 * FieldReader and leaves the field unchanged, apart from vectors, which are replaced even when
 * single elements fail. Object references finish later: Read checks the text and defers the
 * lookup, so the field must stay at its address until then. Copy is plain assignment except where
 * references may need remapping.
 */
#pragma once
// How each field type reads from JSON, copies (with reference remapping) and writes back.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/ReferenceRemap.h"

namespace Engine {

// Only declared here, so HasFields can name it without including the field list header.
template <class T>
class FieldList;

template <class T>
concept HasFields = requires(FieldList<T>& aList) { T::Fields(aList); };

// Names of an enum's values for data files: specialise with
//   template <> struct EnumNames<MyEnum> { static constexpr std::array<std::pair<MyEnum, std::string_view>, N> entries{...}; };
template <class E>
struct EnumNames;

// False for an enum without an EnumNames specialisation, because the primary template is only
// declared and has no entries.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

// Left undefined, so a field of an unsupported type is a compile error, not a failure at run time.
template <class M>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(const nlohmann::json& j, bool& v, FieldReader& r) {
        if (!j.is_boolean()) return r.Error("expected true or false");
        v = j.get<bool>();
    }
    static void Copy(const bool& s, bool& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const bool& v) { return v; }
};

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> {
    static std::string TypeName() { return "integer"; }
    static void Read(const nlohmann::json& j, I& v, FieldReader& r) {
        // Unsigned comes first because is_number_integer is also true for unsigned values, and one
        // above the long long maximum would not survive the second branch. In an 8-bit unsigned
        // field 300 fails in_range here and -1 fails it below; 2.0 parses as a float and reaches
        // the last error.
        if (j.is_number_unsigned()) {
            unsigned long long x = j.get<unsigned long long>();
            if (!std::in_range<I>(x)) return r.Error("integer " + std::to_string(x) + " is out of range");
            v = static_cast<I>(x);
            return;
        }
        if (j.is_number_integer()) {
            long long x = j.get<long long>();
            if (!std::in_range<I>(x)) return r.Error("integer " + std::to_string(x) + " is out of range");
            v = static_cast<I>(x);
            return;
        }
        r.Error("expected an integer");
    }
    static void Copy(const I& s, I& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const I& v) { return v; }
};

template <class F>
    requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static std::string TypeName() { return "number"; }
    static void Read(const nlohmann::json& j, F& v, FieldReader& r) {
        if (!j.is_number()) return r.Error("expected a number");
        // Fetched as double so 1e300 aimed at a float field is still a finite number that can be
        // compared with the field's limit.
        double x = j.get<double>();
        // Beyond the field type's range counts as not finite.
        if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(std::numeric_limits<F>::max()))
            return r.Error("expected a finite number");
        v = static_cast<F>(x);
    }
    static void Copy(const F& s, F& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const F& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(const nlohmann::json& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) return r.Error("expected a string");
        v = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static std::string TypeName() { return "enum"; }
    static void Read(const nlohmann::json& j, E& v, FieldReader& r) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::entries)
                if (name == j.get<std::string>()) {
                    v = value;
                    return;
                }
        }
        // Reached by non-strings and unknown names alike; for entries Low and High the message
        // ends in "Low, High".
        std::string names;
        for (const auto& entry : EnumNames<E>::entries) names += (names.empty() ? "" : ", ") + std::string(entry.second);
        r.Error("expected one of " + names);
    }
    static void Copy(const E& s, E& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const E& v) {
        for (const auto& [value, name] : EnumNames<E>::entries)
            if (value == v) return std::string(name);
        return nullptr;
    }
};

// Fixed-size numeric arrays (vectors, colours).
inline bool ReadNumbers(const nlohmann::json& j, float* aOut, std::size_t aMin, std::size_t aMax, FieldReader& r,
                        const char* aExpected) {
    // aOut needs room for aMax numbers. With fewer given, the rest of aOut stays as the caller
    // preset it: [1, 0, 0] for a colour leaves alpha at 1.
    if (!j.is_array() || j.size() < aMin || j.size() > aMax) {
        r.Error(std::string("expected ") + aExpected);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Written as a negated <= so NaN is refused along with values too large for a float.
        if (!j[i].is_number() || !(std::fabs(j[i].get<double>()) <= std::numeric_limits<float>::max())) {
            r.Error(std::string("expected ") + aExpected);
            return false;
        }
        // Numbers before a bad one are already stored when false is returned, so callers read into
        // a local array and assign the field only on true.
        aOut[i] = j[i].get<float>();
    }
    return true;
}

template <>
struct FieldCodec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static void Read(const nlohmann::json& j, Vector2& v, FieldReader& r) {
        float n[2];
        if (ReadNumbers(j, n, 2, 2, r, "[x, y]")) v = {n[0], n[1]};
    }
    static void Copy(const Vector2& s, Vector2& d, const ReferenceRemap&) { d = s; }
    // nlohmann turns this list into a JSON array; it would build an object only from pairs that
    // start with a string.
    static nlohmann::json Write(const Vector2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static void Read(const nlohmann::json& j, Vector3& v, FieldReader& r) {
        float n[3];
        if (ReadNumbers(j, n, 3, 3, r, "[x, y, z]")) v = {n[0], n[1], n[2]};
    }
    static void Copy(const Vector3& s, Vector3& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const Vector3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vector4> {
    static std::string TypeName() { return "Vector4"; }
    static void Read(const nlohmann::json& j, Vector4& v, FieldReader& r) {
        float n[4];
        if (ReadNumbers(j, n, 4, 4, r, "[x, y, z, w]")) v = {n[0], n[1], n[2], n[3]};
    }
    static void Copy(const Vector4& s, Vector4& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static std::string TypeName() { return "rotation"; }
    static void Read(const nlohmann::json& j, Quaternion& v, FieldReader& r) {
        float n[3];
        if (ReadNumbers(j, n, 3, 3, r, "Euler angles [x, y, z] in degrees")) v = Quaternion::Euler(n[0], n[1], n[2]);
    }
    static void Copy(const Quaternion& s, Quaternion& d, const ReferenceRemap&) { d = s; }
    // Several angle triples describe the same rotation, so the angles written can differ from
    // those read.
    static nlohmann::json Write(const Quaternion& v) {
        Vector3 e = v.EulerAngles();
        return {e.x, e.y, e.z};
    }
};

// Colours: [r, g, b], [r, g, b, a] (0..1, kept as given) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "Color"; }
    static void Read(const nlohmann::json& j, Color& v, FieldReader& r);
    static void Copy(const Color& s, Color& d, const ReferenceRemap&) { d = s; }
    // Writes all four numbers whichever spelling was read, so a "#rrggbb" colour comes back as an
    // array with alpha.
    static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

// Curves: an array of keys, each [time, value] or {time, value, inTangent, outTangent}.
template <>
struct FieldCodec<AnimationCurve> {
    static std::string TypeName() { return "AnimationCurve"; }
    static void Read(const nlohmann::json& j, AnimationCurve& v, FieldReader& r);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const AnimationCurve& v);
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static std::string TypeName() { return "array of " + FieldCodec<M>::TypeName(); }
    static void Read(const nlohmann::json& j, std::vector<M>& v, FieldReader& r) {
        if (!j.is_array()) return r.Error("expected an array");
        // Sized once and filled in place, because a reference element keeps a pointer to its slot
        // until references are resolved.
        std::vector<M> items(j.size());
        std::string field = r.Field();
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Errors name the element: the third entry of a field points is reported as points[2],
            // and nesting gives grid[1][0].
            r.SetField(field + "[" + std::to_string(i) + "]");
            FieldCodec<M>::Read(j[i], items[i], r);
        }
        r.SetField(field);
        // Moving hands over the buffer itself, so slots already noted by deferred references are
        // now inside v.
        v = std::move(items);
        // References into the vector resolve later: the elements must not move again.
    }
    static void Copy(const std::vector<M>& s, std::vector<M>& d, const ReferenceRemap& m) {
        d.resize(s.size());
        // Element by element, not d = s, so references inside the elements go through the remap.
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<M>::Copy(s[i], d[i], m);
    }
    static nlohmann::json Write(const std::vector<M>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(FieldCodec<M>::Write(item));
        return out;
    }
};

// Picks the referenced object of the wanted type: the object, its transform or a component on it.
template <class T>
T* SelectReferenced(GameObject& aObject, Component* aSelected) {
    if constexpr (std::is_same_v<T, GameObject>) {
        // "#Type" selects a component, which is not a GameObject, so the null makes the caller
        // report a mismatch.
        return aSelected ? nullptr : &aObject;
    } else {
        // An explicitly selected component must be a T or derive from it; there is no fallback to
        // another one on the object.
        if (aSelected) return dynamic_cast<T*>(aSelected);
        return aObject.GetComponent<T>();
    }
}

// References: "@Object/Path" or "@Object/Path#Type", or null.
template <class T>
struct FieldCodec<ObjectRef<T>> {
    static std::string TypeName() { return "reference to " + UnqualifiedTypeName(typeid(T)); }
    static void Read(const nlohmann::json& j, ObjectRef<T>& v, FieldReader& r) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        // is_string is tested first because get<std::string> throws on other kinds; the length
        // test refuses a lone "@".
        if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@')
            return r.Error("expected a reference \"@Object/Path\" or \"@Object/Path#Type\", or null");
        std::string text = j.get<std::string>().substr(1);
        ObjectRef<T>* target = &v;
        // Captures text by value, as the JSON may be gone when this runs, and the field by
        // address. Each failed step returns with an error and leaves the field as it was.
        r.Defer([target, text](const ReferenceResolver& aResolver, FieldReader& aReader) {
            // "Hud/Score#Label" has hash 9, giving path "Hud/Score" and type "Label". With no '#',
            // hash is npos and substr takes the whole text.
            std::size_t hash = text.find('#');
            std::string path = text.substr(0, hash);
            GameObject* object = aResolver.ResolveObject(path);
            if (!object) return aReader.Error("reference @" + text + ": no object at " + path);
            Component* selected = nullptr;
            if (hash != std::string::npos) {
                std::string type = text.substr(hash + 1);
                selected = aResolver.ResolveComponent(*object, type);
                if (!selected) return aReader.Error("reference @" + text + ": " + path + " has no " + type);
            }
            T* found = SelectReferenced<T>(*object, selected);
            if (!found)
                return aReader.Error("reference @" + text + ": is not a " + UnqualifiedTypeName(typeid(T)));
            target->Reset(found);
        });
    }
    static void Copy(const ObjectRef<T>& s, ObjectRef<T>& d, const ReferenceRemap& m) {
        T* original = s.Get();
        if (!original) {
            d.Reset();
            return;
        }
        Object* mapped = m.Map(original);
        // The cast is unchecked, so Map has to return an object of the original's type, or null.
        d.Reset(static_cast<T*>(mapped));
    }
    static nlohmann::json Write(const ObjectRef<T>& v) {
        if (!v) return nullptr;
        return "@" + v->Name();
    }
};

} // namespace Engine
