#pragma once
// Builds the objects of a scene or template document into a scene, in slices: a loader spreads
// a large scene over several frames. Objects stay dormant (no hooks) until the scene activates.
// A document with any error builds nothing: everything made so far is removed again.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldReader.h"

namespace Engine {

class GameObject;
class Scene;
class World;

// What building needs to know of a document's whole tree first: the deepest nesting of its objects
// and how many there are. Worked out by SceneBuilder::Survey, which a loader may run on its worker
// thread beside the parse, so the main thread does not walk a large scene twice.
struct SceneSurvey {
    std::size_t depth = 0;
    std::size_t totalObjects = 0;  // left 0 when the nesting is too deep to count
};

class SceneBuilder {
public:
    // aSurvey, when given, must be Survey(aDocument); without it the builder works it out.
    SceneBuilder(World& aWorld, Scene& aScene, nlohmann::json aDocument, std::string aFileLabel,
                 std::optional<SceneSurvey> aSurvey = std::nullopt);
    // Nothing for a document without an "objects" array (the builder reports that itself).
    static std::optional<SceneSurvey> Survey(const nlohmann::json& aDocument);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds root entries until at least aObjectBudget objects were made in this slice (always
    // one root at least). True when every root entry is built.
    bool Step(std::size_t aObjectBudget);
    bool Built() const { return _next >= _entryCount; }
    // Objects the document describes (template instances count as one) and those made so far.
    std::size_t TotalObjects() const { return _totalObjects; }
    std::size_t BuiltObjects() const { return _builtObjects; }

    // After the last step: resolves the references between objects, then runs each component's
    // own check of its values (see FieldProblem). On any error everything is
    // removed; the errors are returned as "file: object/path: field: what is wrong".
    std::vector<std::string> Finish();
    // Hands over the parsed document after a successful Finish, so its owner chooses where the
    // cost of freeing it falls.
    nlohmann::json ReleaseDocument();
    // The built root objects, valid after a successful Finish.
    std::vector<GameObject*> Roots() const;
    // Removes everything built (a cancelled or failed load).
    void Abandon();

private:
    // aPlace names the entry in the file ("objects[2]", "Stage/children[0]") for an entry without a name.
    GameObject* BuildObject(const nlohmann::json& aJson, GameObject* aParent, const std::string& aParentPath,
                            const std::string& aPlace);
    void ApplyKeys(const nlohmann::json& aJson, GameObject& aObject, const std::string& aPath, bool aInstance);
    void ReadTag(const nlohmann::json& aJson, GameObject& aObject);
    void ReadLayer(const nlohmann::json& aJson, GameObject& aObject);
    void ReadTransform(const nlohmann::json& aJson, GameObject& aObject);
    void ReadComponents(const nlohmann::json& aJson, GameObject& aObject, const std::string& aPath, bool aInstance);
    void ReadChildren(const nlohmann::json& aJson, GameObject& aObject, const std::string& aPath, bool aInstance);
    // Runs the components' own checks over a built tree, reporting each problem at its field.
    void Validate(GameObject& aObject, const std::string& aPath);

    World& _world;
    Scene& _scene;
    nlohmann::json _document;
    FieldReader _reader;
    const nlohmann::json* _entries = nullptr;
    std::size_t _entryCount = 0;
    std::size_t _next = 0;
    std::size_t _totalObjects = 0;
    std::size_t _builtObjects = 0;
    std::vector<ObjectRef<GameObject>> _roots;
    bool _finished = false;
};

} // namespace Engine
