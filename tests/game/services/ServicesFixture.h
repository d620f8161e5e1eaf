/*
 * Base for the service tests: it builds a fresh world before each test, offers helpers to add
 * components and search the log, and takes everything down in a fixed order. The hub is left to
 * the test, since some cases need options or run without one.
 */
#pragma once
// A world with its own service hub on a temporary data folder, the facades reset, and the log
// captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceHub.h"
#include "game/services/AdWrapper.h"
#include "game/services/RemoteConfig.h"
#include "game/services/StatsWrapper.h"
#include "tests/engine/services/ServiceTestSupport.h"

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        _sink = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) { lines.emplace_back(aEntry.text); });
        ResetFacades();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
    }
    void TearDown() override {
        // The world goes first, so components are destroyed while the hub still exists. The
        // current pointer is cleared before the hub is freed and never dangles. The sink captures
        // this fixture, so it must be removed before the fixture dies.
        world.reset();
        Engine::Services::SetCurrent(nullptr);
        hub.reset();
        ResetFacades();
        Engine::Log::RemoveSink(_sink);
        Engine::Log::SetConsoleEnabled(true);
    }
    static void ResetFacades() {
        Velqor::StatsWrapper::Reset();
        Velqor::RemoteConfig::Reset();
        Velqor::AdWrapper::Reset();
    }
    // Call it before adding components that use the services at start-up. The hub runs on the
    // manual clock, so time passes only when a test advances it.
    Engine::ServiceHub& MakeHub(Engine::ServiceOptions aOptions = {}) {
        hub = std::make_unique<Engine::ServiceHub>(folder.Path(), aOptions, clock.Clock());
        Engine::Services::SetCurrent(hub.get());
        return *hub;
    }
    bool Logged(const std::string& aText) const {
        for (const auto& line : lines)
            if (line.find(aText) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line containing the text twice adds one.
    int CountLogged(const std::string& aText) const {
        int count = 0;
        for (const auto& line : lines) count += line.find(aText) != std::string::npos ? 1 : 0;
        return count;
    }
    template <class T>
    T* Add(const std::string& aName, std::function<void(T&)> aSetUp = nullptr) {
        // Fields are set before the creation hook, as a scene file sets them.
        Engine::World::ConstructionScope scope(*world);
        T* component = world->CreateGameObject(aName).AddComponent<T>();
        if (aSetUp) aSetUp(*component);
        return component;
    }

    ServiceTest::TempFolder folder;
    ServiceTest::ManualClock clock;
    std::unique_ptr<Engine::ServiceHub> hub;
    std::unique_ptr<Engine::World> world;
    std::vector<std::string> lines;

private:
    int _sink = 0;
};
