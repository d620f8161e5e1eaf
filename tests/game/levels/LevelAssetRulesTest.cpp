/*
 * Checks that the asset linter reports broken level files, by writing a level over Level1.json in
 * a private copy of the assets and linting that copy. The fixture makes the copy before a test and
 * deletes it afterwards, so the source assets stay as they are. One test lints the small level
 * unchanged; the parameterised one applies text edits to it and looks for a message that starts
 * with the file, object and field concerned. The unchanged level has to pass for the broken cases
 * to mean much, since their messages then come from the edit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/app/EngineComponents.h"
#include "engine/scene/AssetLint.h"
#include "game/shell/GameTypes.h"

namespace fs = std::filesystem;

namespace {

// A level that holds what the race needs and nothing more; each case below breaks one thing.
constexpr const char* kSmallLevel = R"({"objects": [
  {"name": "Stage", "components": [{"type": "StageController", "levelPath": "@Stage/Track#PathComponent", "exit": "@Stage/Exit"}],
   "children": [
    {"name": "Track", "tag": "Ground", "components": [
      {"type": "PathComponent", "anchors": [{"position": [0, 0, 0]}, {"position": [0, 0, 100]}]},
      {"type": "RoadMeshCreator", "roadWidth": 16}]},
    {"name": "Exit"},
    {"name": "Waypoints", "tag": "Waypoint", "children": [
      {"name": "W0", "components": [{"type": "WaypointController", "waypointPivot": "@Stage/Waypoints/W0"}]}]},
    {"name": "Obstacle", "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "ObstacleController", "placingLimits": [20, 30], "obstacleHolder": "@Stage/Obstacle/Holder"}],
     "children": [{"name": "Holder", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Rider", "tag": "Character", "components": [{"type": "PathFollower", "endOfPathInstruction": "Stop"}]}]}]})";

using Edits = std::vector<std::pair<std::string, std::string>>;

// Every occurrence of each edit's text replaced.
std::string Edited(std::string aText, const Edits& aEdits) {
    // Edits run in order, each on the result of the one before. Text that isn't found fails the
    // test, because the level would stay intact and the case would break nothing.
    for (const auto& [from, to] : aEdits) {
        EXPECT_NE(aText.find(from), std::string::npos) << from;
        // The search resumes after the inserted text, so a replacement that contains the text it
        // replaces can't loop for ever.
        for (std::size_t at = aText.find(from); at != std::string::npos; at = aText.find(from, at + to.size()))
            aText.replace(at, from.size(), to);
    }
    return aText;
}

// The shipped assets, with Level1 replaced by a small fixture.
class LevelAssetRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velqor::RegisterGameTypes();
        // The process id keeps suites run side by side (from several checkouts) off each other's copies.
        std::string name = "levels-" + std::to_string(getpid()) + "-" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name has a slash before its case name, which would make a nested
        // folder here.
        std::replace(name.begin(), name.end(), '/', '-');
        copy = fs::path(::testing::TempDir()) / name;
        // The recursive copy fails on files that already exist, so leftovers under the same name
        // have to go first.
        fs::remove_all(copy);
        fs::copy(fs::path(VELQOR_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(copy); }

    // The problems reported in Level1 (the other shipped files have tests of their own).
    std::vector<std::string> LintWithLevel1(const std::string& aLevel) {
        // The stream is a temporary that closes at the end of this statement, so the whole level
        // is on disk before the linter reads it.
        std::ofstream(copy / "scenes" / "Level1.json") << aLevel;
        Engine::AssetLint lint(copy);
        Engine::AddEngineAssetCheckers(lint);
        Velqor::AddGameAssetRules(lint);
        std::vector<std::string> inLevel1;
        // rfind from position 0 is a prefix test, which drops problems reported for other files.
        for (auto& p : lint.Run())
            if (p.rfind(Level1() + ":", 0) == 0) inLevel1.push_back(std::move(p));
        return inLevel1;
    }
    std::string Level1() const { return (copy / "scenes" / "Level1.json").string(); }

    fs::path copy;
};

TEST_F(LevelAssetRulesTest, ASmallCompleteLevelPasses) {
    auto problems = LintWithLevel1(kSmallLevel);
    // googletest evaluates the message only on failure, when the list has an entry, so front() is
    // valid.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

struct BrokenLevel {
    const char* what;
    Edits edits;
    // Matched as a prefix, so it may stop before the end of the message.
    std::string reported;  // after "<file>: "
};

class BrokenLevelTest : public LevelAssetRulesTest, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(BrokenLevelTest, IsReportedByFileObjectAndField) {
    const BrokenLevel& broken = GetParam();
    auto problems = LintWithLevel1(Edited(kSmallLevel, broken.edits));
    std::string expected = Level1() + ": " + broken.reported;
    bool found = false;
    // Further problems are accepted beside the expected one, since one edit may break more than
    // one rule.
    for (const auto& p : problems) found = found || p.rfind(expected, 0) == 0;
    // This check can fail with an empty list, so front() is guarded.
    EXPECT_TRUE(found) << broken.what << ": expected \"" << expected << "\" among " << problems.size() << " problem(s)"
                       << (problems.empty() ? "" : ", first: " + problems.front());
}

// The Stage rename also rewrites the "@Stage/" references, so they still point at existing objects
// and the missing name is what remains to report.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelTest,
    ::testing::Values(
        BrokenLevel{"no Stage root", {{R"("name": "Stage")", R"("name": "Level")"}, {"@Stage/", "@Level/"}},
                    "(file): Stage: the level has no root object named \"Stage\""},
        BrokenLevel{"path with one anchor", {{R"([{"position": [0, 0, 0]}, {"position": [0, 0, 100]}])", R"([{"position": [0, 0, 0]}])"}},
                    "Stage/Track: PathComponent.anchors: a path needs at least 2 anchors, 'anchors' has 1"},
        BrokenLevel{"obstacle with no collider", {{R"({"type": "BoxCollider", "isTrigger": true})", R"({"type": "MeshRenderer"})"}},
                    "Stage/Obstacle: ObstacleController.obstacleHolder: neither the obstacle nor its holder has a collider"},
        BrokenLevel{"no stage controller", {{R"("components": [{"type": "StageController", "levelPath": "@Stage/Track#PathComponent", "exit": "@Stage/Exit"}],)", ""}}, "Stage: StageController: a level needs exactly one, found 0"},
        BrokenLevel{"path without a road", {{R"({"type": "RoadMeshCreator", "roadWidth": 16})", R"({"type": "MeshCollider"})"}},
                    "Stage/Track: RoadMeshCreator: the level path's object needs a road generator"},
        BrokenLevel{"reversed placing window", {{"[20, 30]", "[30, 20]"}}, "Stage/Obstacle: placingLimits: expected 0 <= x <= y <= 100"},
        BrokenLevel{"no waypoint object", {{R"("tag": "Waypoint", )", ""}}, "(file): tag Waypoint: a level needs exactly one object tagged \"Waypoint\", found 0"},
        BrokenLevel{"rider looping", {{R"("endOfPathInstruction": "Stop")", R"("endOfPathInstruction": "Loop")"}},
                    "Stage/Rider: PathFollower.endOfPathInstruction: a rider's follower must \"Stop\""}),
    [](const ::testing::TestParamInfo<BrokenLevel>& aInfo) {
        std::string name;
        // googletest wants unique case names of letters, digits and underscores, so "no Stage
        // root" becomes "no_Stage_root". The cast matters because isalnum is undefined for
        // negative char values.
        for (char c : std::string(aInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
