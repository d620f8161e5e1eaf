#pragma once
// Maps a class's marked fields to entries of the engine's preference store. A class marks its
// fields once, in one static registration:
//
//   static void PrefsKeys(Zelkit::Prefs::PrefsFields<SaveBox>& f) {
//       f.Add(PrefsKeyAttribute("levelIndex"), &SaveBox::levelIndex);
//   }
//
// 32-bit integers are integer preferences, floats float preferences, strings string preferences,
// each under its key with the value unchanged.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace Zelkit::Prefs {

// The marker of a stored field, with the preference key it is stored under.
class PrefsKeyAttribute {
public:
    explicit PrefsKeyAttribute(std::string aKey) : _key(std::move(aKey)) {}
    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

template <class T>
class PrefsFields {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T> &&
                 (std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, std::string>)
    PrefsFields& Add(PrefsKeyAttribute aMarker, M C::*aField) {
        std::string key = aMarker.Key();
        _fields.push_back({std::move(aMarker),
                           [key, aField](const T& aObject) { Write(key, aObject.*aField); },
                           [key, aField](T& aObject) { aObject.*aField = Read(key, aObject.*aField); }});
        return *this;
    }

    struct Field {
        PrefsKeyAttribute marker;
        std::function<void(const T&)> serialize;
        std::function<void(T&)> deserialize;
    };
    const std::vector<Field>& Fields() const { return _fields; }

private:
    static void Write(const std::string& aKey, int aValue) { Engine::Prefs::SetInt(aKey, aValue); }
    static void Write(const std::string& aKey, float aValue) { Engine::Prefs::SetFloat(aKey, aValue); }
    static void Write(const std::string& aKey, const std::string& aValue) { Engine::Prefs::SetString(aKey, aValue); }
    static int Read(const std::string& aKey, int aFallback) { return Engine::Prefs::GetInt(aKey, aFallback); }
    static float Read(const std::string& aKey, float aFallback) { return Engine::Prefs::GetFloat(aKey, aFallback); }
    static std::string Read(const std::string& aKey, const std::string& aFallback) {
        return Engine::Prefs::GetString(aKey, aFallback);
    }

    std::vector<Field> _fields;
};

template <class T>
concept HasPrefsKeys = requires(PrefsFields<T>& aFields) { T::PrefsKeys(aFields); };

class ZelPrefs {
public:
    // Writes every marked field of the object to the store (not yet to disk).
    template <HasPrefsKeys T>
    static void Serialize(const T& aObject) {
        for (const auto& f : FieldsOf<T>().Fields()) f.serialize(aObject);
    }

    // Reads every marked field from the store; a missing key keeps the field's current value.
    template <HasPrefsKeys T>
    static void Deserialize(T& aObject) {
        for (const auto& f : FieldsOf<T>().Fields()) f.deserialize(aObject);
    }

private:
    template <class T>
    static const PrefsFields<T>& FieldsOf() {
        static const PrefsFields<T> fields = [] {
            PrefsFields<T> f;
            T::PrefsKeys(f);
            return f;
        }();
        return fields;
    }
};

} // namespace Zelkit::Prefs
