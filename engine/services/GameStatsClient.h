#pragma once
// The game-analytics client: design events checked against the service's rules, three custom
// dimensions, named timers, a user id and numbered sessions, every event shaped like the
// service's HTTP payload and kept in a local queue (see EventQueue). Events are validated and
// logged even when they are not written (opted out, dry run, or another game holds the queue).
// An event and its log lines are written as text into buffers the client keeps: once warm, an
// event allocates nothing. Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/EventQueue.h"
#include "engine/services/JsonObjectWriter.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceTypes.h"

namespace Engine {

struct GameStatsSettings {
    std::string gameKey;
    std::string secretKey;
    bool enabled = true;        // false: events are checked and logged, never queued
    bool dryRun = false;        // the same, with a line per event saying so
    bool infoLog = false;       // a line per accepted event
    bool verboseLog = false;    // the event's whole JSON too
    // Values a dimension is expected to take; a value outside a non-empty list is warned about.
    std::array<std::vector<std::string>, 3> dimensionValues;
    QueueLimits limits;
    double sessionTimeoutSeconds = 300.0;
};

class GameStatsClient {
public:
    static constexpr std::size_t kMaxDimensionLength = 32;

    GameStatsClient(std::filesystem::path aFolder, GameStatsSettings aSettings, ServiceClock aClock, DeviceInfo aDevice);
    ~GameStatsClient();
    GameStatsClient(const GameStatsClient&) = delete;
    GameStatsClient& operator=(const GameStatsClient&) = delete;

    // Opens the queue and the identity and starts a session. False with the reason when the
    // folder cannot be used.
    bool Initialize(std::string& aProblem);
    bool IsInitialized() const { return _initialized; }
    void SetInfoLog(bool aOn) { _settings.infoLog = aOn; }
    void SetVerboseLog(bool aOn) { _settings.verboseLog = aOn; }

    // Why a design event id is refused, or empty when it is fine: 1 to 5 segments separated by
    // ':', each 1 to 64 characters of ASCII letters, digits, white space and - _ . ( ) ! ?
    static std::string DesignIdProblem(std::string_view aId);
    // Queues a design event; false (with one warning naming it) when refused.
    bool AddDesignEvent(std::string_view aId, std::optional<double> aValue = std::nullopt);

    // Slot 1, 2 or 3; an empty value clears it. Kept across sessions.
    void SetCustomDimension(int aSlot, std::string_view aValue);
    const std::string& CustomDimension(int aSlot) const;

    // Timers of unpaused real time under a key. Starting a running key restarts it; unknown keys
    // are ignored. StopTimer gives the elapsed milliseconds and forgets the key.
    void StartTimer(const std::string& aKey);
    void PauseTimer(const std::string& aKey);
    void ResumeTimer(const std::string& aKey);
    std::optional<std::int64_t> StopTimer(const std::string& aKey);
    bool HasTimer(const std::string& aKey) const { return _timers.count(aKey) > 0; }

    // The app went to the background (true) or came back: a return after the session timeout
    // ends the session and starts a new one. Pausing makes the queue durable.
    void SetPaused(bool aPaused);
    void Flush();
    // Ends the session and makes everything durable. Idempotent.
    void Close();

    const std::string& UserId() const { return _userId; }
    const std::string& SessionId() const { return _sessionId; }
    int SessionNum() const { return _sessionNum; }
    bool WritesEvents() const;
    const EventQueue& Queue() const { return *_queue; }
    // Drops every queued event (a delivery, the user's clear).
    bool ClearQueue() { return _queue->Clear(); }
    const GameStatsSettings& Settings() const { return _settings; }

private:
    struct Timer {
        double accumulated = 0.0;
        double startedAt = 0.0;
        bool running = true;
    };

    void StartSession();
    void EndSession(double aEndSeconds);
    // Adds the fields every event carries and closes it.
    void FinishEvent();
    // Logs and queues the event written; aSummary(line) appends the log line's text, only when
    // one is wanted.
    template <class WriteSummary>
    void Submit(const WriteSummary& aSummary);
    void SaveIdentity() const;

    std::filesystem::path _folder;
    GameStatsSettings _settings;
    ServiceClock _clock;
    DeviceInfo _device;
    std::unique_ptr<EventQueue> _queue;
    JsonObjectWriter _event;
    std::string _logLine;  // kept for its memory
    std::string _userId;
    std::string _sessionId;
    int _sessionNum = 0;
    double _sessionStart = 0.0;
    double _pausedAt = -1.0;
    std::array<std::string, 3> _dimensions;
    std::map<std::string, Timer, std::less<>> _timers;
    bool _initialized = false;
    bool _closed = false;
};

} // namespace Engine
