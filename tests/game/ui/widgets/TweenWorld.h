#pragma once
// A world with the tween module, current for the tween facade, advanced in whole frames.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenModule.h"

namespace Velqor {

struct TweenWorld {
    TweenWorld() {
        world.AddModule<Engine::TweenModule>(world);
        world.MakeCurrent();
    }
    // aCount frames of aSeconds each.
    void Run(double aSeconds, int aCount = 1) {
        for (int i = 0; i < aCount; ++i) world.Frame(aSeconds);
    }

    Engine::World world;
};

// Collects the engine log's warnings while it lives, with the console quiet.
class WarningLog {
public:
    WarningLog() {
        Engine::Log::SetConsoleEnabled(false);
        _sinkId = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            if (aEntry.severity == Engine::LogSeverity::Warning) warnings.emplace_back(aEntry.text);
        });
    }
    ~WarningLog() {
        Engine::Log::RemoveSink(_sinkId);
        Engine::Log::SetConsoleEnabled(true);
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    std::vector<std::string> warnings;

private:
    int _sinkId;
};

} // namespace Velqor
