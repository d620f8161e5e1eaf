/*
 * Templates and data assets are written under a temporary resources folder and reached through the
 * Resources module, either directly or from scenes that refer to them by path. The tests follow a
 * resource from path check to load, then to its instances in a scene, with overrides merged over
 * the template. Scenes are built inactive and activated only when no error came back, so creation
 * hooks run on complete objects. Failures are expected to name the file at fault and leave no
 * objects behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A nested record for list fields. Because allowed defaults to true, a file only has to mention
// the entries that are not.
struct Entry {
    std::string sceneName;
    bool allowed = true;
    static void Fields(FieldList<Entry>& f) { f.Add("sceneName", &Entry::sceneName).Add("allowed", &Entry::allowed); }
};

class EntryList : public DataAsset {
public:
    std::vector<Entry> entries;
    static void Fields(FieldList<EntryList>& f) { f.Add("entries", &EntryList::entries); }
};

// Has a field of every reference kind the tests need: template, data asset, object and list of
// objects. The list matters because references are filled in after reading, so its elements must
// still be in place by then.
class Holder : public Behaviour {
public:
    AssetRef<Template> spawn;
    AssetRef<EntryList> list;
    ObjectRef<Transform> target;
    std::vector<ObjectRef<Transform>> marks;
    float speed = 1.0f;
    int created = 0;
    void OnCreate() override { ++created; }
    static void Fields(FieldList<Holder>& f) {
        f.Add("spawn", &Holder::spawn)
            .Add("list", &Holder::list)
            .Add("target", &Holder::target)
            .Add("marks", &Holder::marks)
            .Add("speed", &Holder::speed);
    }
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<Holder>();
        DataAssetRegistry::Instance().Register<EntryList>();
        root = fs::path(::testing::TempDir()) / ("resources-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        // The folder is created before the module that is given its path.
        fs::create_directories(root / "resources");
        // The world owns the module; this pointer is only a shortcut and is valid as long as the
        // world is.
        resources = &world.AddModule<Resources>(world, root / "resources");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const fs::path& aRelative, const std::string& aText) {
        fs::create_directories((root / aRelative).parent_path());
        std::ofstream(root / aRelative) << aText;
    }
    // Builds the text as an inactive scene and returns the errors. Success activates the scene,
    // which lets the hooks run, while failure unloads it so that the next case starts without it.
    std::vector<std::string> BuildScene(const std::string& aText) {
        Scene& scene = world.CreateScene("Test", false);
        auto errors = SceneFile::Build(world, scene, nlohmann::json::parse(aText), "test.json");
        if (errors.empty()) world.ActivateScene(scene);
        else world.UnloadScene(scene);
        return errors;
    }

    World world;
    fs::path root;
    Resources* resources = nullptr;
};

// The target is written as a path from the template's own root name. Instances must resolve it to
// their own Board, even when the scene gives them another name.
const char* kRiderTemplate = R"({"objects": [{"name": "Rider", "components": [{"type": "Holder", "speed": 2, "target": "@Rider/Board"}],
    "children": [{"name": "Board", "transform": {"position": [0, 1, 0]}}, {"name": "Head"}]}]})";

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
    // A real, well-formed template sits just outside the resources folder, so a refusal cannot be
    // explained by a missing file.
    Write("outside.json", R"({"objects": [{"name": "X"}]})");
    fs::create_directories(root / "resources" / "Links");
    // This path has no ".." in it, so only following the link reveals that it leads outside.
    fs::create_symlink(root / "outside.json", root / "resources" / "Links" / "Out.json");
    struct Case {
        const char* path;
        const char* says;
    };
    // "A/../../outside" goes down one folder before climbing two, so looking only at the start of
    // the path would miss it.
    for (Case c : {Case{"../outside", "may not contain"}, Case{"/etc/passwd", "absolute"}, Case{"A/../../outside", "may not contain"},
                   Case{"Links/Out", "leads outside"}, Case{"", "empty"}, Case{"A\\B", "backslash"}}) {
        std::string problem;
        // An empty path signals refusal, and the reason is written to the second argument.
        EXPECT_TRUE(resources->Resolve(c.path, problem).empty()) << c.path;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.path << ": " << problem;
        std::vector<std::string> errors;
        // Loading has to apply the same check as Resolve, and it reports through its own error
        // list.
        EXPECT_EQ(resources->LoadTemplate(c.path, errors), nullptr);
        EXPECT_FALSE(errors.empty());
    }
    std::string problem;
    // The extension is added by Resolve. Nothing was written at this path, so resolving does not
    // require the file to exist.
    EXPECT_EQ(resources->Resolve("UI/View/View", problem), root / "resources" / "UI/View/View.json");
}

TEST_F(ResourcesTest, TemplateStaysDormantAndInstantiatesWithItsReferences) {
    Write("resources/Riders/Rider.json", kRiderTemplate);
    std::vector<std::string> errors;
    std::shared_ptr<Template> rider = resources->LoadTemplate("Riders/Rider", errors);
    ASSERT_TRUE(rider) << (errors.empty() ? "" : errors[0]);
    // The same shared pointer comes back, so repeated loads share one dormant template.
    EXPECT_EQ(resources->LoadTemplate("Riders/Rider", errors), rider);  // cached
    EXPECT_EQ(world.Find("Rider"), nullptr);                             // templates are never found
    EXPECT_EQ(rider->Root()->GetComponent<Holder>()->created, 0);        // nor started

    GameObject* copy = Instantiate(*rider);
    ASSERT_TRUE(copy);
    auto* holder = copy->GetComponent<Holder>();
    EXPECT_EQ(holder->created, 1);
    EXPECT_EQ(holder->speed, 2.0f);
    // The reference must reach the Board of the copy, not the one inside the template.
    EXPECT_EQ(holder->target.Get(), copy->GetTransform().Find("Board"));
}

TEST_F(ResourcesTest, SceneInstancesTemplateWithOverrides) {
    Write("resources/Riders/Rider.json", kRiderTemplate);
    auto errors = BuildScene(R"({"objects": [
        {"template": "Riders/Rider", "name": "Opponent", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "Holder", "speed": 9}],
         "children": [{"name": "Board", "transform": {"position": [0, 3, 0]}}, {"name": "Extra"}]},
        {"template": "Riders/Rider"}]})");
    ASSERT_TRUE(errors.empty()) << errors[0];
    GameObject* opponent = world.Find("Opponent");
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->GetTransform().LocalPosition().x, 5.0f);
    // The scene's Holder entry is merged into the template's Holder, replacing speed 2 with 9, and
    // does not add a second component.
    EXPECT_EQ(opponent->GetComponents<Holder>().size(), 1u);
    EXPECT_EQ(opponent->GetComponent<Holder>()->speed, 9.0f);
    EXPECT_EQ(opponent->GetComponent<Holder>()->created, 1);
    Transform* board = opponent->GetTransform().Find("Board");
    ASSERT_TRUE(board);
    // The Board entry matched the template's child by name and moved it from y 1 to y 3.
    EXPECT_EQ(board->LocalPosition().y, 3.0f);
    // The template wrote "@Rider/Board", yet the reference holds although this instance is called
    // Opponent.
    EXPECT_EQ(opponent->GetComponent<Holder>()->target.Get(), board);
    // Board and Head come from the template, and Extra matches neither, so it is added as a third
    // child.
    EXPECT_EQ(opponent->GetTransform().ChildCount(), 3);
    EXPECT_TRUE(world.Find("Rider"));  // the second instance keeps the template's name
}

TEST_F(ResourcesTest, RepeatedOverrideEntriesAddRatherThanReadTwice) {
    // A second entry for the same component or child must not read the first one's fields again:
    // the references it left pending would point at the replaced list.
    Write("resources/Riders/Rider.json", kRiderTemplate);
    auto errors = BuildScene(R"({"objects": [
        {"template": "Riders/Rider", "name": "Opponent",
         "components": [{"type": "Holder", "speed": 9, "marks": ["@Opponent/Board", "@Opponent/Head"]},
                        {"type": "Holder", "speed": 4, "marks": ["@Opponent/Head"]},
                        {"type": "Holder", "speed": 3, "marks": ["@Opponent/Board"]}],
         "children": [{"name": "Head", "components": [{"type": "Holder", "marks": ["@Opponent/Board"]}]},
                      {"name": "Head", "components": [{"type": "Holder", "marks": ["@Opponent/Board"]}]},
                      {"name": "Head", "components": [{"type": "Holder", "marks": ["@Opponent/Head"]}]}]},
        {"name": "Watcher", "components": [{"type": "Holder", "target": "@Opponent/Board", "marks": ["@Opponent/Head"]}]}]})");
    ASSERT_TRUE(errors.empty()) << errors[0];
    GameObject* opponent = world.Find("Opponent");
    ASSERT_TRUE(opponent);
    Transform* board = opponent->GetTransform().Find("Board");
    // Three children are called Head by now. The checks below need this to be the template's own,
    // which is the one that paths such as "@Opponent/Head" resolve to.
    Transform* head = opponent->GetTransform().Find("Head");
    auto holders = opponent->GetComponents<Holder>();
    // The first entry takes over the template's Holder, and the second and third each add a new
    // one.
    ASSERT_EQ(holders.size(), 3u);
    EXPECT_EQ(holders[0]->speed, 9.0f);
    EXPECT_EQ(holders[0]->target.Get(), board);  // the template's own field stays
    ASSERT_EQ(holders[0]->marks.size(), 2u);
    EXPECT_EQ(holders[0]->marks[1].Get(), head);
    EXPECT_EQ(holders[1]->speed, 4.0f);
    ASSERT_EQ(holders[1]->marks.size(), 1u);
    EXPECT_EQ(holders[1]->marks[0].Get(), head);
    EXPECT_EQ(holders[2]->marks[0].Get(), board);
    EXPECT_EQ(opponent->GetTransform().ChildCount(), 4);  // Board, Head and two added Heads
    ASSERT_TRUE(head->GetGameObject().GetComponent<Holder>());
    // The template's Head has no Holder, so the first Head entry adds one. Its mark points at
    // Board; reading the third entry into the same component would have left it pointing at Head.
    EXPECT_EQ(head->GetGameObject().GetComponent<Holder>()->marks[0].Get(), board);
    auto* watcher = world.Find("Watcher")->GetComponent<Holder>();
    EXPECT_EQ(watcher->target.Get(), board);  // references from outside reach into the instance
    EXPECT_EQ(watcher->marks[0].Get(), head);
}

TEST_F(ResourcesTest, DataAssetsAreTypedAndNamed) {
    Write("resources/Presets/Levels.json", R"({"type": "EntryList", "entries": [{"sceneName": "A"}, {"sceneName": "B", "allowed": false}]})");
    Write("resources/Riders/Rider.json", kRiderTemplate);
    auto errors = BuildScene(R"({"objects": [{"name": "Spawner",
        "components": [{"type": "Holder", "spawn": "Riders/Rider", "list": "Presets/Levels"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* holder = world.Find("Spawner")->GetComponent<Holder>();
    ASSERT_TRUE(holder->list);
    // The name comes from the file, without folder or extension, as the JSON itself contains none.
    EXPECT_EQ(holder->list->Name(), "Levels");
    ASSERT_EQ(holder->list->entries.size(), 2u);
    EXPECT_FALSE(holder->list->entries[1].allowed);
    ASSERT_TRUE(holder->spawn);
    // The reference remembers the resource path as written in the scene.
    EXPECT_EQ(holder->spawn.Path(), "Riders/Rider");
}

TEST_F(ResourcesTest, BrokenResourcesAreNamedAndNothingIsBuilt) {
    Write("resources/Presets/Bad.json", R"({"type": "EntryList", "entries": [{"sceneName": 3}]})");
    Write("resources/Presets/Unknown.json", R"({"type": "Nope"})");
    // The template lists itself as its only object, so loading it without a check would never end.
    Write("resources/Loop.json", R"({"objects": [{"template": "Loop"}]})");
    Write("resources/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    struct Case {
        const char* scene;
        const char* says;
    };
    // Most messages come from a resource that the scene pulls in. In the Loop case a valid object
    // S precedes the broken one, so the test also covers taking back what was already built.
    for (Case c : {Case{R"({"objects": [{"name": "S", "components": [{"type": "Holder", "list": "Presets/Bad"}]}]})",
                        "Bad.json: (file): entries[0].sceneName: expected a string"},
                   Case{R"({"objects": [{"name": "S", "components": [{"type": "Holder", "list": "Presets/Unknown"}]}]})",
                        "unknown data asset type \"Nope\""},
                   Case{R"({"objects": [{"name": "S", "components": [{"type": "Holder", "list": "Presets/Missing"}]}]})",
                        "cannot open the file"},
                   Case{R"({"objects": [{"name": "S", "components": [{"type": "Holder", "spawn": "../x"}]}]})", "may not contain"},
                   Case{R"({"objects": [{"name": "S"}, {"template": "Loop"}]})", "the template instances itself"},
                   Case{R"({"objects": [{"template": "Two"}]})", "exactly one root object"}}) {
        std::size_t before = world.ObjectCount();
        auto errors = BuildScene(c.scene);
        ASSERT_FALSE(errors.empty()) << c.scene;
        // The scene that asked for the resource is named as well as the resource, which shows
        // where the bad reference was written.
        EXPECT_NE(errors[0].find("test.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // No object of the refused scene can be found, even one that was valid by itself.
        EXPECT_EQ(world.Find("S"), nullptr);
        EXPECT_LE(world.ObjectCount(), before + 0) << c.scene;
    }
}

} // namespace
