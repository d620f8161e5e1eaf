/*
 * Runs the asset lint with the race's rules over small JSON files written to a scratch folder, and
 * checks which problems come back. Each test first writes its scenes and templates, then calls
 * Lint, which reads the whole folder anew, and searches the returned messages. Content that
 * follows the rules must give none at all.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/AssetLint.h"
#include "game/race/RaceLint.h"
#include "game/shell/GameTypes.h"

namespace {

namespace fs = std::filesystem;

// A scratch assets folder with the files a case writes.
class RaceLintTest : public ::testing::Test {
protected:
    // Registers the game's component types before any file is linted, then makes a folder of its
    // own for each test. mkdtemp writes the unique name over the X characters in place, so the
    // pattern has to be a mutable string.
    RaceLintTest() {
        Velqor::RegisterGameTypes();
        std::string pattern = (fs::path(::testing::TempDir()) / "race-lint-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
        _assets = pattern;
        fs::create_directories(_assets / "scenes");
        fs::create_directories(_assets / "resources");
    }
    ~RaceLintTest() override {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(_assets, ignored);
    }
    void Write(const std::string& aRelative, const std::string& aText) {
        fs::create_directories((_assets / aRelative).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Lint reads it.
        std::ofstream(_assets / aRelative) << aText;
    }
    std::vector<std::string> Lint() {
        Engine::AssetLint lint(_assets);
        AddRaceAssetRules(lint);
        return lint.Run();
    }

    fs::path _assets;
};

TEST_F(RaceLintTest, CleanContentPasses) {
    // The priority is 0 but written out, which passes; the next test leaves the field out and is
    // reported.
    Write("scenes/Level1.json", R"({"objects": [
        {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 0}]},
        {"name": "Rider", "components": [{"type": "PathFollower", "endOfPathInstruction": "Stop"}],
         "children": [{"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ObstacleZone"}]}]}]})");
    // The collider sits on the child, yet the controller on the root is accepted because the root
    // has a Rigidbody. The Coin in the next test has no body and is reported.
    Write("resources/Track/Obstacle.json", R"({"objects": [{"name": "Obstacle",
        "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "ObstacleController"},
                       {"type": "PathFollower", "endOfPathInstruction": "Stop"}],
        "children": [{"name": "Holder", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}]})");
    std::vector<std::string> problems = Lint();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(RaceLintTest, EachTrapIsReportedByFileObjectAndField) {
    Write("scenes/Level1.json", R"({"objects": [
        {"name": "Cam", "components": [{"type": "VirtualCamera"}]},
        {"name": "Stage", "children": [
            {"name": "Rider", "components": [{"type": "PathFollower", "speed": 0}]},
            {"name": "KillPlane", "components": [{"type": "ObstacleZone"}]}]}]})");
    Write("resources/Track/Coin.json", R"({"objects": [{"name": "Coin", "components": [{"type": "GemTrigger"}],
        "children": [{"name": "Mesh", "components": [{"type": "SphereCollider", "isTrigger": true}]}]}]})");
    Write("resources/UI/Cam.json", R"({"objects": [{"name": "Cam", "components": [{"type": "VirtualCamera"}]}]})");
    std::vector<std::string> problems = Lint();
    // Both parts must occur in the same message, so a match cannot be put together from two
    // different problems.
    auto has = [&](const std::string& aFile, const std::string& aPart) {
        for (const std::string& p : problems)
            if (p.find(aFile) != std::string::npos && p.find(aPart) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Level1.json", ": Cam: VirtualCamera.priority: left at the default"));
    EXPECT_TRUE(has("Level1.json", ": Stage/Rider: PathFollower.endOfPathInstruction: left at the default"));
    EXPECT_TRUE(has("Level1.json", ": Stage/KillPlane: ObstacleZone: hears no contacts or triggers"));
    EXPECT_TRUE(has("Coin.json", ": Coin: GemTrigger: hears no contacts or triggers"));
    EXPECT_FALSE(has("UI/Cam.json", "VirtualCamera")) << "the priority rule covers scenes, not templates";
    // Four matches are expected above, so the count rules out further reports.
    EXPECT_EQ(problems.size(), 4u);
}

TEST_F(RaceLintTest, InstancesOfATemplateAreLeftToTheTemplatesOwnFile) {
    Write("resources/Track/Waypoint.json", R"({"objects": [{"name": "Waypoint",
        "components": [{"type": "PathFollower", "endOfPathInstruction": "Stop"}]}]})");
    // The instance sets only the speed and leaves the end-of-path field out. That is no problem
    // here, as the template's own file writes it.
    Write("scenes/Level1.json", R"({"objects": [{"template": "Track/Waypoint", "name": "W1",
        "components": [{"type": "PathFollower", "speed": 0}]}]})");
    std::vector<std::string> problems = Lint();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
