/*
 * Pairs a resource path with the shared asset loaded from it, and plugs that pair into the field
 * codecs. Read asks the FieldReader's Resources for the asset, so a bad path is reported against
 * the field that names it; Write gives back only the path. Holding the shared_ptr keeps the asset
 * alive as long as the field does.
 */
#pragma once
// A field that names a resource by path: a template or a typed data asset, loaded when the file
// that names it is read. In data files: "UI/LobbyView/LobbyView", or null.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Resources.h"

namespace Engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string aPath, std::shared_ptr<T> aAsset) : _path(std::move(aPath)), _asset(std::move(aAsset)) {}

    const std::string& Path() const { return _path; }
    T* Get() const { return _asset.get(); }
    const std::shared_ptr<T>& Shared() const { return _asset; }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    // Tests the asset, not the path; check it before using * or ->, which do not.
    explicit operator bool() const { return _asset != nullptr; }

private:
    std::string _path;
    std::shared_ptr<T> _asset;
};

template <class T>
    requires(std::is_same_v<T, Template> || std::is_base_of_v<DataAsset, T>)
struct FieldCodec<AssetRef<T>> {
    static std::string TypeName() {
        return std::is_same_v<T, Template> ? std::string("template path") : "path of a " + UnqualifiedTypeName(typeid(T));
    }
    static void Read(const nlohmann::json& j, AssetRef<T>& v, FieldReader& r) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) return r.Error("expected a resource path or null");
        Resources* resources = r.GetResources();
        if (!resources) return r.Error("this file cannot name resources");
        std::string path = j.get<std::string>();
        std::vector<std::string> errors;
        std::shared_ptr<T> asset;
        if constexpr (std::is_same_v<T, Template>) asset = resources->LoadTemplate(path, errors);
        else asset = resources->LoadAsset<T>(path, errors);
        if (!asset) {
            // The loader's own messages are passed on under this field, with a generic one only
            // when it gave none, so a failed load is never silent.
            for (const auto& e : errors) r.Error("resource \"" + path + "\": " + e);
            if (errors.empty()) r.Error("resource \"" + path + "\" cannot be loaded");
            return;
        }
        v = AssetRef<T>(std::move(path), std::move(asset));
    }
    // Both copies share one asset; it lies outside the copied objects, so there is nothing to
    // remap.
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const ReferenceRemap&) { d = s; }
    static nlohmann::json Write(const AssetRef<T>& v) {
        if (!v) return nullptr;
        return v.Path();
    }
};

} // namespace Engine
