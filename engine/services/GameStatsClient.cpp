/*
 * Turns design events and session starts and ends into JSON text for the event queue, building
 * them one at a time in a shared writer. Each event takes the same path: its own fields first,
 * then FinishEvent for the common ones, then Submit, which logs it and queues it if writing is
 * allowed. Initialize has to succeed first, since it opens the queue, restores the identity and
 * starts a session; Close ends that session. Timers stand apart from this and only measure time on
 * the monotonic clock.
 */
#include "engine/services/GameStatsClient.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr std::size_t kMaxSegments = 5;
constexpr std::size_t kMaxSegmentLength = 64;
constexpr const char* kIdentityFile = "identity.json";

// Only ASCII gets through: the bytes of a multi-byte UTF-8 character are 128 or more and match
// nothing here. The colon is absent because it separates segments.
bool IsDesignIdCharacter(unsigned char aChar) {
    if ((aChar >= 'a' && aChar <= 'z') || (aChar >= 'A' && aChar <= 'Z') || (aChar >= '0' && aChar <= '9')) return true;
    switch (aChar) {
        case ' ': case '\t': case '\n': case '\r': case '\f': case '\v':
        case '-': case '_': case '.': case '(': case ')': case '!': case '?':
            return true;
        default:
            return false;
    }
}

} // namespace

// The queue is built from the members, as the parameters have been moved from by then. Members are
// initialized in the order of their declaration, so _queue must be declared after the three it
// uses.
GameStatsClient::GameStatsClient(std::filesystem::path aFolder, GameStatsSettings aSettings, ServiceClock aClock,
                                 DeviceInfo aDevice)
    : _folder(std::move(aFolder)), _settings(std::move(aSettings)), _clock(std::move(aClock)), _device(std::move(aDevice)),
      _queue(std::make_unique<EventQueue>(_folder, _settings.limits, _clock)) {}

GameStatsClient::~GameStatsClient() {
    Close();
}

