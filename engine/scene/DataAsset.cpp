/*
 * Keeps the process's data asset types in registration order and finds them by linear search, so
 * the first type registered under a name is the one a name lookup reaches.
 */
#include "engine/scene/DataAsset.h"

namespace Engine {

DataAssetRegistry& DataAssetRegistry::Instance() {
    static DataAssetRegistry registry;
    return registry;
}

const DataAssetType* DataAssetRegistry::Find(std::string_view aName) const {
    for (const auto& t : _types)
        if (t->name == aName) return t.get();
    return nullptr;
}

const DataAssetType* DataAssetRegistry::Find(std::type_index aType) const {
    for (const auto& t : _types)
        if (t->type == aType) return t.get();
    return nullptr;
}

std::vector<const DataAssetType*> DataAssetRegistry::Types() const {
    std::vector<const DataAssetType*> out;
    for (const auto& t : _types) out.push_back(t.get());
    return out;
}

const DataAssetType& DataAssetRegistry::Add(DataAssetType aType) {
    // Held by pointer so the returned reference and earlier Find results stay valid as the vector
    // grows.
    _types.push_back(std::make_unique<DataAssetType>(std::move(aType)));
    return *_types.back();
}

} // namespace Engine
