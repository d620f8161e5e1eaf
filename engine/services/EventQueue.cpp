/*
 * Keeps an append-only file of event lines in step with a short in-memory list of marks, so that
 * the count, size and age bounds can be checked without reading the file. Open has to come first:
 * it takes the lock, rebuilds the marks from the file and repairs damage. Append then makes room,
 * writes one line and adds its mark. Whatever removes records rewrites the file through Replace,
 * which also reopens the append handle. The lock descriptor doubles as the writable flag, and the
 * sequence number and drop count are saved on drops, on a clear and on destruction, not at each
 * append.
 */
#include "engine/services/EventQueue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace Engine {
namespace {

// Whole seconds of local time, with no character that is awkward in a file name. Two calls within
// one second give the same text, so the caller has to settle name clashes itself.
std::string CompactTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// A file that is missing or cannot be opened gives an empty string, so a first start looks the
// same as an empty queue.
std::string ReadWhole(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fills aOut as the checks pass, so its content counts only when the result is true.
bool ReadRecord(std::string_view aLine, QueuedRecord& aOut) {
    // With exceptions turned off, broken JSON gives a discarded value, which is no object; one
    // test therefore refuses both bad syntax and a line such as [1,2].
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
    // An unsigned number too large for 64 signed bits turns negative in the conversion above, so
    // the test for negatives refuses it too.
    if (aOut.seq < 0 || aOut.seq >= kLargest || aOut.queuedAt < 0 || aOut.queuedAt >= kLargest) return false;
    std::int64_t tries = attempts->get<std::int64_t>();
    if (tries < 0 || tries > 1000000) return false;
    // The range check just above is what keeps this narrowing from losing digits.
    aOut.attempts = static_cast<int>(tries);
    aOut.event = std::move(*event);
    return true;
}

// Writes every byte or, when the write fails part way, takes back what it wrote, so that the file
// still ends with whole lines.
bool WriteAll(int aFd, std::string_view aBytes) {
    std::size_t written = 0;
    while (written < aBytes.size()) {
        const ssize_t result = ::write(aFd, aBytes.data() + written, aBytes.size() - written);
        // A signal interrupted the call before a byte was written, so the same bytes are tried
        // again.
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) {
            // fstat and ftruncate can overwrite errno, and Append reports the write's own error
            // after this returns.
            const int writeError = errno;
            struct stat status {};
            // The part written lies at the very end because the handle appends. If 40 bytes of a
            // line reached a file that was 1000 long, it is now 1040 and is cut back to 1000.
            if (written > 0 && ::fstat(aFd, &status) == 0)
                (void)::ftruncate(aFd, status.st_size - static_cast<off_t>(written));
            errno = writeError;
            return false;
        }
        // A short write is no failure; the loop goes on with the bytes that are left.
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Calls aOnLine(line, record, lineNumber) for each whole line, record null for a line that is no
// record; true when the bytes end in a line with no line end.
template <class OnLine>
bool ForEachLine(std::string_view aBytes, OnLine&& aOnLine) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < aBytes.size()) {
        const std::size_t end = aBytes.find('\n', start);
        // The unfinished tail is not handed to aOnLine: "a\nb" gives one call, for "a", and
        // returns true, while "a\n" gives the same call and returns false.
        if (end == std::string_view::npos) return true;
        const std::string_view line = aBytes.substr(start, end - start);
        start = end + 1;
        // A fresh record for each line, so the callback may move out of it.
        QueuedRecord record;
        aOnLine(line, ReadRecord(line, record) ? &record : nullptr, ++lineNumber);
    }
    return false;
}

} // namespace

EventQueue::EventQueue(std::filesystem::path aFolder, QueueLimits aLimits, ServiceClock aClock)
    : _folder(std::move(aFolder)), _limits(aLimits), _clock(std::move(aClock)) {}

EventQueue::~EventQueue() {
    // A queue that never opened, or that does not hold the lock, must leave the state file to its
    // owner.
    if (_open && IsWritable()) {
        Flush();
        SaveState();
    }
    CloseAppendHandle();
    // Done last, so that no other process can take the folder while the state is still being
    // saved.
    if (_lockFd >= 0) ::close(_lockFd);  // closing releases the lock
}

QueueFileContent EventQueue::Parse(std::string_view aBytes) {
    QueueFileContent content;
    content.tornTail = ForEachLine(aBytes, [&](std::string_view, QueuedRecord* aRecord, int aLineNumber) {
        if (aRecord) content.records.push_back(std::move(*aRecord));
        else content.badLines.push_back(aLineNumber);
    });
    return content;
}

QueueFileContent EventQueue::ReadFolder(const std::filesystem::path& aFolder, std::int64_t& aDropped) {
    aDropped = 0;
    // Missing or broken state parses to something that is no object, which leaves the count at 0.
    nlohmann::json state = nlohmann::json::parse(ReadWhole(aFolder / kStateFileName), nullptr, false);
    if (state.is_object() && state.contains("dropped") && state["dropped"].is_number_integer())
        aDropped = state["dropped"].get<std::int64_t>();
    return Parse(ReadWhole(aFolder / kFileName));
}