// Returns the first problem found, or an empty string for a usable id. Both "a::b" and "a:" are
// refused with "segment 2 is empty", since a colon at the end still opens a segment.
std::string GameStatsClient::DesignIdProblem(std::string_view aId) {
    if (aId.empty()) return "the id is empty";
    std::size_t segments = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = aId.find(':', start);
        std::string_view segment = aId.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++segments;
        if (segments > kMaxSegments) return fmt::format("more than {} segments", kMaxSegments);
        if (segment.empty()) return fmt::format("segment {} is empty", segments);
        // The length is in bytes and is checked before the characters are.
        if (segment.size() > kMaxSegmentLength)
            return fmt::format("segment {} is longer than {} characters", segments, kMaxSegmentLength);
        for (unsigned char c : segment)
            if (!IsDesignIdCharacter(c)) return fmt::format("segment {} holds a character that is not allowed", segments);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

// Calling it again after it succeeded returns true and starts no second session; after a failed
// open it may be tried again.
bool GameStatsClient::Initialize(std::string& aProblem) {
    if (_initialized) return true;
    if (!_queue->Open(aProblem)) return false;
    nlohmann::json identity = LoadStateFile(_folder / kIdentityFile);
    // A stored id that is missing, not a string or shorter than 5 characters is replaced by a new
    // one, which StartSession then saves.
    if (identity.contains("user_id") && identity["user_id"].is_string() && identity["user_id"].get<std::string>().size() >= 5)
        _userId = identity["user_id"].get<std::string>();
    else
        _userId = _clock.newUuid().View();
    // A negative stored number counts as 0, so the session started below becomes number 1.
    if (identity.contains("session_num") && identity["session_num"].is_number_integer())
        _sessionNum = std::max(0, identity["session_num"].get<int>());
    // Goes no further than the shorter of the two lists and skips entries that are not strings. A
    // stored value replaces one set before this call.
    if (identity.contains("dimensions") && identity["dimensions"].is_array())
        for (std::size_t i = 0; i < _dimensions.size() && i < identity["dimensions"].size(); ++i)
            if (identity["dimensions"][i].is_string()) _dimensions[i] = identity["dimensions"][i].get<std::string>();
    // Has to be set before StartSession, because WritesEvents refuses to queue anything until it
    // is, and the session's first event would be lost.
    _initialized = true;
    _closed = false;
    if (_settings.gameKey.empty() || _settings.secretKey.empty())
        Log::Info("Game analytics: game key " + SecretState(_settings.gameKey) + ", secret key " +
                  SecretState(_settings.secretKey) + "; events are kept locally");
    StartSession();
    return true;
}

// When this is false, events are still checked, built and, if asked for, logged; only the queue is
// left alone.
bool GameStatsClient::WritesEvents() const {
    return _initialized && _settings.enabled && !_settings.dryRun && _queue->IsWritable();
}

// Must be the last step of building an event, since it closes the object.
void GameStatsClient::FinishEvent() {
    static constexpr std::array<std::string_view, 3> kDimensionKeys = {"custom_01", "custom_02", "custom_03"};
    _event.Integer("v", 2);
    _event.String("user_id", _userId);
    // Whole seconds, rounded down: 1999 ms gives 1.
    _event.Integer("client_ts", _clock.unixMilliseconds() / 1000);
    _event.String("sdk_version", "rest api v2");
    _event.String("os_version", _device.osVersion);
    _event.String("manufacturer", _device.manufacturer);
    _event.String("device", _device.device);
    _event.String("platform", _device.platform);
    _event.String("session_id", _sessionId);
    _event.Integer("session_num", _sessionNum);
    _event.String("build", _device.build);
    // An empty slot is left out altogether, so clearing a dimension removes its key from later
    // events.
    for (std::size_t i = 0; i < _dimensions.size(); ++i)
        if (!_dimensions[i].empty()) _event.String(kDimensionKeys[i], _dimensions[i]);
    _event.EndObject();
}

template <class WriteSummary>
void GameStatsClient::Submit(const WriteSummary& aSummary) {
    // The summary is a callback so that its text is formatted only when it is going to be logged.
    if (_settings.dryRun || _settings.infoLog) {
        _logLine = _settings.dryRun ? "Game analytics (dry run, not queued): " : "Game analytics: ";
        aSummary(_logLine);
        Log::Info(_logLine);
    }
    if (_settings.verboseLog) {
        _logLine = "Game analytics event: ";
        _logLine += _event.Text();
        Log::Info(_logLine);
    }
    if (WritesEvents()) _queue->Append(_event.Text());
}

bool GameStatsClient::AddDesignEvent(std::string_view aId, std::optional<double> aValue) {
    if (!_initialized) return false;
    if (std::string problem = DesignIdProblem(aId); !problem.empty()) {
        Log::Warning(fmt::format("Game analytics: design event '{}' refused: {}", aId, problem));
        return false;
    }
    // JSON has no way to write NaN or infinity.
    if (aValue && !std::isfinite(*aValue)) {
        Log::Warning(fmt::format("Game analytics: design event '{}' refused: its value is not a finite number", aId));
        return false;
    }
    _event.Start();
    _event.String("category", "design");
    _event.String("event_id", aId);
    if (aValue) _event.Number("value", *aValue);
    FinishEvent();
    Submit([&](std::string& aLine) {
        if (aValue) fmt::format_to(std::back_inserter(aLine), "Add DESIGN event: {{eventId:{}, value:{}}}", aId, *aValue);
        else fmt::format_to(std::back_inserter(aLine), "Add DESIGN event: {{eventId:{}}}", aId);
    });
    // True means that the event was accepted, not that it was stored: a dry run, a queue that
    // cannot be written or a failed append gives the same result.
    return true;
}

void GameStatsClient::SetCustomDimension(int aSlot, std::string_view aValue) {
    if (aSlot < 1 || aSlot > 3) {
        Log::Warning(fmt::format("Game analytics: there is no custom dimension {}", aSlot));
        return;
    }
    // A refused value leaves the slot's earlier value in place.
    if (aValue.size() > kMaxDimensionLength) {
        Log::Warning(fmt::format("Game analytics: custom dimension {} value refused: longer than {} characters", aSlot,
                                 kMaxDimensionLength));
        return;
    }
    const std::vector<std::string>& allowed = _settings.dimensionValues[static_cast<std::size_t>(aSlot - 1)];
    // Only a warning: the unlisted value is stored all the same. An empty list of configured
    // values allows everything, and an empty value clears the slot.
    if (!aValue.empty() && !allowed.empty() && std::find(allowed.begin(), allowed.end(), aValue) == allowed.end())
        Log::Warning(fmt::format("Game analytics: custom dimension {} value '{}' is not among its configured values", aSlot, aValue));
    _dimensions[static_cast<std::size_t>(aSlot - 1)] = std::string(aValue);
    // Before Initialize the stored user id has not been read yet, so there is no identity to save.
    if (_initialized) SaveIdentity();
}

const std::string& GameStatsClient::CustomDimension(int aSlot) const {
    // Static, so that the reference returned for a slot outside 1 to 3 stays valid.
    static const std::string none;
    return aSlot >= 1 && aSlot <= 3 ? _dimensions[static_cast<std::size_t>(aSlot - 1)] : none;
}

void GameStatsClient::StartTimer(const std::string& aKey) {
    // Starting a key that already has a timer begins again from zero.
    _timers[aKey] = Timer{0.0, _clock.monotonicSeconds(), true};
}

void GameStatsClient::PauseTimer(const std::string& aKey) {
    auto it = _timers.find(aKey);
    // Pausing twice must not add the same stretch a second time.
    if (it == _timers.end() || !it->second.running) return;
    it->second.accumulated += _clock.monotonicSeconds() - it->second.startedAt;
    it->second.running = false;
}

void GameStatsClient::ResumeTimer(const std::string& aKey) {
    auto it = _timers.find(aKey);
    if (it == _timers.end() || it->second.running) return;
    it->second.startedAt = _clock.monotonicSeconds();
    it->second.running = true;
}

// Gives milliseconds and forgets the timer, so a second stop returns nothing. Running 2 s,
// pausing, then running 1.5 s more gives 3500; the pause itself is not counted.
std::optional<std::int64_t> GameStatsClient::StopTimer(const std::string& aKey) {
    auto it = _timers.find(aKey);
    if (it == _timers.end()) return std::nullopt;
    double seconds = it->second.accumulated;
    if (it->second.running) seconds += _clock.monotonicSeconds() - it->second.startedAt;
    _timers.erase(it);
    return static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * 1000.0));
}

