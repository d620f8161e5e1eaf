/*
 * Gives log tests a known starting state and a record of what reaches the engine log. SetUp resets
 * the logger's shared settings before adding the sink, and TearDown resets them again so that a
 * test's verbosity or tag stripping does not leak into the next.
 */
#pragma once
// Test fixture: the logger at its defaults and every engine log entry recorded, console off.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/logging/Z.h"

namespace ZelkitTests {

struct CapturedEntry {
    Engine::LogSeverity severity;
    std::string text;
    const Engine::Object* context;
};

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        ResetLogger();
        // The sink captures this, so it must be removed before the fixture is destroyed.
        _sinkId = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            // The text is copied so that it can still be checked after later messages.
            entries.push_back({aEntry.severity, std::string(aEntry.text), aEntry.context});
        });
    }

    void TearDown() override {
        Engine::Log::RemoveSink(_sinkId);
        ResetLogger();
    }

    static void ResetLogger() {
        using Zelkit::Core::Z;
        Z::SetVerbosity(Zelkit::Core::Verbosity::Normal);
        Z::SetEditorVerbosity(Zelkit::Core::Verbosity::Normal);
        Z::SetEnabled(true);
        Z::stripHtmlTags = false;
    }

    std::vector<CapturedEntry> entries;

private:
    int _sinkId = 0;
};

} // namespace ZelkitTests
