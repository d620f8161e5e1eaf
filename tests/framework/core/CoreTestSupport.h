#pragma once
// Shared pieces of the framework core tests: a recording system of every role, a fresh root
// scenario per test, and a behaviour that drives ZelEngine from the world's frame as the game does.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/core/ZelEngine.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {

// Appends "<label>:<call>" for every call it receives.
class RecordingSystem : public Zelkit::Core::ISystem,
                        public Zelkit::Core::IInitializeSystem,
                        public Zelkit::Core::IDeinitializeSystem,
                        public Zelkit::Core::IExecuteSystem,
                        public Zelkit::Core::IExecuteFixedSystem,
                        public Zelkit::Core::ICleanupSystem,
                        public Zelkit::Core::IEnableSystem,
                        public Zelkit::Core::IDisableSystem,
                        public Zelkit::Core::IResetSystem {
public:
    RecordingSystem() = default;
    RecordingSystem(std::vector<std::string>& aCalls, std::string aLabel) : calls(&aCalls), label(std::move(aLabel)) {}

    void AddedToEngine() override { Record("Added"); }
    void RemovedFromEngine() override { Record("Removed"); }
    void Initialize() override { Record("Initialize"); }
    void Deinitialize() override { Record("Deinitialize"); }
    void Execute() override { Record("Execute"); }
    void ExecuteFixed() override { Record("ExecuteFixed"); }
    void Cleanup() override { Record("Cleanup"); }
    void Enable() override { Record("Enable"); }
    void Disable() override { Record("Disable"); }
    void Reset() override { Record("Reset"); }

    std::vector<std::string>* calls = nullptr;
    std::string label;

private:
    void Record(const char* aCall) {
        if (calls != nullptr) calls->push_back(label + ":" + aCall);
    }
};

// Every test starts from a new, empty root scenario and the logger recorded.
class CoreTest : public LogCapture {
protected:
    void SetUp() override {
        LogCapture::SetUp();
        Zelkit::Core::ZelEngine::SetScenario(std::make_shared<Zelkit::Core::ZelScenario>("Systems"));
    }

    bool Logged(const std::string& aText) const {
        for (const CapturedEntry& entry : entries)
            if (entry.text.find(aText) != std::string::npos) return true;
        return false;
    }
};

// Calls ZelEngine::Execute every frame, as the game's bootstrapper does.
class EngineDriver : public Engine::Behaviour {
public:
    void OnUpdate() override { Zelkit::Core::ZelEngine::Execute(); }
};

} // namespace ZelkitTests