void GameStatsClient::StartSession() {
    ++_sessionNum;
    _sessionId = _clock.newUuid().View();
    _sessionStart = _clock.monotonicSeconds();
    // Saved before the event is built, so that a run that ends abruptly does not have its session
    // number used again.
    SaveIdentity();
    _event.Start();
    _event.String("category", "user");
    FinishEvent();
    Submit([&](std::string& aLine) { fmt::format_to(std::back_inserter(aLine), "Start session {}", _sessionNum); });
}

// The caller chooses the end, which lets a session close at the moment it was paused. It has to
// run before StartSession, as FinishEvent writes the current session's id and number.
void GameStatsClient::EndSession(double aEndSeconds) {
    // Cut to whole seconds, so 12.9 gives 12, and never below 0.
    const auto length = static_cast<std::int64_t>(std::max(0.0, aEndSeconds - _sessionStart));
    _event.Start();
    _event.String("category", "session_end");
    _event.Integer("length", length);
    FinishEvent();
    Submit([&](std::string& aLine) {
        fmt::format_to(std::back_inserter(aLine), "End session {} after {} s", _sessionNum, length);
    });
}

void GameStatsClient::SetPaused(bool aPaused) {
    if (!_initialized || _closed) return;
    const double now = _clock.monotonicSeconds();
    if (aPaused) {
        // A repeated pause keeps the first moment, from which the timeout is measured.
        if (_pausedAt < 0.0) _pausedAt = now;
        // A paused game may be ended without further notice, so what was appended is made durable
        // now.
        Flush();
        return;
    }
    if (_pausedAt < 0.0) return;
    // With a timeout of 60, a pause at 100 and a resume at 170 end the old session at 100 and
    // start a new one. A resume at 150 continues the session, and the 50 paused seconds count in
    // its length.
    if (now - _pausedAt >= _settings.sessionTimeoutSeconds) {
        EndSession(_pausedAt);
        StartSession();
    }
    _pausedAt = -1.0;
}

void GameStatsClient::Flush() {
    if (_initialized) _queue->Flush();
}

void GameStatsClient::Close() {
    if (!_initialized || _closed) return;
    // A game closed while paused ends its session at the pause, not at the close.
    EndSession(_pausedAt >= 0.0 ? _pausedAt : _clock.monotonicSeconds());
    // Keeps the destructor's own Close from ending the session a second time.
    _closed = true;
    Flush();
    SaveIdentity();
}

void GameStatsClient::SaveIdentity() const {
    if (!_queue->IsWritable()) return;  // the game that holds the folder owns its identity
    nlohmann::json dimensions = nlohmann::json::array();
    // Empty values are written too, because a value's place in the array is its slot.
    for (const std::string& value : _dimensions) dimensions.push_back(value);
    SaveStateFile(_folder / kIdentityFile, {{"user_id", _userId}, {"session_num", _sessionNum}, {"dimensions", dimensions}});
}

} // namespace Engine
