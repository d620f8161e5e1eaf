/*
 * Runs the asset linter over a throwaway copy of the shipped assets, with one file damaged or
 * replaced, and checks the wording of what it reports. A test edits the copy first and lints
 * afterwards, because the linter reads the files as they are on disk at that moment. The reports
 * name the file, the object or "(file)", and the field path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/EngineComponents.h"
#include "engine/scene/AssetLint.h"
#include "game/shell/GameTypes.h"

namespace fs = std::filesystem;

namespace {

// The shipped assets, copied so that a test may break one file.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velqor::RegisterGameTypes();
        // The running test's name is part of the directory, so tests do not share a copy; removing
        // it first clears what an aborted run left behind.
        copy = fs::path(::testing::TempDir()) / ("assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(copy);
        fs::copy(fs::path(VELQOR_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(copy); }
    std::vector<std::string> Lint() {
        Engine::AssetLint lint(copy);
        Engine::AddEngineAssetCheckers(lint);
        Velqor::AddGameAssetRules(lint);
        return lint.Run();
    }
    // Changes the first occurrence only. A text that is not found fails the test, since an edit
    // that silently did nothing would leave the assets valid.
    void Replace(const fs::path& aFile, const std::string& aFrom, const std::string& aTo) {
        std::ifstream in(copy / aFile);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        std::size_t at = s.find(aFrom);
        ASSERT_NE(at, std::string::npos) << aFrom << " not in " << aFile;
        s.replace(at, aFrom.size(), aTo);
        std::ofstream(copy / aFile) << s;
    }
    fs::path copy;
};

TEST_F(AssetFilesTest, BrokenCopyIsReportedWithItsPathAndField) {
    Replace("scenes/Main.json", R"("delayAfterSceneLoading": 0.25)", R"("delayAfterSceneLoading": "soon")");
    Replace("resources/LevelsPreset.json", R"("sceneName": "Level2")", R"("sceneName": 2)");
    auto problems = Lint();
    auto reported = [&](const std::string& aText) {
        for (const auto& p : problems)
            if (p.find(aText) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(reported("scenes/Main.json: Game: LevelLoader.delayAfterSceneLoading: expected a number"));
    // Indexes in reports count from 0, so the entry naming Level2 is levels[1].
    EXPECT_TRUE(reported("LevelsPreset.json: (file): levels[1].sceneName: expected a string"));
}

TEST_F(AssetFilesTest, LevelsPresetMustNameScenesAndAllowARandomLevel) {
    // A preset of its own, so that the case does not depend on how many levels ship.
    std::ofstream(copy / "resources" / "LevelsPreset.json") << R"({"type": "LevelsPreset", "levels": [
        {"sceneName": "Level1", "isAllowForRandomSelection": false},
        {"sceneName": "Level9", "isAllowForRandomSelection": false}]})";
    auto problems = Lint();
    // Exactly two problems also means that the rest of the shipped assets lints without complaint
    // beside this preset.
    ASSERT_EQ(problems.size(), 2u) << problems[0];
    EXPECT_NE(problems[0].find("LevelsPreset.json: (file): levels[1].sceneName: no scene named \"Level9\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("LevelsPreset.json: (file): levels: no level is allowed for random selection"), std::string::npos) << problems[1];
}

} // namespace
