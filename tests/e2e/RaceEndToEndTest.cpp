// The game end to end, headless, as a player plays it: the autoplay bot drives the real input path
// through the lobby, a race to the finish, the debriefing's claim, the next level behind the
// cover, a crash with its "Oops!" and game-over screen, and the restart of the same level. After
// the run the saved preferences and the analytics queue must tell the same story; the same seed
// must tell it the same way twice, and another seed must move the track objects.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/race/bot/RaceBot.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LevelManager.h"
#include "game/states/StateManager.h"

namespace {

namespace fs = std::filesystem;
using GameStates = StateManager::GameStates;

struct RunResult {
    std::vector<std::string> log;      // the bot's event log
    std::vector<std::string> design;   // design event ids in the game analytics queue, in order
    std::vector<std::string> product;  // product analytics event types with their "level"
    int levelIndex = -1, displayLevelIndex = -1, coins = -1;
    long long oopsFrame = -1;          // first frame an "Oops!" label was on screen
    long long gameOverFrame = -1;      // frame the state became GameOver
    long long restartShownFrame = -1;  // first frame the restart button was on screen after it
    std::vector<std::string> levelsStarted;  // the loader's level at every Run
    int status = -1;
};

// Lines of a JSON-lines file, parsed (unreadable lines are a test failure).
std::vector<nlohmann::json> JsonLines(const fs::path& aFile) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(aFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << aFile << ": " << line;
        lines.push_back(parsed);
    }
    return lines;
}

bool OnScreenLabel(Engine::World& aWorld, const std::string& aText) {
    for (const auto& scene : aWorld.Scenes())
        if (scene->IsLoaded())
            for (Engine::GameObject* root : scene->RootObjects())
                for (Engine::UILabel* label : root->GetComponentsInChildren<Engine::UILabel>())
                    if (label->Text() == aText && label->EffectiveAlpha() > 0.5f) return true;
    return false;
}

nlohmann::json ToJson(const RunResult& aRun) {
    return {{"log", aRun.log},
            {"design", aRun.design},
            {"product", aRun.product},
            {"levelIndex", aRun.levelIndex},
            {"displayLevelIndex", aRun.displayLevelIndex},
            {"coins", aRun.coins},
            {"oopsFrame", aRun.oopsFrame},
            {"gameOverFrame", aRun.gameOverFrame},
            {"restartShownFrame", aRun.restartShownFrame},
            {"levelsStarted", aRun.levelsStarted},
            {"status", aRun.status}};
}

RunResult FromJson(const nlohmann::json& aJson) {
    RunResult run;
    run.log = aJson["log"].get<std::vector<std::string>>();
    run.design = aJson["design"].get<std::vector<std::string>>();
    run.product = aJson["product"].get<std::vector<std::string>>();
    run.levelIndex = aJson["levelIndex"];
    run.displayLevelIndex = aJson["displayLevelIndex"];
    run.coins = aJson["coins"];
    run.oopsFrame = aJson["oopsFrame"];
    run.gameOverFrame = aJson["gameOverFrame"];
    run.restartShownFrame = aJson["restartShownFrame"];
    run.levelsStarted = aJson["levelsStarted"].get<std::vector<std::string>>();
    run.status = aJson["status"];
    return run;
}

