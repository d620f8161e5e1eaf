#include "engine/services/EventQueue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {
namespace {

std::string CompactTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

std::string ReadWhole(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ReadRecord(std::string_view aLine, QueuedRecord& aOut) {
    nlohmann::json value = nlohmann::json::parse(aLine, nullptr, false);
    if (!value.is_object()) return false;
    auto seq = value.find("seq");
    auto queuedAt = value.find("queued_at");
    auto attempts = value.find("attempts");
    auto event = value.find("event");
    if (seq == value.end() || !seq->is_number_integer() || queuedAt == value.end() || !queuedAt->is_number_integer() ||
        attempts == value.end() || !attempts->is_number_integer() || event == value.end() || !event->is_object())
        return false;
    // Numbers this queue can have written: not negative, and exact in any JSON reader (2^53).
    constexpr std::int64_t kLargest = std::int64_t{1} << 53;
    aOut.seq = seq->get<std::int64_t>();
    aOut.queuedAt = queuedAt->get<std::int64_t>();
    if (aOut.seq < 0 || aOut.seq >= kLargest || aOut.queuedAt < 0 || aOut.queuedAt >= kLargest) return false;
    std::int64_t tries = attempts->get<std::int64_t>();
    if (tries < 0 || tries > 1000000) return false;
    aOut.attempts = static_cast<int>(tries);
    aOut.event = std::move(*event);
    return true;
}

bool WriteAll(int aFd, std::string_view aBytes) {
    std::size_t written = 0;
    while (written < aBytes.size()) {
        const ssize_t result = ::write(aFd, aBytes.data() + written, aBytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

} // namespace

std::string QueuedRecord::Line() const {
    nlohmann::json record = {{"seq", seq}, {"queued_at", queuedAt}, {"attempts", attempts}, {"event", event}};
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

EventQueue::EventQueue(std::filesystem::path aFolder, QueueLimits aLimits, ServiceClock aClock)
    : _folder(std::move(aFolder)), _limits(aLimits), _clock(std::move(aClock)) {}

EventQueue::~EventQueue() {
    if (_open && IsWritable()) {
        Flush();
        SaveState();
    }
    CloseAppendHandle();
    if (_lockFd >= 0) ::close(_lockFd);  // closing releases the lock
}

QueueFileContent EventQueue::Parse(std::string_view aBytes) {
    QueueFileContent content;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < aBytes.size()) {
        std::size_t end = aBytes.find('\n', start);
        ++lineNumber;
        if (end == std::string_view::npos) {
            content.tornTail = true;
            break;
        }
        std::string_view line = aBytes.substr(start, end - start);
        start = end + 1;
        QueuedRecord record;
        if (ReadRecord(line, record)) content.records.push_back(std::move(record));
        else content.badLines.push_back(lineNumber);
    }
    return content;
}

QueueFileContent EventQueue::ReadFolder(const std::filesystem::path& aFolder, std::int64_t& aDropped) {
    aDropped = 0;
    nlohmann::json state = nlohmann::json::parse(ReadWhole(aFolder / kStateFileName), nullptr, false);
    if (state.is_object() && state.contains("dropped") && state["dropped"].is_number_integer())
        aDropped = state["dropped"].get<std::int64_t>();
    return Parse(ReadWhole(aFolder / kFileName));
}

bool EventQueue::Open(std::string& aProblem) {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        aProblem = fmt::format("cannot create the queue folder '{}': {}", _folder.string(), error.message());
        return false;
    }
    const std::filesystem::path lockPath = _folder / "lock";
    _lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0) {
        aProblem = fmt::format("cannot open '{}': {}", lockPath.string(), std::strerror(errno));
        return false;
    }
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(_lockFd);
        _lockFd = -1;
        Log::Warning(fmt::format("The event queue '{}' is in use by another running game; this one queues nothing",
                                 _folder.string()));
    }

    std::int64_t dropped = 0;
    const std::filesystem::path file = FilePath();
    std::string bytes = ReadWhole(file);
    QueueFileContent content = Parse(bytes);
    nlohmann::json state = nlohmann::json::parse(ReadWhole(_folder / kStateFileName), nullptr, false);
    if (state.is_object()) {
        if (state.contains("dropped") && state["dropped"].is_number_integer()) dropped = state["dropped"].get<std::int64_t>();
        if (state.contains("seq") && state["seq"].is_number_integer()) _seq = state["seq"].get<std::int64_t>();
    }
    _dropped = dropped < 0 ? 0 : dropped;
    for (QueuedRecord& record : content.records) {
        _seq = std::max(_seq, record.seq);
        _bytes += record.Line().size() + 1;
        _records.push_back(std::move(record));
    }
    _open = true;

    const bool damaged = content.tornTail || !content.badLines.empty();
    if (damaged && IsWritable()) {
        std::string lines;
        for (int line : content.badLines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        std::string what = content.tornTail ? "a torn last line" : "";
        if (!content.badLines.empty())
            what += fmt::format("{}unreadable line{} {}", what.empty() ? "" : " and ", content.badLines.size() > 1 ? "s" : "",
                                lines);
        const std::string stem = file.string() + ".damaged-" + CompactTimestamp();
        std::filesystem::path backup = stem;
        for (int number = 2; std::filesystem::exists(backup, error); ++number) backup = stem + "-" + std::to_string(number);
        std::filesystem::rename(file, backup, error);
        std::string writeError;
        if (!Rewrite(writeError)) Log::Warning(fmt::format("The event queue '{}' could not be repaired: {}", file.string(), writeError));
        Log::Warning(fmt::format("The event queue '{}' had {}; kept {} whole event{}, the file as found is kept as '{}'",
                                 file.string(), what, _records.size(), _records.size() == 1 ? "" : "s",
                                 error ? std::string("(could not be kept aside)") : backup.string()));
    }
    if (IsWritable()) {
        DropOverBounds(0);
        if (!OpenAppendHandle()) {
            aProblem = fmt::format("cannot open '{}' for writing: {}", file.string(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool EventQueue::OpenAppendHandle() {
    CloseAppendHandle();
    _appendFd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return _appendFd >= 0;
}

void EventQueue::CloseAppendHandle() {
    if (_appendFd >= 0) ::close(_appendFd);
    _appendFd = -1;
}

bool EventQueue::Append(const nlohmann::json& aEvent) {
    if (!_open || !IsWritable() || _appendFd < 0) return false;
    QueuedRecord record;
    record.seq = _seq + 1;
    record.queuedAt = _clock.unixMilliseconds();
    record.event = aEvent;
    std::string line = record.Line();
    line += '\n';
    if (line.size() > _limits.maxBytes) {
        Log::Warning(fmt::format("An event of {} bytes is over the queue's size limit of {} bytes; not queued",
                                 line.size(), _limits.maxBytes));
        return false;
    }
    DropOverBounds(line.size());
    if (!WriteAll(_appendFd, line)) {
        Log::Warning(fmt::format("Cannot append to the event queue '{}': {}", FilePath().string(), std::strerror(errno)));
        return false;
    }
    _seq = record.seq;
    _bytes += line.size();
    _records.push_back(std::move(record));
    _unsynced = true;
    return true;
}

// Drops the oldest records that are past the age limit, then as many as the next line needs to
// fit the count and size limits, and a tenth of the count limit more when it is the count that is
// full, so that a full queue is rewritten once per batch rather than at every event.
void EventQueue::DropOverBounds(std::size_t aIncomingBytes) {
    const std::int64_t now = _clock.unixMilliseconds();
    std::size_t agedOut = 0;
    std::size_t overflow = 0;
    while (!_records.empty() && _records.front().queuedAt < now - _limits.maxAgeMilliseconds) {
        _bytes -= std::min(_bytes, _records.front().Line().size() + 1);
        _records.pop_front();
        ++agedOut;
    }
    const std::size_t incoming = aIncomingBytes > 0 ? 1 : 0;
    if (_records.size() + incoming > _limits.maxCount) {
        std::size_t target = _limits.maxCount > 10 ? _limits.maxCount - _limits.maxCount / 10 : _limits.maxCount;
        target = target >= incoming ? target - incoming : 0;
        while (_records.size() > target) {
            _bytes -= std::min(_bytes, _records.front().Line().size() + 1);
            _records.pop_front();
            ++overflow;
        }
    }
    while (!_records.empty() && _bytes + aIncomingBytes > _limits.maxBytes) {
        _bytes -= std::min(_bytes, _records.front().Line().size() + 1);
        _records.pop_front();
        ++overflow;
    }
    if (agedOut + overflow == 0) return;
    _dropped += static_cast<std::int64_t>(agedOut + overflow);
    if (overflow > 0)
        Log::Warning(fmt::format("Event queue '{}': dropped {} events: queue full", _folder.string(), overflow));
    if (agedOut > 0)
        Log::Warning(fmt::format("Event queue '{}': dropped {} events: older than {} days", _folder.string(), agedOut,
                                 _limits.maxAgeMilliseconds / (24 * 3600 * 1000)));
    std::string error;
    if (!Rewrite(error)) Log::Warning(fmt::format("Event queue '{}': {}", _folder.string(), error));
    SaveState();
}

bool EventQueue::Rewrite(std::string& aError) {
    std::string bytes;
    for (const QueuedRecord& record : _records) {
        bytes += record.Line();
        bytes += '\n';
    }
    _bytes = bytes.size();
    bool written = AtomicFile::Write(FilePath(), bytes, aError);
    // The old handle points at the replaced file.
    if (_appendFd >= 0) OpenAppendHandle();
    _unsynced = false;
    return written;
}

void EventQueue::SaveState() {
    nlohmann::json state = {{"seq", _seq}, {"dropped", _dropped}};
    std::string error;
    if (!AtomicFile::Write(_folder / kStateFileName, state.dump(), error))
        Log::Warning(fmt::format("Event queue '{}': {}", _folder.string(), error));
}

void EventQueue::Flush() {
    if (_appendFd >= 0 && _unsynced) ::fdatasync(_appendFd);
    _unsynced = false;
}

bool EventQueue::Clear() {
    if (!_open || !IsWritable()) return false;
    _records.clear();
    std::string error;
    bool cleared = Rewrite(error);
    if (!cleared) Log::Warning(fmt::format("Event queue '{}': {}", _folder.string(), error));
    SaveState();
    return cleared;
}

} // namespace Engine
