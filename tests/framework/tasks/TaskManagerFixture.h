#pragma once
// Test fixture: a world whose per-frame hook runs ZelEngine::Execute, as the game's bootstrapper
// does, with the shared task scenario in the engine's root and every engine log error recorded.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "framework/tasks/ZelTaskManager.h"

namespace ZelkitTests {

class ZelEngineDriver : public Engine::Behaviour {
public:
    void OnUpdate() override { Zelkit::Core::ZelEngine::Execute(); }
};

class TaskManagerFixture : public ::testing::Test {
protected:
    using ZelTaskManager = Zelkit::Tasks::ZelTaskManager;

    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        _sinkId = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            if (aEntry.severity == Engine::LogSeverity::Error) errors.emplace_back(aEntry.text);
        });
        world.MakeCurrent();
        // The first read adds the scenario to the root; a root replaced since then has lost it.
        const std::shared_ptr<Zelkit::Tasks::ZelTaskManagerScenario>& scenario = ZelTaskManager::Scenario();
        if (Zelkit::Core::ZelEngine::Get<Zelkit::Tasks::ZelTaskManagerScenario>() != scenario)
            Zelkit::Core::ZelEngine::Add(scenario, -1);
        scenario->KillAll();
        world.CreateGameObject("Game").AddComponent<ZelEngineDriver>();
    }

    void TearDown() override {
        ZelTaskManager::Scenario()->KillAll();
        Engine::Log::RemoveSink(_sinkId);
    }

    // Runs frames of aSeconds each (exact binary fractions keep accumulated time exact).
    void Frames(int aCount, double aSeconds = 0.125) {
        for (int i = 0; i < aCount; ++i) {
            ++frame;
            world.Frame(aSeconds);
        }
    }

    static Zelkit::Tasks::ZelTaskManagerScenario& Scenario() { return *ZelTaskManager::Scenario(); }

    Engine::World world;
    int frame = 0;  // the frame being run, counted from 1
    std::vector<std::string> errors;

private:
    int _sinkId = 0;
};

} // namespace ZelkitTests
