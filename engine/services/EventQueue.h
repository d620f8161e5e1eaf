#pragma once
// A bounded, crash-safe local queue of events for one service, in its own folder:
//   queue.jsonl  one record a line: {"seq": N, "queued_at": <unix ms>, "attempts": 0, "event": {...}}
//   state.json   the last sequence number and the count of events dropped over the bounds
//   lock         held (flock) while a process has the queue open for writing
// Appends are one write of a whole line. On open, a torn last line or a line that does not read
// as a record is dropped; the file as found is kept aside as "queue.jsonl.damaged-<time>" and the
// good records are written back atomically. Over a bound (count, bytes, age) the oldest records
// go, counted in the persisted drop counter. A second process on the same folder gets a queue
// that writes nothing (IsWritable false). The queue keeps in memory only what its bounds need of
// each record (number, time, line size); the events themselves are only in the file, which is
// read back when records are dropped or shown. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceClock.h"

namespace Engine {

struct QueueLimits {
    std::size_t maxCount = 1000;
    std::size_t maxBytes = 1 << 20;
    std::int64_t maxAgeMilliseconds = 7LL * 24 * 3600 * 1000;
};

// One record as read from a queue file.
struct QueuedRecord {
    std::int64_t seq = 0;
    std::int64_t queuedAt = 0;
    int attempts = 0;
    nlohmann::json event;
};

// What reading a queue file's bytes found.
struct QueueFileContent {
    std::vector<QueuedRecord> records;
    std::vector<int> badLines;  // 1-based numbers of whole lines that are no record
    bool tornTail = false;      // the last line had no line end (a write cut short)
};

class EventQueue {
public:
    EventQueue(std::filesystem::path aFolder, QueueLimits aLimits, ServiceClock aClock);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    static constexpr const char* kFileName = "queue.jsonl";
    static constexpr const char* kStateFileName = "state.json";

    // Creates the folder, takes the lock, reads and repairs the file. False (with the reason) when
    // the folder cannot be used at all; a folder locked by another process opens read-only.
    bool Open(std::string& aProblem);
    bool IsOpen() const { return _open; }
    bool IsWritable() const { return _lockFd >= 0; }

    // Queues one event, given as the text of one JSON object; false when it was not written (not
    // writable, too large, or the write failed). Once warm, an append allocates nothing.
    bool Append(std::string_view aEventText);
    // Makes the appended lines durable.
    void Flush();
    // Removes every record (a delivery or the user's clear).
    bool Clear();

    std::size_t Count() const { return _marks.size(); }
    // The records in the file now, each line parsed (for tools and tests, not for a frame).
    std::vector<QueuedRecord> ReadRecords() const;
    std::int64_t Dropped() const { return _dropped; }
    std::int64_t LastSeq() const { return _seq; }
    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path FilePath() const { return _folder / kFileName; }

    // Reads a queue file's bytes; never throws.
    static QueueFileContent Parse(std::string_view aBytes);
    // Reads a folder's queue and state without locking or changing anything (for tools).
    static QueueFileContent ReadFolder(const std::filesystem::path& aFolder, std::int64_t& aDropped);

private:
    // What the bounds need of a queued record.
    struct Mark {
        std::int64_t seq = 0;
        std::int64_t queuedAt = 0;
        std::size_t lineBytes = 0;  // with its line end
    };

    void DropOverBounds(std::size_t aIncomingBytes);
    bool KeepNewest(std::string& aError);
    bool Replace(std::string_view aBytes, std::string& aError);
    void SaveState();
    bool OpenAppendHandle();
    void CloseAppendHandle();

    std::filesystem::path _folder;
    QueueLimits _limits;
    ServiceClock _clock;
    std::vector<Mark> _marks;   // oldest first, one per line of the file's end
    std::size_t _bytes = 0;     // the marks' line bytes
    std::string _line;          // the next line, kept for its memory
    std::int64_t _seq = 0;
    std::int64_t _dropped = 0;
    int _lockFd = -1;
    int _appendFd = -1;
    bool _open = false;
    bool _unsynced = false;
};

} // namespace Engine
