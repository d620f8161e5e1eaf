#pragma once
// A type's editor fields, declared once: the same list reads data files, copies components for
// Instantiate (remapping references into the copy) and writes values back for tools.
//
//   static void Fields(Engine::FieldList<PathFollower>& f) {
//       f.Inherit<Behaviour>().Add("speed", &PathFollower::speed);
//   }
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"

namespace Engine {

template <class T>
struct FieldOps {
    std::string name;
    std::string typeName;
    std::function<void(T&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(const T&, T&, const ReferenceRemap&)> copy;
    std::function<nlohmann::json(const T&)> write;
};

template <class T>
class FieldList {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    FieldList& Add(std::string aName, M C::*aMember) {
        using Codec = FieldCodec<M>;
        _fields.push_back(FieldOps<T>{
            std::move(aName), Codec::TypeName(),
            [aMember](T& aOwner, const nlohmann::json& aJson, FieldReader& aReader) {
                Codec::Read(aJson, aOwner.*aMember, aReader);
            },
            [aMember](const T& aSource, T& aTarget, const ReferenceRemap& aRemap) {
                Codec::Copy(aSource.*aMember, aTarget.*aMember, aRemap);
            },
            [aMember](const T& aOwner) { return Codec::Write(aOwner.*aMember); }});
        return *this;
    }

    // Adds the fields a base type declares (nothing when it declares none).
    template <class Base>
        requires std::is_base_of_v<Base, T>
    FieldList& Inherit() {
        if constexpr (HasFields<Base>) {
            FieldList<Base> base;
            Base::Fields(base);
            for (auto& op : base._fields)
                _fields.push_back(FieldOps<T>{
                    op.name, op.typeName,
                    [read = op.read](T& o, const nlohmann::json& j, FieldReader& r) { read(static_cast<Base&>(o), j, r); },
                    [copy = op.copy](const T& s, T& d, const ReferenceRemap& m) {
                        copy(static_cast<const Base&>(s), static_cast<Base&>(d), m);
                    },
                    [write = op.write](const T& o) { return write(static_cast<const Base&>(o)); }});
        }
        return *this;
    }

    const std::vector<FieldOps<T>>& Fields() const { return _fields; }
    const FieldOps<T>* Find(std::string_view aName) const {
        for (const auto& f : _fields)
            if (f.name == aName) return &f;
        return nullptr;
    }

private:
    template <class>
    friend class FieldList;
    std::vector<FieldOps<T>> _fields;
};

// The full list of a type (empty when it declares none).
template <class T>
FieldList<T> FieldsOf() {
    FieldList<T> list;
    if constexpr (HasFields<T>) T::Fields(list);
    return list;
}

// Reads a JSON object into a value through its field list; unknown keys are errors.
template <class T>
void ReadFields(const FieldList<T>& aList, T& aValue, const nlohmann::json& aJson, FieldReader& aReader,
                std::initializer_list<std::string_view> aReservedKeys = {}) {
    if (!aJson.is_object()) {
        aReader.Error("expected an object");
        return;
    }
    std::string outerField = aReader.Field();
    for (auto it = aJson.begin(); it != aJson.end(); ++it) {
        bool reserved = false;
        for (auto k : aReservedKeys) reserved = reserved || it.key() == k;
        if (reserved) continue;
        std::string field = outerField.empty() ? it.key() : outerField + "." + it.key();
        aReader.SetField(field);
        if (const FieldOps<T>* op = aList.Find(it.key())) op->read(aValue, *it, aReader);
        else aReader.Error("unknown field");
    }
    aReader.SetField(outerField);
}

// Nested data types (a struct with its own Fields) read as JSON objects.
template <class S>
    requires HasFields<S>
struct FieldCodec<S> {
    static std::string TypeName() { return "object"; }
    static void Read(const nlohmann::json& aJson, S& aValue, FieldReader& aReader) {
        ReadFields(FieldsOf<S>(), aValue, aJson, aReader);
    }
    static void Copy(const S& aSource, S& aTarget, const ReferenceRemap& aRemap) {
        const FieldList<S> list = FieldsOf<S>();
        for (const auto& f : list.Fields()) f.copy(aSource, aTarget, aRemap);
    }
    static nlohmann::json Write(const S& aValue) {
        nlohmann::json out = nlohmann::json::object();
        const FieldList<S> list = FieldsOf<S>();
        for (const auto& f : list.Fields()) out[f.name] = f.write(aValue);
        return out;
    }
};

} // namespace Engine
