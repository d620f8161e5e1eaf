/*
 * Each test lays out a small project on disk, runs the linter over it and looks at the problem
 * strings that come back. SetUp writes a tree that lints without problems, so a test breaks one
 * file and knows where any complaint comes from. The component and asset types must be registered
 * first, because the files name them by type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/scene/AssetLint.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/ComponentRegistry.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A data asset with a single integer field, enough to provoke a type mismatch inside an asset
// file.
class LintPreset : public DataAsset {
public:
    int count = 0;
    static void Fields(FieldList<LintPreset>& f) { f.Add("count", &LintPreset::count); }
};

// Holds one reference to a data asset and one to a template, so the scene file exercises both
// kinds of resource lookup.
class LintUser : public Behaviour {
public:
    AssetRef<LintPreset> preset;
    AssetRef<Template> spawn;
    static void Fields(FieldList<LintUser>& f) { f.Add("preset", &LintUser::preset).Add("spawn", &LintUser::spawn); }
};

class AssetLintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<LintUser>();
        ComponentRegistry::Instance().Register<PathComponent>();
        ComponentRegistry::Instance().Register<RoadMeshCreator>();
        DataAssetRegistry::Instance().Register<LintPreset>();
        // The test's own name is part of the folder, which keeps tests from sharing files.
        root = fs::path(::testing::TempDir()) / ("lint-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes leftovers of an interrupted run, and of the previous case when a test calls
        // SetUp again in a loop.
        fs::remove_all(root);
        // The tag list here decides which tags are known: "Player" passes, while "Enemy" in a
        // later case does not.
        Write("ProjectSettings.json", R"({"tags": ["Player"], "layers": {"0": "Default"}})");
        Write("scenes/Main.json", R"({"objects": [{"name": "Game", "tag": "Player",
            "components": [{"type": "LintUser", "preset": "Presets/Counts", "spawn": "Things/Thing"}]}]})");
        Write("resources/Presets/Counts.json", R"({"type": "LintPreset", "count": 3})");
        Write("resources/Things/Thing.json", R"({"objects": [{"name": "Thing"}]})");
        // This file has neither objects nor a type, so it relies on the checker that Lint adds for
        // its folder.
        Write("resources/Custom/Shape.json", R"({"whatever": true})");
    }
    void TearDown() override { fs::remove_all(root); }
    // Overwrites an existing file, which is how a test breaks part of the tree. The stream is a
    // temporary, so it is closed at the end of the statement, before the linter reads the file.
    void Write(const std::string& aRelative, const std::string& aText) {
        fs::create_directories((root / aRelative).parent_path());
        std::ofstream(root / aRelative) << aText;
    }
    AssetLint Lint() {
        AssetLint lint(root);
        // Accepts whatever lies under Custom/ by returning an empty problem list.
        lint.AddChecker("Custom/", [](const fs::path&) { return std::vector<std::string>{}; });
        return lint;
    }
    fs::path root;
};

TEST_F(AssetLintTest, CleanFolderHasNoProblems) {
    auto problems = Lint().Run();
    // The streamed message is evaluated only when the expectation fails, so problems[0] is not
    // read from an empty vector.
    EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST_F(AssetLintTest, EachBrokenFileIsReportedWithItsPathAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    // The expected texts are fragments that join the file name, the object path and the field.
    // "(file)" stands in for the object path when the fault belongs to the file as a whole.
    for (Case c : {Case{"scenes/Main.json", R"({"objects": [{"name": "Game", "tag": "Enemy"}]})", "Main.json: Game: tag: unknown tag \"Enemy\""},
                   Case{"scenes/Main.json", R"({"objects": [{"name": "Game", "components": [{"type": "LintUser", "spawn": "Things/None"}]}]})",
                        "Main.json: Game: LintUser.spawn: resource \"Things/None\""},
                   Case{"resources/Presets/Counts.json", R"({"type": "LintPreset", "count": "three"})", "Counts.json: (file): count: expected an integer"},
                   Case{"resources/Things/Thing.json", R"({"objects": [{"name": "Thing", "layer": "Nope"}]})", "Thing.json: Thing: layer: unknown layer"},
                   Case{"resources/Things/Odd.json", R"([1, 2])", "Odd.json: (file): neither a template"},
                   Case{"scenes/Main.json", R"({"objects": [)", "Main.json: (file): invalid JSON"}}) {
        // Restores the intact tree for each case. Otherwise the broken Thing.json and the added
        // Odd.json would still be there for the cases after them.
        SetUp();
        Write(c.file, c.text);
        auto problems = Lint().Run();
        ASSERT_FALSE(problems.empty()) << c.file;
        bool found = false;
        // The message may stand anywhere in the list, so a case does not depend on the order of
        // problems.
        for (const auto& p : problems) found = found || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.says << "\nfirst problem: " << problems[0];
    }
}

// A value the game would refuse when it builds the object is a problem of the file it is in.
TEST_F(AssetLintTest, ValuesTheComponentRefusesAreReportedAtTheirField) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    // Nested objects are named by their full path, as in Level/Track. The last case has no single
    // field to blame, since a sibling component is absent, so its message stops at the component
    // name.
    for (Case c : {Case{"scenes/Main.json", R"({"objects": [{"name": "Track", "components": [{"type": "PathComponent", "spacing": 0,
                          "anchors": [{"position": [0, 0, 0]}, {"position": [0, 0, 9]}]}]}]})",
                        "Main.json: Track: PathComponent.spacing: 'spacing' is 0"},
                   Case{"scenes/Main.json", R"({"objects": [{"name": "Level", "children": [{"name": "Track", "components": [
                          {"type": "PathComponent", "anchors": [{"position": [0, 0, 0]}]}, {"type": "RoadMeshCreator"}]}]}]})",
                        "Main.json: Level/Track: PathComponent.anchors: a path needs at least 2 anchors"},
                   Case{"resources/Things/Thing.json", R"({"objects": [{"name": "Thing", "components": [{"type": "RoadMeshCreator", "roadWidth": 0}]}]})",
                        "Thing.json: Thing: RoadMeshCreator.roadWidth: 'roadWidth' is 0"},
                   Case{"resources/Things/Thing.json", R"({"objects": [{"name": "Thing", "components": [{"type": "RoadMeshCreator"}]}]})",
                        "Thing.json: Thing: RoadMeshCreator: a road needs a PathComponent"}}) {
        SetUp();
        Write(c.file, c.text);
        auto problems = Lint().Run();
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.says) != std::string::npos;
        // The list may be empty here, as no assertion before this line rules it out.
        EXPECT_TRUE(found) << c.says << "\nfirst problem: " << (problems.empty() ? "none" : problems[0]);
    }
}

TEST_F(AssetLintTest, LinkLeavingTheResourcesFolderIsReportedAsThatFile) {
    // The target is itself a well-formed template, so its location is the only thing to complain
    // about.
    Write("outside/Secret.json", R"({"objects": [{"name": "Secret"}]})");
    fs::create_symlink(root / "outside" / "Secret.json", root / "resources" / "Things" / "Link.json");
    auto problems = Lint().Run();
    // Exactly one problem means the link is reported once and the rest of the tree still passes.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Things/Link.json: (file): resource path \"Things/Link\" leads outside"), std::string::npos)
        << problems[0];
}

} // namespace
