#pragma once
// Typed data assets (presets and the like): a registered type with its own field list, read from a
// resource file {"type": "<TypeName>", ...fields}.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldList.h"

namespace Engine {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    // The asset's name: its file name without folder and extension.
    const std::string& Name() const { return _name; }
    void SetName(std::string aName) { _name = std::move(aName); }

private:
    std::string _name;
};

struct DataAssetType {
    std::string name;
    std::type_index type;
    std::function<std::shared_ptr<DataAsset>()> create;
    std::function<void(DataAsset&, const nlohmann::json&, FieldReader&)> read;
    std::function<bool(const DataAsset&)> isInstance;
};

class DataAssetRegistry {
public:
    // Type information is process-wide, like the types themselves.
    static DataAssetRegistry& Instance();

    template <class T>
        requires std::is_base_of_v<DataAsset, T>
    const DataAssetType& Register(std::string aName = UnqualifiedTypeName(typeid(T))) {
        if (const DataAssetType* known = Find(std::type_index(typeid(T)))) return *known;
        return Add({std::move(aName), std::type_index(typeid(T)),
                    [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); },
                    [](DataAsset& aAsset, const nlohmann::json& aJson, FieldReader& aReader) {
                        ReadFields(FieldsOf<T>(), static_cast<T&>(aAsset), aJson, aReader, {"type"});
                    },
                    [](const DataAsset& aAsset) { return dynamic_cast<const T*>(&aAsset) != nullptr; }});
    }

    const DataAssetType* Find(std::string_view aName) const;
    const DataAssetType* Find(std::type_index aType) const;
    std::vector<const DataAssetType*> Types() const;

private:
    const DataAssetType& Add(DataAssetType aType);

    std::vector<std::unique_ptr<DataAssetType>> _types;
};

} // namespace Engine
