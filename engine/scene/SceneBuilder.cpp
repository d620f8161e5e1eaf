/*
 * Builds the objects of one scene or template document in steps and gives either the finished tree
 * or a list of problems. The constructor checks the document's shape and nesting, Step builds
 * whole root entries within a budget, and Finish resolves references, validates the components and
 * destroys the objects if anything went wrong. Problems collect in one shared reader, whose object
 * path and field must be set before a value is read. Template instances are copied first and then
 * take the entry's keys as overrides.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace Engine {

namespace {

class FileResolver final : public ReferenceResolver {
public:
    // Keeps a reference to the caller's list, so the resolver must not outlive it; Finish uses it
    // only while its own list is alive.
    explicit FileResolver(const std::vector<GameObject*>& aRoots) : _roots(aRoots) {}

    GameObject* ResolveObject(const std::string& aPath) const override {
        std::size_t slash = aPath.find('/');
        std::string rootName = aPath.substr(0, slash);
        // Root names may repeat. If two roots are called "A" and only the second has a child "B",
        // the search for "A/B" passes over the first and finds it in the second.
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
        // isInstance also accepts subtypes, so the first match in component order wins, even if a
        // component of the exact type follows.
        for (const auto& c : aObject.Components())
            if (type->isInstance(*c)) return c.get();
        return nullptr;
    }

private:
    const std::vector<GameObject*>& _roots;
};

// Object trees deeper than this are refused: building walks them recursively.
constexpr std::size_t kMaxDepth = 256;

// The deepest chain of "children" below the entries, walked without recursion.
std::size_t NestingDepth(const nlohmann::json& aEntries) {
    // The depth has to be known before the recursive functions may run, so this walk keeps its own
    // stack on the heap. Top-level entries have depth 1.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending;
    for (const auto& entry : aEntries) pending.emplace_back(&entry, 1);
    std::size_t deepest = 0;
    while (!pending.empty()) {
        auto [entry, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // The walk goes no deeper than level 257. That already proves the limit is exceeded, so
        // the result may understate a deeper document but still fails the check.
        if (depth > kMaxDepth || !entry->is_object()) continue;
        if (auto children = entry->find("children"); children != entry->end() && children->is_array())
            for (const auto& child : *children) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Recursive, so it may run only on entries whose depth has been checked. An entry that is not an
// object still counts as one, as it does when Step adds up its progress.
std::size_t CountObjects(const nlohmann::json& aEntry) {
    std::size_t count = 1;
    if (!aEntry.is_object()) return count;
    if (auto children = aEntry.find("children"); children != aEntry.end() && children->is_array())
        for (const auto& child : *children) count += CountObjects(child);
    return count;
}

} // namespace

std::optional<SceneSurvey> SceneBuilder::Survey(const nlohmann::json& aDocument) {
    if (!aDocument.is_object()) return std::nullopt;
    auto objects = aDocument.find("objects");
    if (objects == aDocument.end() || !objects->is_array()) return std::nullopt;
    SceneSurvey survey;
    survey.depth = NestingDepth(*objects);
    // Counting recurses, so it is left out for a document that is too deep; the constructor
    // refuses such a survey by its depth.
    if (survey.depth <= kMaxDepth)
        for (const auto& entry : *objects) survey.totalObjects += CountObjects(entry);
    return survey;
}

SceneBuilder::SceneBuilder(World& aWorld, Scene& aScene, nlohmann::json aDocument, std::string aFileLabel,
                           std::optional<SceneSurvey> aSurvey)
    : _world(aWorld), _scene(aScene), _document(std::move(aDocument)), _reader(std::move(aFileLabel)) {
    _reader.SetResources(_world.GetModule<Resources>());
    if (!_document.is_object()) {
        _reader.Error("a scene file is a JSON object with an \"objects\" array");
        return;
    }
    // An unknown key is recorded without stopping, so problems in the objects are found in the
    // same run.
    for (auto it = _document.begin(); it != _document.end(); ++it)
        if (it.key() != "objects") _reader.ErrorAt("", it.key(), "unknown key");
    auto objects = _document.find("objects");
    if (objects == _document.end() || !objects->is_array()) {
        _reader.ErrorAt("", "objects", "expected an array of objects");
        return;
    }
    // A survey handed in replaces the check, so it must have been made from this same document.
    // Otherwise Survey has a value here, because the two cases in which it returns none were ruled
    // out above.
    const SceneSurvey survey = aSurvey ? *aSurvey : *Survey(_document);
    if (survey.depth > kMaxDepth) {
        _reader.ErrorAt("", "objects", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    // Points into _document, which therefore has to stay in place while steps still read entries.
    _entries = &*objects;
    _entryCount = objects->size();
    _totalObjects = survey.totalObjects;
}

SceneBuilder::~SceneBuilder() {
    // A builder dropped before Finish takes its half-built objects with it.
    if (!_finished) Abandon();
}

bool SceneBuilder::Step(std::size_t aObjectBudget) {
    if (Built()) return true;
    World::ConstructionScope scope(_world, &_scene);
    scope.KeepDormant();
    std::size_t sliceStart = _builtObjects;
    // The budget is tested between roots, so a call builds at least one and does not split a root.
    // With a budget of 100 and roots of 60, 70 and 10 objects, the first call builds 130 and
    // leaves the last root to the next call.
    do {
        std::string place = "objects[" + std::to_string(_next) + "]";
        const nlohmann::json& entry = (*_entries)[_next++];
        if (GameObject* root = BuildObject(entry, nullptr, "", place)) _roots.emplace_back(root);
        // Counts entries as written, even when BuildObject failed, and not the objects a template
        // brings in. That matches how _totalObjects was counted.
        _builtObjects += CountObjects(entry);
    } while (!Built() && _builtObjects - sliceStart < aObjectBudget);
    return Built();
}

nlohmann::json SceneBuilder::ReleaseDocument() {
    // Step reads entries through this pointer, so the document may be released only once the
    // building is done.
    _entries = nullptr;
    return std::move(_document);
}

std::vector<std::string> SceneBuilder::Finish() {
    _finished = true;
    if (!_reader.HasErrors()) {
        std::vector<GameObject*> roots = Roots();
        // Roots() leaves out handles whose object is gone, so a smaller count, such as 2 of 3,
        // shows that something destroyed a root between steps. References could then no longer be
        // resolved reliably.
        if (roots.size() != _roots.size()) _reader.Error("objects of the scene were destroyed while it was built");
        else _reader.ResolveDeferred(FileResolver(roots));
        // Validation follows the references because a component's check may look at them, and it
        // is skipped if resolving them failed.
        if (!_reader.HasErrors())
            for (GameObject* root : roots) Validate(*root, root->Name());
    }
    // A problem from any stage, even a single unknown key, discards the whole tree. An empty
    // result therefore means that the objects were kept.
    if (_reader.HasErrors()) Abandon();
    return _reader.Errors();
}

std::vector<GameObject*> SceneBuilder::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& r : _roots)
        if (GameObject* o = r.Get()) roots.push_back(o);
    return roots;
}

void SceneBuilder::Abandon() {
    // Marks the work as ended so that the destructor does not repeat it.
    _finished = true;
    World::ConstructionScope scope(_world, &_scene);
    scope.KeepDormant();
    for (GameObject* root : Roots()) _world.DestroyImmediate(*root);
    _roots.clear();
}

GameObject* SceneBuilder::BuildObject(const nlohmann::json& aJson, GameObject* aParent, const std::string& aParentPath,
                                      const std::string& aPlace) {
    if (!aJson.is_object()) {
        _reader.ErrorAt(aPlace, "", "an object entry is not a JSON object");
        return nullptr;
    }
    Transform* parent = aParent ? &aParent->GetTransform() : nullptr;
    auto templateKey = aJson.find("template");
    auto nameKey = aJson.find("name");
    // Without a usable name the entry's place, such as "objects[2]", stands in for its path in
    // messages.
    bool named = nameKey != aJson.end() && nameKey->is_string() && !nameKey->get<std::string>().empty();

    if (templateKey == aJson.end()) {
        // Building goes on with an empty name, so the problems in the entry's other keys are
        // reported too. The recorded error makes Finish discard the object.
        if (!named) _reader.ErrorAt(aPlace, "name", "every object needs a non-empty name");
        std::string name = named ? nameKey->get<std::string>() : std::string();
        GameObject& object = _world.CreateGameObject(name, parent);
        ApplyKeys(aJson, object, !named ? aPlace : aParentPath.empty() ? name : aParentPath + "/" + name, false);
        return &object;
    }

    // An instance of a template: its tree, then this entry's keys as overrides.
    std::string path = !named ? aPlace : aParentPath.empty() ? nameKey->get<std::string>() : aParentPath + "/" + nameKey->get<std::string>();
    _reader.SetObjectPath(path);
    _reader.SetField("template");
    if (!templateKey->is_string()) {
        _reader.Error("expected a template path");
        return nullptr;
    }
    Resources* resources = _reader.GetResources();
    if (!resources) {
        _reader.Error("this file cannot name templates");
        return nullptr;
    }
    std::vector<std::string> errors;
    std::shared_ptr<Template> instanced = resources->LoadTemplate(templateKey->get<std::string>(), errors);
    if (!instanced) {
        // The template's own messages are put behind this entry's path, so a problem deep in a
        // nested template shows which entry led to it.
        for (const auto& e : errors) _reader.Error("template \"" + templateKey->get<std::string>() + "\": " + e);
        return nullptr;
    }
    GameObject* copy = Instantiate(_world, *instanced->Root(), parent, false);
    if (!copy) {
        _reader.Error("template \"" + templateKey->get<std::string>() + "\" cannot be copied");
        return nullptr;
    }
    // Instantiate has added "(Clone)" to the name. For a template root called "Button" this gives
    // "Button" back unless the entry has its own name, and it must happen before the path below is
    // formed from the name.
    copy->SetName(named ? nameKey->get<std::string>() : instanced->Root()->Name());
    ApplyKeys(aJson, *copy, aParentPath.empty() ? copy->Name() : aParentPath + "/" + copy->Name(), true);
    return copy;
}

void SceneBuilder::ApplyKeys(const nlohmann::json& aJson, GameObject& aObject, const std::string& aPath, bool aInstance) {
    // nlohmann::json iterates keys in sorted order, not in file order, so "children" are built
    // before "components" and "transform" are read. No reader here may count on the order in the
    // file.
    for (auto it = aJson.begin(); it != aJson.end(); ++it) {
        const std::string& key = it.key();
        // Set again for each key, because reading children or components leaves the reader
        // pointing at a nested place.
        _reader.SetObjectPath(aPath);
        _reader.SetField(key);
        if (key == "name" || key == "template") continue;
        if (key == "tag") ReadTag(*it, aObject);
        else if (key == "layer") ReadLayer(*it, aObject);
        else if (key == "active") {
            if (it->is_boolean()) aObject.SetActive(it->get<bool>());
            else _reader.Error("expected true or false");
        } else if (key == "transform") ReadTransform(*it, aObject);
        else if (key == "components") ReadComponents(*it, aObject, aPath, aInstance);
        else if (key == "children") ReadChildren(*it, aObject, aPath, aInstance);
        else _reader.Error("unknown key");
    }
}

void SceneBuilder::ReadTag(const nlohmann::json& j, GameObject& aObject) {
    if (!j.is_string()) return _reader.Error("expected a tag name");
    std::string tag = j.get<std::string>();
    if (!_world.Settings().HasTag(tag)) return _reader.Error("unknown tag \"" + tag + "\"");
    aObject.SetTag(tag);
}

void SceneBuilder::ReadLayer(const nlohmann::json& j, GameObject& aObject) {
    if (!j.is_string()) return _reader.Error("expected a layer name");
    int layer = _world.Settings().NameToLayer(j.get<std::string>());
    if (layer < 0) return _reader.Error("unknown layer \"" + j.get<std::string>() + "\"");
    aObject.SetLayer(layer);
}

void SceneBuilder::ReadTransform(const nlohmann::json& j, GameObject& aObject) {
    Transform& transform = aObject.GetTransform();
    if (!j.is_object()) return _reader.Error("expected {position, rotation, scale}");
    // Keys that are absent keep their present value, which on a template instance is the
    // template's. The readers below start from the current value for the same reason.
    for (auto it = j.begin(); it != j.end(); ++it) {
        _reader.SetField("transform." + it.key());
        if (it.key() == "position") {
            Vector3 v = transform.LocalPosition();
            FieldCodec<Vector3>::Read(*it, v, _reader);
            transform.SetLocalPosition(v);
        } else if (it.key() == "rotation") {
            Quaternion q = transform.LocalRotation();
            FieldCodec<Quaternion>::Read(*it, q, _reader);
            transform.SetLocalRotation(q);
        } else if (it.key() == "scale") {
            Vector3 v = transform.LocalScale();
            FieldCodec<Vector3>::Read(*it, v, _reader);
            transform.SetLocalScale(v);
        } else _reader.Error("unknown key");
    }
}

void SceneBuilder::ReadComponents(const nlohmann::json& j, GameObject& aObject, const std::string& aPath, bool aInstance) {
    if (!j.is_array()) return _reader.Error("expected an array of components");
    // Each component takes one entry at most: the n-th entry of a type overrides the template's
    // n-th component of that type, further entries add components. (Reading a component's fields
    // twice would leave the first read's pending references pointing at replaced values.)
    std::vector<const Component*> overridden;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& entry = j[i];
        // The previous entry left its own field name in the reader. The index is used until the
        // type is known; after that, messages name the type and key.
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
        // On a template instance, an entry of a type the object already has overrides its fields.
        Component* target = nullptr;
        // The type must match exactly, so an entry naming a base type does not override a
        // component of a derived type; it adds a component instead.
        if (aInstance)
            for (const auto& c : aObject.Components())
                if (std::type_index(typeid(*c)) == type->type &&
                    std::find(overridden.begin(), overridden.end(), c.get()) == overridden.end()) {
                    target = c.get();
                    overridden.push_back(target);
                    break;
                }
        std::unique_ptr<Component> fresh;
        // Overriding needs no create function, so an abstract type is refused only when a new
        // component would have to be made.
        if (!target) {
            if (!type->create) {
                _reader.Error("component type \"" + typeName + "\" cannot be created (abstract)");
                continue;
            }
            fresh = type->create();
            target = fresh.get();
        }
        // A new component is filled before it is attached below, so field readers and OnFieldsRead
        // must not expect it to have an owner yet. Instantiate does it the other way round and
        // attaches first.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "type") continue;
            _reader.SetField(typeName + "." + it.key());
            // Handled before the field lookup, so a registered field called "enabled" would not be
            // reached from here.
            if (it.key() == "enabled") {
                auto* behaviour = dynamic_cast<Behaviour*>(target);
                if (!behaviour) _reader.Error("this component has no enabled flag");
                else if (!it->is_boolean()) _reader.Error("expected true or false");
                else behaviour->SetEnabled(it->get<bool>());
                continue;
            }
            if (const FieldOps<Component>* field = type->FindField(it.key())) field->read(*target, *it, _reader);
            else _reader.Error("unknown field");
        }
        // Deferred references are filled in later, by Finish, so this hook cannot use them. On an
        // overridden component it runs a second time, after the run made while the template was
        // copied.
        target->OnFieldsRead();
        // Marking the added component keeps later entries from overriding it. With one template
        // component of a type and three entries for it, the first entry overrides and the other
        // two add one each.
        if (fresh) overridden.push_back(aObject.AddComponent(std::move(fresh)));
    }
}

void SceneBuilder::Validate(GameObject& aObject, const std::string& aPath) {
    // Components that came from a template are checked again here, since an override can break
    // values that were valid in the template's own file. Types without a check are passed over.
    for (const auto& component : aObject.Components()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(*component);
        if (!type || !type->validate) continue;
        for (const FieldProblem& problem : type->validate(*component))
            _reader.ErrorAt(aPath, problem.field.empty() ? type->name : type->name + "." + problem.field, problem.what);
    }
    for (Transform* child : aObject.GetTransform().Children())
        Validate(child->GetGameObject(), aPath + "/" + child->GetGameObject().Name());
}

void SceneBuilder::ReadChildren(const nlohmann::json& j, GameObject& aObject, const std::string& aPath, bool aInstance) {
    if (!j.is_array()) return _reader.Error("expected an array of objects");
    // As with components, each existing child takes one entry at most: the n-th entry with a name
    // overrides the n-th child of that name, further entries add children.
    std::vector<Transform*> templateChildren = aObject.GetTransform().Children();
    std::vector<const Transform*> overridden;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& child = j[i];
        // On a template instance, an entry naming one of its children overrides that child.
        if (aInstance && child.is_object() && !child.contains("template")) {
            auto name = child.find("name");
            if (name != child.end() && name->is_string()) {
                Transform* existing = nullptr;
                for (Transform* candidate : templateChildren)
                    if (candidate->GetGameObject().Name() == name->get<std::string>() &&
                        std::find(overridden.begin(), overridden.end(), candidate) == overridden.end()) {
                        existing = candidate;
                        break;
                    }
                if (existing) {
                    overridden.push_back(existing);
                    // Passing true carries the override rules down, so an entry can reach
                    // grandchildren of the template by nesting names.
                    ApplyKeys(child, existing->GetGameObject(), aPath + "/" + name->get<std::string>(), true);
                    continue;
                }
            }
        }
        // The result can be ignored: the child was attached to its parent when it was created, and
        // a null has already been recorded as an error.
        BuildObject(child, &aObject, aPath, aPath + "/children[" + std::to_string(i) + "]");
    }
}

} // namespace Engine
