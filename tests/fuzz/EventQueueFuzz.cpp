// Fuzz target for the event queue file: any bytes found as queue.jsonl must open into a queue
// that keeps exactly the whole records, leaves a file with no torn or unreadable line, and takes
// a new event after them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/EventQueue.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velqor-queue-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

Engine::ServiceClock FixedClock() {
    Engine::ServiceClock clock;
    clock.unixMilliseconds = [] { return std::int64_t{1'700'000'000'000}; };
    clock.monotonicSeconds = [] { return 0.0; };
    clock.newUuid = [] {
        Engine::Uuid id;
        id.text.fill('0');
        return id;
    };
    return clock;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    static const bool prepared = [] {
        Engine::Log::SetConsoleEnabled(false);
        Folder();
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)prepared;

    const std::string bytes(reinterpret_cast<const char*>(aData), aSize);
    const Engine::QueueFileContent found = Engine::EventQueue::Parse(bytes);

    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / Engine::EventQueue::kFileName, std::ios::binary) << bytes;

    // Limits wide enough that no found record is dropped for its age, the count or the size.
    Engine::QueueLimits limits;
    limits.maxAgeMilliseconds = std::int64_t{1'700'000'000'000};
    limits.maxCount = 1u << 20;
    limits.maxBytes = 1u << 24;
    {
        Engine::EventQueue queue(Folder(), limits, FixedClock());
        std::string problem;
        if (!queue.Open(problem)) std::abort();
        if (queue.Count() != found.records.size()) std::abort();
        if (!queue.Append(R"({"event_type":"Fuzz"})")) std::abort();
    }
    std::ifstream in(Folder() / Engine::EventQueue::kFileName, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Engine::QueueFileContent reopened = Engine::EventQueue::Parse(after);
    if (reopened.tornTail || !reopened.badLines.empty()) std::abort();
    if (reopened.records.size() != found.records.size() + 1) std::abort();
    return 0;
}
