#include "engine/scene/SceneFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

namespace {

class FileResolver final : public ReferenceResolver {
public:
    explicit FileResolver(const std::vector<GameObject*>& aRoots) : _roots(aRoots) {}

    GameObject* ResolveObject(const std::string& aPath) const override {
        std::size_t slash = aPath.find('/');
        std::string rootName = aPath.substr(0, slash);
        for (GameObject* root : _roots) {
            if (root->Name() != rootName) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->GetTransform().Find(std::string_view(aPath).substr(slash + 1)))
                return &t->GetGameObject();
        }
        return nullptr;
    }

    Component* ResolveComponent(GameObject& aObject, const std::string& aTypeName) const override {
        if (aTypeName == "Transform") return &aObject.GetTransform();
        const ComponentType* type = ComponentRegistry::Instance().Find(aTypeName);
        if (!type) return nullptr;
        for (const auto& c : aObject.Components())
            if (type->isInstance(*c)) return c.get();
        return nullptr;
    }

private:
    const std::vector<GameObject*>& _roots;
};

class Builder {
public:
    Builder(World& aWorld, FieldReader& aReader) : _world(aWorld), _reader(aReader) {}

    GameObject* BuildObject(const nlohmann::json& aJson, Transform* aParent, const std::string& aParentPath) {
        if (!aJson.is_object()) {
            _reader.ErrorAt(aParentPath, "", "an object entry is not a JSON object");
            return nullptr;
        }
        std::string name;
        if (auto it = aJson.find("name"); it != aJson.end() && it->is_string() && !it->get<std::string>().empty())
            name = it->get<std::string>();
        else
            _reader.ErrorAt(aParentPath, "name", "every object needs a non-empty name");
        std::string path = aParentPath.empty() ? name : aParentPath + "/" + name;
        _reader.SetObjectPath(path);
        _reader.SetField("");

        GameObject& object = _world.CreateGameObject(name, aParent);
        for (auto it = aJson.begin(); it != aJson.end(); ++it) {
            const std::string& key = it.key();
            _reader.SetObjectPath(path);
            _reader.SetField(key);
            if (key == "name") continue;
            if (key == "tag") ReadTag(*it, object);
            else if (key == "layer") ReadLayer(*it, object);
            else if (key == "active") {
                if (it->is_boolean()) object.SetActive(it->get<bool>());
                else _reader.Error("expected true or false");
            } else if (key == "transform") ReadTransform(*it, object.GetTransform());
            else if (key == "components") ReadComponents(*it, object, path);
            else if (key == "children") {
                if (!it->is_array()) {
                    _reader.Error("expected an array of objects");
                    continue;
                }
                for (const auto& child : *it) BuildObject(child, &object.GetTransform(), path);
            } else _reader.Error("unknown key");
        }
        return &object;
    }

private:
    void ReadTag(const nlohmann::json& j, GameObject& aObject) {
        if (!j.is_string()) return _reader.Error("expected a tag name");
        std::string tag = j.get<std::string>();
        if (!_world.Settings().HasTag(tag)) return _reader.Error("unknown tag \"" + tag + "\"");
        aObject.SetTag(tag);
    }

    void ReadLayer(const nlohmann::json& j, GameObject& aObject) {
        if (!j.is_string()) return _reader.Error("expected a layer name");
        int layer = _world.Settings().NameToLayer(j.get<std::string>());
        if (layer < 0) return _reader.Error("unknown layer \"" + j.get<std::string>() + "\"");
        aObject.SetLayer(layer);
    }

    void ReadTransform(const nlohmann::json& j, Transform& aTransform) {
        if (!j.is_object()) return _reader.Error("expected {position, rotation, scale}");
        for (auto it = j.begin(); it != j.end(); ++it) {
            _reader.SetField("transform." + it.key());
            if (it.key() == "position") {
                Vector3 v;
                FieldCodec<Vector3>::Read(*it, v, _reader);
                aTransform.SetLocalPosition(v);
            } else if (it.key() == "rotation") {
                Quaternion q;
                FieldCodec<Quaternion>::Read(*it, q, _reader);
                aTransform.SetLocalRotation(q);
            } else if (it.key() == "scale") {
                Vector3 v = Vector3::One();
                FieldCodec<Vector3>::Read(*it, v, _reader);
                aTransform.SetLocalScale(v);
            } else _reader.Error("unknown key");
        }
    }