// The marks hold no event content, so this reads and parses the entire file at each call.
std::vector<QueuedRecord> EventQueue::ReadRecords() const {
    return Parse(ReadWhole(FilePath())).records;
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
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other process. Open then
    // carries on without the lock, so the records can still be counted and read, and it returns
    // true.
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(_lockFd);
        _lockFd = -1;
        Log::Warning(fmt::format("The event queue '{}' is in use by another running game; this one queues nothing",
                                 _folder.string()));
    }

    std::int64_t dropped = 0;
    const std::filesystem::path file = FilePath();
    std::string bytes = ReadWhole(file);
    nlohmann::json state = nlohmann::json::parse(ReadWhole(_folder / kStateFileName), nullptr, false);
    if (state.is_object()) {
        if (state.contains("dropped") && state["dropped"].is_number_integer()) dropped = state["dropped"].get<std::int64_t>();
        if (state.contains("seq") && state["seq"].is_number_integer()) _seq = state["seq"].get<std::int64_t>();
    }
    _dropped = dropped < 0 ? 0 : dropped;
    // Reserved up front so that adding marks up to the count limit does not allocate during play.
    _marks.reserve(_limits.maxCount);
    std::string goodLines;  // the whole records' lines as found, for a repair
    std::vector<int> badLines;
    const bool tornTail = ForEachLine(bytes, [&](std::string_view aLine, QueuedRecord* aRecord, int aLineNumber) {
        if (!aRecord) {
            badLines.push_back(aLineNumber);
            return;
        }
        // Appends do not save the state, so the file can be ahead of it: with 40 saved and 43 in
        // the last line, the next number is 44. After a clear the file is empty and the saved
        // number alone carries on the sequence.
        _seq = std::max(_seq, aRecord->seq);
        // The line view excludes its line end, which the extra byte counts; the sums must match
        // the file's real size, because KeepNewest cuts by them.
        _marks.push_back({aRecord->seq, aRecord->queuedAt, aLine.size() + 1});
        _bytes += aLine.size() + 1;
        goodLines.append(aLine);
        goodLines += '\n';
    });
    _open = true;

    const bool damaged = tornTail || !badLines.empty();
    // Without the lock the file is left as found: what looks like a torn line may be one that the
    // owner is still writing.
    if (damaged && IsWritable()) {
        std::string lines;
        for (int line : badLines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        std::string what = tornTail ? "a torn last line" : "";
        if (!badLines.empty())
            what += fmt::format("{}unreadable line{} {}", what.empty() ? "" : " and ", badLines.size() > 1 ? "s" : "", lines);
        const std::string stem = file.string() + ".damaged-" + CompactTimestamp();
        std::filesystem::path backup = stem;
        // Later repairs in the same second get "-2", "-3" and so on, so that an earlier backup is
        // not overwritten.
        for (int number = 2; std::filesystem::exists(backup, error); ++number) backup = stem + "-" + std::to_string(number);
        // The damaged file has to move away before the good lines are written under its name. Its
        // error is kept apart from the rewrite's, since the last message depends on whether this
        // rename worked.
        std::filesystem::rename(file, backup, error);
        std::string writeError;
        if (!Replace(goodLines, writeError)) Log::Warning(fmt::format("The event queue '{}' could not be repaired: {}", file.string(), writeError));
        Log::Warning(fmt::format("The event queue '{}' had {}; kept {} whole event{}, the file as found is kept as '{}'",
                                 file.string(), what, _marks.size(), _marks.size() == 1 ? "" : "s",
                                 error ? std::string("(could not be kept aside)") : backup.string()));
    }
    if (IsWritable()) {
        // Records may have aged since the last run, or the limits may be lower now. The append
        // handle is still closed here, so a rewrite does not have to reopen it.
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
    // O_APPEND places each write at the file's current end, and O_CREAT brings the file into being
    // on a first start.
    _appendFd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return _appendFd >= 0;
}

void EventQueue::CloseAppendHandle() {
    if (_appendFd >= 0) ::close(_appendFd);
    // Resetting it makes a second close harmless and makes Append refuse until the handle is open
    // again.
    _appendFd = -1;
}

bool EventQueue::Append(std::string_view aEventText) {
    if (!_open || !IsWritable() || _appendFd < 0) return false;
    // Kept local until the write succeeds, so a failed append does not use up a number.
    const std::int64_t seq = _seq + 1;
    const std::int64_t queuedAt = _clock.unixMilliseconds();
    _line.clear();
    // Doubled braces are the format library's way to write one brace. The event text is pasted in
    // unchecked, so text that is not one JSON object makes a line that the next Open treats as
    // unreadable.
    fmt::format_to(std::back_inserter(_line), R"({{"seq":{},"queued_at":{},"attempts":0,"event":)", seq, queuedAt);
    _line += aEventText;
    _line += "}\n";
    // Tested before any room is made: otherwise the whole queue would be dropped for a line that
    // still could not fit.
    if (_line.size() > _limits.maxBytes) {
        Log::Warning(fmt::format("An event of {} bytes is over the queue's size limit of {} bytes; not queued",
                                 _line.size(), _limits.maxBytes));
        return false;
    }
    // Making room may replace the file and reopen the handle, so it has to happen before the
    // write.
    DropOverBounds(_line.size());
    if (!WriteAll(_appendFd, _line)) {
        Log::Warning(fmt::format("Cannot append to the event queue '{}': {}", FilePath().string(), std::strerror(errno)));
        return false;
    }
    _seq = seq;
    _bytes += _line.size();
    _marks.push_back({seq, queuedAt, _line.size()});
    _unsynced = true;
    return true;
}

// Drops the oldest records that are past the age limit, then as many as the next line needs to
// fit the count and size limits, and a tenth of the count limit more when it is the count that is
// full, so that a full queue is rewritten once per batch rather than at every event.
void EventQueue::DropOverBounds(std::size_t aIncomingBytes) {
    const std::int64_t now = _clock.unixMilliseconds();
    // Only counted at first; the marks are erased together further down, which shifts the vector
    // once.
    std::size_t gone = 0;  // how many of the oldest go
    auto left = [&] { return _marks.size() - gone; };
    auto dropOldest = [&] { _bytes -= std::min(_bytes, _marks[gone++].lineBytes); };
    while (left() > 0 && _marks[gone].queuedAt < now - _limits.maxAgeMilliseconds) dropOldest();
    // Marks run oldest first, so the age loop stops at the first one young enough. What goes
    // beyond this number is reported as overflow.
    const std::size_t agedOut = gone;
    const std::size_t incoming = aIncomingBytes > 0 ? 1 : 0;
    if (left() + incoming > _limits.maxCount) {
        // With a limit of 1000, a full queue and one line coming, the target is 900 - 1 = 899, so
        // 101 records go and the following 100 appends fit the count without a rewrite. Limits of
        // 10 or less make no extra room.
        std::size_t target = _limits.maxCount > 10 ? _limits.maxCount - _limits.maxCount / 10 : _limits.maxCount;
        target = target >= incoming ? target - incoming : 0;
        while (left() > target) dropOldest();
    }
    while (left() > 0 && _bytes + aIncomingBytes > _limits.maxBytes) dropOldest();
    // The usual case: nothing to drop, so the files are not touched.
    if (gone == 0) return;
    const std::size_t overflow = gone - agedOut;
    _marks.erase(_marks.begin(), _marks.begin() + static_cast<std::ptrdiff_t>(gone));
    _dropped += static_cast<std::int64_t>(gone);
    if (overflow > 0)
        Log::Warning(fmt::format("Event queue '{}': dropped {} events: queue full", _folder.string(), overflow));
    if (agedOut > 0)
        Log::Warning(fmt::format("Event queue '{}': dropped {} events: older than {} days", _folder.string(), agedOut,
                                 _limits.maxAgeMilliseconds / (24 * 3600 * 1000)));
    std::string error;
    // KeepNewest relies on _bytes, which the drops above have already lowered.
    if (!KeepNewest(error)) Log::Warning(fmt::format("Event queue '{}': {}", _folder.string(), error));
    SaveState();
}

// Drops go from the front and appends go to the end, so the records kept are the file's last
// _bytes bytes (even after a rewrite that failed and left the older lines in place).
bool EventQueue::KeepNewest(std::string& aError) {
    const std::string bytes = ReadWhole(FilePath());
    // If the file is 500 bytes and 380 are to stay, the cut starts at byte 120. The minimum keeps
    // the subtraction from wrapping around when the file is shorter than expected.
    const std::size_t kept = std::min(_bytes, bytes.size());
    return Replace(std::string_view(bytes).substr(bytes.size() - kept), aError);
}

bool EventQueue::Replace(std::string_view aBytes, std::string& aError) {
    const bool written = AtomicFile::Write(FilePath(), aBytes, aError);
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
    // Costs nothing when no line was appended since the last sync or rewrite.
    if (_appendFd >= 0 && _unsynced) ::fdatasync(_appendFd);
    _unsynced = false;
}

// The sequence number and the drop count stay: numbers are not used again after a clear, and
// cleared records do not count as dropped.
bool EventQueue::Clear() {
    if (!_open || !IsWritable()) return false;
    _marks.clear();
    _bytes = 0;
    std::string error;
    bool cleared = Replace({}, error);
    if (!cleared) Log::Warning(fmt::format("Event queue '{}': {}", _folder.string(), error));
    SaveState();
    return cleared;
}

} // namespace Engine
