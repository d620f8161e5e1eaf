#pragma once
// Collects the engine log's errors while it lives, for tests that check what was reported.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

class LogCapture {
public:
    LogCapture() {
        _sinkId = Log::AddSink([this](const LogEntry& aEntry) {
            if (aEntry.severity == LogSeverity::Error) _errors.emplace_back(aEntry.text);
        });
    }
    ~LogCapture() { Log::RemoveSink(_sinkId); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Errors() const { return _errors; }

private:
    int _sinkId;
    std::vector<std::string> _errors;
};

} // namespace Engine