    void ReadComponents(const nlohmann::json& j, GameObject& aObject, const std::string& aPath) {
        if (!j.is_array()) return _reader.Error("expected an array of components");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto& entry = j[i];
            _reader.SetObjectPath(aPath);
            _reader.SetField("components[" + std::to_string(i) + "]");
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                _reader.Error("each component needs a \"type\"");
                continue;
            }
            std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) {
                _reader.Error("unknown component type \"" + typeName + "\"");
                continue;
            }
            if (!type->create) {
                _reader.Error("component type \"" + typeName + "\" cannot be created (abstract)");
                continue;
            }
            std::unique_ptr<Component> component = type->create();
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() == "type") continue;
                _reader.SetField(typeName + "." + it.key());
                if (it.key() == "enabled") {
                    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                    if (!behaviour) _reader.Error("this component has no enabled flag");
                    else if (!it->is_boolean()) _reader.Error("expected true or false");
                    else behaviour->SetEnabled(it->get<bool>());
                    continue;
                }
                if (const FieldOps<Component>* field = type->FindField(it.key())) field->read(*component, *it, _reader);
                else _reader.Error("unknown field");
            }
            aObject.AddComponent(std::move(component));
        }
    }

    World& _world;
    FieldReader& _reader;
};

} // namespace

std::vector<std::string> SceneFile::Build(World& aWorld, Scene& aScene, const nlohmann::json& aDocument,
                                          const std::string& aFileLabel, std::vector<GameObject*>* aRoots) {
    FieldReader reader(aFileLabel);
    std::vector<GameObject*> roots;
    {
        World::ConstructionScope scope(aWorld, &aScene);
        scope.KeepDormant();
        if (!aDocument.is_object()) {
            reader.Error("a scene file is a JSON object with an \"objects\" array");
        } else {
            for (auto it = aDocument.begin(); it != aDocument.end(); ++it)
                if (it.key() != "objects") reader.ErrorAt("", it.key(), "unknown key");
            auto objects = aDocument.find("objects");
            if (objects == aDocument.end() || !objects->is_array()) {
                reader.ErrorAt("", "objects", "expected an array of objects");
            } else {
                Builder builder(aWorld, reader);
                for (const auto& entry : *objects)
                    if (GameObject* root = builder.BuildObject(entry, nullptr, "")) roots.push_back(root);
            }
        }
        if (!reader.HasErrors()) reader.ResolveDeferred(FileResolver(roots));
        if (reader.HasErrors()) {
            for (GameObject* root : roots) aWorld.DestroyImmediate(*root);
            roots.clear();
        }
    }
    if (aRoots) *aRoots = roots;
    return reader.Errors();
}

std::vector<std::string> SceneFile::ReadJson(const std::string& aPath, nlohmann::json& aOut) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return {aPath + ": cannot open the file"};
    std::stringstream text;
    text << in.rdbuf();
    try {
        aOut = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return {aPath + ": (file): invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what()};
    }
    return {};
}

std::vector<std::string> SceneFile::Load(World& aWorld, const std::string& aPath, const std::string& aSceneName) {
    nlohmann::json document;
    if (auto errors = ReadJson(aPath, document); !errors.empty()) return errors;
    Scene& scene = aWorld.CreateScene(aSceneName, false);
    auto errors = Build(aWorld, scene, document, aPath);
    if (!errors.empty()) {
        aWorld.UnloadScene(scene);
        return errors;
    }
    aWorld.SetActiveScene(scene);
    aWorld.ActivateScene(scene);
    return {};
}

} // namespace Engine