// Plays a finished race, its claim and the next level's crash and restart, then stops.
RunResult PlayHere(std::uint64_t aSeed, long long aFrameLimit) {
    fs::path data = fs::path(::testing::TempDir()) / ("race-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(aSeed));
    fs::remove_all(data);
    Engine::AppOptions options;
    options.appName = "velqor-e2e";
    options.assetsDir = std::string(VELQOR_SOURCE_DIR) + "/assets";
    options.headless = true;
    options.frames = aFrameLimit;
    options.seed = aSeed;
    options.dataDir = data.string();
    options.resetProgress = true;

    RunResult result;
    Engine::Application app(options);
    std::unique_ptr<RaceBot> bot;
    app.SetSetup([&](Engine::World& aWorld) {
        auto& input = aWorld.GetModule<Engine::InputModule>()->SetSource(std::make_unique<Engine::ScriptedInputSource>());
        bot = std::make_unique<RaceBot>(input, std::vector<RaceBot::Plan>{RaceBot::Plan::Finish, RaceBot::Plan::Crash});
    });
    long long frame = 0;
    GameStates last = GameStates::Paused;
    app.SetBeforeFrame([&](Engine::World& aWorld) {
        ++frame;
        bot->BeforeFrame(aWorld);
        StateManager* states = StateManager::Instance();
        GameStates state = states ? states->GameState() : GameStates::Paused;
        if (state == GameStates::Run && last != GameStates::Run)
            if (auto* levels = Engine::FindObjectOfType<Velqor::LevelManager>()) result.levelsStarted.push_back(levels->LastScene());
        if (state == GameStates::GameOver && last == GameStates::Run) result.gameOverFrame = frame;
        last = state;
        if (result.gameOverFrame > 0 && result.oopsFrame < 0 && OnScreenLabel(aWorld, "Oops!")) result.oopsFrame = frame;
        if (result.gameOverFrame > 0 && result.restartShownFrame < 0)
            if (Engine::GameObject* restart = RaceBot::FindButton("GameOverView", "BtnRestart")) {
                Engine::Vector2 at;
                if (RaceBot::ButtonOnScreen(*restart, at)) result.restartShownFrame = frame;
            }
        // Done when the crashed level has been restarted and its race is under way again.
        if (bot->RacesCrashed() >= 1 && result.levelsStarted.size() >= 3) app.RequestQuit();
    });
    result.status = app.Run();
    result.log = bot->EventLog();

    Engine::Preferences saved(data / "preferences.dat");
    result.levelIndex = saved.GetInt("levelIndex", -1);
    result.displayLevelIndex = saved.GetInt("displayLevelIndex", -1);
    result.coins = saved.GetInt("coins", -1);
    for (const nlohmann::json& line : JsonLines(data / "analytics/game/queue.jsonl"))
        if (line["event"].value("category", "") == "design") result.design.push_back(line["event"].value("event_id", ""));
    for (const nlohmann::json& line : JsonLines(data / "analytics/product/queue.jsonl")) {
        const nlohmann::json& event = line["event"];
        std::string type = event.value("event_type", "");
        if (event.contains("event_properties") && event["event_properties"].contains("level"))
            type += ":" + event["event_properties"]["level"].get<std::string>();
        result.product.push_back(type);
    }
    fs::remove_all(data);
    return result;
}

// Each run in a process of its own, as a player's run is: the framework's static facades start
// fresh every time.
RunResult Play(std::uint64_t aSeed, long long aFrameLimit = 6000) {
    fs::path out = fs::path(::testing::TempDir()) / ("race-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(aSeed) + ".json");
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        Engine::Log::SetConsoleEnabled(false);
        Velqor::RegisterGameTypes();
        std::ofstream(out) << ToJson(PlayHere(aSeed, aFrameLimit)).dump();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended abnormally: " << status;
    std::ifstream in(out);
    nlohmann::json result = nlohmann::json::parse(in, nullptr, false);
    fs::remove(out);
    if (result.is_discarded()) {
        ADD_FAILURE() << "the run left no result";
        return {};
    }
    return FromJson(result);
}

class RaceEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { first = new RunResult(Play(11)); }
    static void TearDownTestSuite() {
        delete first;
        first = nullptr;
    }
    static std::string Log(const RunResult& aRun) {
        std::string text;
        for (const std::string& line : aRun.log) text += line + "\n";
        return text;
    }
    static inline RunResult* first = nullptr;
};

TEST_F(RaceEndToEndTest, FinishClaimNextLevelCrashAndRestartOfTheSameLevel) {
    const RunResult& run = *first;
    ASSERT_EQ(run.status, 0) << Log(run);
    ASSERT_EQ(run.levelsStarted.size(), 3u) << Log(run);
    EXPECT_EQ(run.levelsStarted[0], "Level1");
    EXPECT_EQ(run.levelsStarted[1], "Level2") << "the claim loaded the next level";
    EXPECT_EQ(run.levelsStarted[2], "Level2") << "the restart reloaded the crashed level";

    EXPECT_GT(run.oopsFrame, 0) << "the crash shows \"Oops!\"";
    ASSERT_GT(run.restartShownFrame, 0) << Log(run);
    EXPECT_GE(run.restartShownFrame - run.gameOverFrame, 110) << "the game-over screen comes about 2 s after the crash";
}

TEST_F(RaceEndToEndTest, TheClaimIsSavedAndTheAnalyticsQueueTellsTheRun) {
    const RunResult& run = *first;
    EXPECT_EQ(run.coins, 250);
    EXPECT_EQ(run.levelIndex, 1);
    EXPECT_EQ(run.displayLevelIndex, 2);
    EXPECT_EQ(run.design, (std::vector<std::string>{"GameStarted", "LevelStart:level1", "LevelCompleted:level1", "LevelStart:level2",
                                                    "LevelFailed:level2", "LevelStart:level2"}));
    EXPECT_EQ(run.product, (std::vector<std::string>{"GameStarted", "LevelStart:1", "LevelCompleted:1", "LevelStart:2", "LevelFailed:2",
                                                     "LevelStart:2"}));
}

TEST_F(RaceEndToEndTest, TheSameSeedRepeatsTheRunAndAnotherMovesTheTrackObjects) {
    RunResult again = Play(11);
    EXPECT_EQ(again.log, first->log);
    EXPECT_EQ(again.coins, first->coins);
    EXPECT_EQ(again.levelIndex, first->levelIndex);

    RunResult other = Play(12, 400);  // as far as the first race's start
    auto obstacles = [](const RunResult& aRun) {
        for (const std::string& line : aRun.log)
            if (line.find("state Run") != std::string::npos) return line.substr(line.find("obstacles"));
        return std::string();
    };
    ASSERT_FALSE(obstacles(*first).empty()) << Log(*first);
    ASSERT_FALSE(obstacles(other).empty()) << Log(other);
    EXPECT_NE(obstacles(other), obstacles(*first));
}

} // namespace
