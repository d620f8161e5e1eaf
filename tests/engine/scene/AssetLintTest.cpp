#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/scene/AssetLint.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/ComponentRegistry.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class LintPreset : public DataAsset {
public:
    int count = 0;
    static void Fields(FieldList<LintPreset>& f) { f.Add("count", &LintPreset::count); }
};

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
        DataAssetRegistry::Instance().Register<LintPreset>();
        root = fs::path(::testing::TempDir()) / ("lint-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        Write("ProjectSettings.json", R"({"tags": ["Player"], "layers": {"0": "Default"}})");
        Write("scenes/Main.json", R"({"objects": [{"name": "Game", "tag": "Player",
            "components": [{"type": "LintUser", "preset": "Presets/Counts", "spawn": "Things/Thing"}]}]})");
        Write("resources/Presets/Counts.json", R"({"type": "LintPreset", "count": 3})");
        Write("resources/Things/Thing.json", R"({"objects": [{"name": "Thing"}]})");
        Write("resources/Custom/Shape.json", R"({"whatever": true})");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& aRelative, const std::string& aText) {
        fs::create_directories((root / aRelative).parent_path());
        std::ofstream(root / aRelative) << aText;
    }
    AssetLint Lint() {
        AssetLint lint(root);
        lint.AddChecker("Custom/", [](const fs::path&) { return std::vector<std::string>{}; });
        return lint;
    }
    fs::path root;
};

TEST_F(AssetLintTest, CleanFolderHasNoProblems) {
    auto problems = Lint().Run();
    EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST_F(AssetLintTest, EachBrokenFileIsReportedWithItsPathAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"scenes/Main.json", R"({"objects": [{"name": "Game", "tag": "Enemy"}]})", "Main.json: Game: tag: unknown tag \"Enemy\""},
                   Case{"scenes/Main.json", R"({"objects": [{"name": "Game", "components": [{"type": "LintUser", "spawn": "Things/None"}]}]})",
                        "Main.json: Game: LintUser.spawn: resource \"Things/None\""},
                   Case{"resources/Presets/Counts.json", R"({"type": "LintPreset", "count": "three"})", "Counts.json: (file): count: expected an integer"},
                   Case{"resources/Things/Thing.json", R"({"objects": [{"name": "Thing", "layer": "Nope"}]})", "Thing.json: Thing: layer: unknown layer"},
                   Case{"resources/Things/Odd.json", R"([1, 2])", "Odd.json: (file): neither a template"},
                   Case{"scenes/Main.json", R"({"objects": [)", "Main.json: (file): invalid JSON"}}) {
        SetUp();
        Write(c.file, c.text);
        auto problems = Lint().Run();
        ASSERT_FALSE(problems.empty()) << c.file;
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.says << "\nfirst problem: " << problems[0];
    }
}

TEST_F(AssetLintTest, LinkLeavingTheResourcesFolderIsReportedAsThatFile) {
    Write("outside/Secret.json", R"({"objects": [{"name": "Secret"}]})");
    fs::create_symlink(root / "outside" / "Secret.json", root / "resources" / "Things" / "Link.json");
    auto problems = Lint().Run();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Things/Link.json: (file): resource path \"Things/Link\" leads outside"), std::string::npos)
        << problems[0];
}

} // namespace
