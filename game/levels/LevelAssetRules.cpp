/*
 * Checks the level scenes named by the levels preset and returns their authoring mistakes as lines
 * of text. The lint rule loads the preset, then for each level reads the JSON, builds a temporary
 * scene in the current world, runs CheckLevel on it and unloads it again. CheckLevel passes one
 * LevelReport through the stage checks and then the track checks, which append to it, and takes
 * the list out at the end. A problem does not end the run: later checks go on unless they need the
 * very thing that is missing.
 */
#include "game/levels/LevelAssetRules.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/AssetLint.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/ObstacleController.h"
#include "game/race/track/PathObjectPlacer.h"
#include "game/race/track/WaypointController.h"
#include "game/shell/LevelsPreset.h"

namespace Velqor {

namespace {

// Walks from the object up to its root and puts each parent's name in front, so a "Coin" under
// "Track" under "Stage" reads "Stage/Track/Coin".
std::string PathOf(const Engine::GameObject& aObject) {
    std::string path = aObject.Name();
    for (const Engine::Transform* t = aObject.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

template <class T>
std::vector<T*> AllBelow(const Engine::Scene& aScene) {
    // Results are grouped by root, in the order RootObjects gives them, and the reported problems
    // follow that order.
    std::vector<T*> found;
    for (Engine::GameObject* root : aScene.RootObjects())
        for (T* t : root->GetComponentsInChildren<T>(true)) found.push_back(t);
    return found;
}

std::vector<Engine::GameObject*> TaggedBelow(const Engine::Scene& aScene, std::string_view aTag) {
    std::vector<Engine::GameObject*> found;
    for (Engine::GameObject* root : aScene.RootObjects())
        root->VisitSubtree(true, [&](const Engine::GameObject& o) {
            // The visitor hands out const objects while the callers work with mutable pointers,
            // hence the cast. Returning true keeps the visit going, so later matches are collected
            // too.
            if (o.CompareTag(aTag)) found.push_back(const_cast<Engine::GameObject*>(&o));
            return true;
        });
    return found;
}

class LevelReport {
public:
    explicit LevelReport(std::string aFile) : _file(std::move(aFile)) {}
    void Add(const std::string& aObject, const std::string& aField, const std::string& aWhat) {
        _problems.push_back(_file + ": " + aObject + ": " + aField + ": " + aWhat);
    }
    // Moves the list out of the report, so call it once, after the last Add.
    std::vector<std::string> Take() { return std::move(_problems); }

private:
    std::string _file;
    std::vector<std::string> _problems;
};

void CheckStage(const Engine::Scene& aScene, LevelReport& aReport) {
    Engine::GameObject* stage = nullptr;
    // There is no break: if several roots carry the name, the last one is used.
    for (Engine::GameObject* root : aScene.RootObjects())
        if (root->Name() == "Stage") stage = root;
    // No return here: the controller can be counted and checked without a Stage root, and the
    // tests below allow for a null stage.
    if (!stage) aReport.Add("(file)", "Stage", "the level has no root object named \"Stage\"");

    std::vector<StageController*> stages = AllBelow<StageController>(aScene);
    // None and several both end the stage checks, because the rest reads the fields of one
    // particular controller.
    if (stages.size() != 1) {
        aReport.Add(stage ? PathOf(*stage) : "(file)", "StageController",
                    "a level needs exactly one, found " + std::to_string(stages.size()));
        return;
    }
    StageController& controller = *stages.front();
    std::string where = PathOf(controller.GetGameObject());
    // The controller may sit on the Stage object itself or below it. Without a Stage the test is
    // skipped, as that problem is already in the report.
    if (stage && &controller.GetGameObject() != stage && !controller.GetTransform().IsChildOf(stage->GetTransform()))
        aReport.Add(where, "StageController", "is not under \"Stage\"");
    if (!controller.exit.Get()) aReport.Add(where, "StageController.exit", "not set");
    Engine::PathComponent* path = controller.levelPath.Get();
    if (!path) {
        aReport.Add(where, "StageController.levelPath", "not set");
        return;
    }
    std::string pathWhere = PathOf(path->GetGameObject());
    // Looked up on the path's own object, so a generator on a child or parent does not count.
    if (!path->GetGameObject().GetComponent<Engine::RoadMeshCreator>())
        aReport.Add(pathWhere, "RoadMeshCreator", "the level path's object needs a road generator (the road width)");
}

void CheckTrackObjects(const Engine::Scene& aScene, LevelReport& aReport) {
    for (ObstacleController* obstacle : AllBelow<ObstacleController>(aScene)) {
        Engine::GameObject& object = obstacle->GetGameObject();
        Engine::Transform* holder = obstacle->obstacleHolder.Get();
        // The collider test below dereferences the holder, so an obstacle without one gets just
        // this problem and the loop moves on.
        if (!holder) {
            aReport.Add(PathOf(object), "ObstacleController.obstacleHolder", "not set");
            continue;
        }
        // The holder is what riders run into (and what moves sideways); its own collider is the obstacle.
        if (!holder->GetGameObject().GetComponent<Engine::Collider>() && !object.GetComponent<Engine::Collider>())
            aReport.Add(PathOf(object), "ObstacleController.obstacleHolder",
                        "neither the obstacle nor its holder has a collider, so no rider can hit it");
    }
    for (PathObjectPlacer* placer : AllBelow<PathObjectPlacer>(aScene)) {
        Engine::Vector2 limits = placer->placingLimits;
        // [20, 80] and [50, 50] pass; [-5, 50], [20, 120] and [80, 20] are reported. A negative y
        // needs no test of its own: with x at 0 or more it already fails x <= y.
        if (limits.x < 0 || limits.y > 100 || limits.x > limits.y)
            aReport.Add(PathOf(placer->GetGameObject()), "placingLimits",
                        "expected 0 <= x <= y <= 100 (percent of the path), got [" + std::to_string(limits.x) + ", " +
                            std::to_string(limits.y) + "]");
    }
    std::vector<Engine::GameObject*> waypoints = TaggedBelow(aScene, "Waypoint");
    // The else branch runs with exactly one tagged object, so front() has an element to return
    // there.
    if (waypoints.size() != 1)
        aReport.Add("(file)", "tag Waypoint", "a level needs exactly one object tagged \"Waypoint\", found " +
                                                  std::to_string(waypoints.size()));
    else if (waypoints.front()->GetComponentsInChildren<WaypointController>(true).empty())
        aReport.Add(PathOf(*waypoints.front()), "WaypointController", "no waypoint below the \"Waypoint\" object");
    // A tagged rider without a follower is passed over; only a follower with another end
    // instruction is a problem.
    for (Engine::GameObject* rider : TaggedBelow(aScene, "Character"))
        if (auto* follower = rider->GetComponent<Engine::PathFollower>();
            follower && follower->endOfPathInstruction != Engine::EndOfPathInstruction::Stop)
            aReport.Add(PathOf(*rider), "PathFollower.endOfPathInstruction",
                        "a rider's follower must \"Stop\" at the end of the path");
}

} // namespace

std::vector<std::string> CheckLevel(const Engine::Scene& aScene, const std::string& aFile) {
    LevelReport report(aFile);
    CheckStage(aScene, report);
    CheckTrackObjects(aScene, report);
    return report.Take();
}

void AddLevelAssetRules(Engine::AssetLint& aLint) {
    aLint.AddRule([](Engine::Resources& aResources, const std::filesystem::path& aAssets) {
        std::vector<std::string> problems;
        std::vector<std::string> errors;
        std::shared_ptr<LevelsPreset> preset = aResources.LoadAsset<LevelsPreset>("LevelsPreset", errors);
        if (!preset) return problems;  // told by the preset rule
        Engine::World& world = Engine::World::Current();
        for (const LevelItem& level : preset->levels) {
            // A level with sceneName "Canyon" is looked up as "scenes/Canyon.json" below the asset
            // folder.
            std::filesystem::path file = aAssets / "scenes" / (level.sceneName + ".json");
            if (!Engine::SceneManager::IsSceneName(level.sceneName) || !std::filesystem::is_regular_file(file)) continue;
            nlohmann::json document;
            if (!Engine::SceneFile::ReadJson(file.string(), document).empty()) continue;  // told by the file pass
            Engine::Scene& scene = world.CreateScene("lint " + level.sceneName, false);
            // Build, like ReadJson above, returns something empty on success. A level that fails
            // to build is not checked, since its missing objects would show up as false problems.
            if (Engine::SceneFile::Build(world, scene, document, file.string()).empty()) {
                // The problems are strings of their own, so they outlast the scene unloaded below.
                std::vector<std::string> found = CheckLevel(scene, file.string());
                problems.insert(problems.end(), found.begin(), found.end());
            }
            // Reached whether or not Build succeeded, so no level's scene stays in the world while
            // the next one is checked.
            world.UnloadScene(scene);
        }
        return problems;
    });
}

} // namespace Velqor
