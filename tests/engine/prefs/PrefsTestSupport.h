/*
 * Both classes change outside state in their constructor and undo it in their destructor, so
 * declaring one as a local or a fixture member is all a test needs. The two free functions move
 * raw bytes, letting a test inspect or plant a file without going through the store.
 */
#pragma once
// Helpers for the preferences tests: a scratch folder and a record of what the engine log reports.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::Testing {

// A new empty folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "prefs-test-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
        // the path can be taken only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
        _path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object might still be
    // using it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Looks only at the top level, in no fixed order, and matches folders as well as files.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& aPrefix) const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            if (entry.path().filename().string().starts_with(aPrefix)) files.push_back(entry.path());
        }
        return files;
    }

private:
    std::filesystem::path _path;
};

// Keeps the console quiet and records warnings and errors while it lives.
class LogRecorder {
public:
    LogRecorder() {
        Log::SetConsoleEnabled(false);
        _sinkId = Log::AddSink([this](const LogEntry& aEntry) {
            if (aEntry.severity == LogSeverity::Warning) _warnings.emplace_back(aEntry.text);
            if (aEntry.severity == LogSeverity::Error) _errors.emplace_back(aEntry.text);
        });
    }
    ~LogRecorder() {
        Log::RemoveSink(_sinkId);
        Log::SetConsoleEnabled(true);
    }
    // The sink holds this object's address, so a copy would not be recorded into, yet would remove
    // the sink when destroyed.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<std::string>& Warnings() const { return _warnings; }
    const std::vector<std::string>& Errors() const { return _errors; }
    void Clear() {
        _warnings.clear();
        _errors.clear();
    }

private:
    int _sinkId = 0;
    std::vector<std::string> _warnings;
    std::vector<std::string> _errors;
};

// A file that cannot be opened reads as an empty string, so check existence separately where that
// matters.
inline std::string ReadBytes(const std::filesystem::path& aPath) {
    std::ifstream file(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content but does not create parent folders.
inline void WriteBytes(const std::filesystem::path& aPath, const std::string& aBytes) {
    std::ofstream file(aPath, std::ios::binary | std::ios::trunc);
    file << aBytes;
}

} // namespace Engine::Testing
