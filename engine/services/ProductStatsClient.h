#pragma once
// The product-analytics client: events with string properties, set-once user properties, a
// device id kept in the service folder (so resetting the game's progress keeps it) and sessions
// named by their start time, every event shaped like the service's HTTP payload and kept in a
// local queue (see EventQueue). An event and its log line are written as text into buffers the
// client keeps: once warm, an event allocates nothing. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/EventQueue.h"
#include "engine/services/JsonObjectWriter.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceTypes.h"

namespace Engine {

struct ProductStatsSettings {
    std::string apiKey;
    bool enabled = true;     // false: events are logged, never queued
    bool dryRun = false;
    bool infoLog = false;
    QueueLimits limits;
    double sessionTimeoutSeconds = 300.0;
};

class ProductStatsClient {
public:
    using Property = std::pair<std::string_view, std::string_view>;  // key, value
    static constexpr std::size_t kMinIdLength = 5;

    ProductStatsClient(std::filesystem::path aFolder, ProductStatsSettings aSettings, ServiceClock aClock, DeviceInfo aDevice);
    ~ProductStatsClient();
    ProductStatsClient(const ProductStatsClient&) = delete;
    ProductStatsClient& operator=(const ProductStatsClient&) = delete;

    // Opens the queue and the identity and starts a session; false with the reason when the
    // folder cannot be used. An empty key only keeps the events local.
    bool Initialize(std::string& aProblem);
    bool IsInitialized() const { return _initialized; }
    void SetInfoLog(bool aOn) { _settings.infoLog = aOn; }
    // Replaces the key (the game's own setting wins over the settings file).
    void SetApiKey(std::string aKey) { _settings.apiKey = std::move(aKey); }

    // Keys must be distinct: a repeated key keeps its first value, with a warning.
    void LogEvent(std::string_view aType, std::span<const Property> aProperties = {});
    void SetOnceUserProperty(std::string_view aKey, std::string_view aValue);

    void SetPaused(bool aPaused);
    void Flush();
    void Close();

    const std::string& DeviceId() const { return _deviceId; }
    std::int64_t SessionId() const { return _sessionId; }
    bool WritesEvents() const;
    const EventQueue& Queue() const { return *_queue; }
    // Drops every queued event (a delivery, the user's clear).
    bool ClearQueue() { return _queue->Clear(); }
    const ProductStatsSettings& Settings() const { return _settings; }

private:
    // Starts the event with the fields every event carries.
    void StartEvent(std::string_view aType);
    // Logs and queues the event written; aSummary(line) appends the log line's text, only when
    // one is wanted.
    template <class WriteSummary>
    void Submit(const WriteSummary& aSummary);
    void SaveIdentity() const;

    std::filesystem::path _folder;
    ProductStatsSettings _settings;
    ServiceClock _clock;
    DeviceInfo _device;
    std::unique_ptr<EventQueue> _queue;
    JsonObjectWriter _event;
    std::string _logLine;  // kept for its memory
    std::string _deviceId;
    std::int64_t _sessionId = -1;
    std::int64_t _lastEventId = 0;
    double _pausedAt = -1.0;
    bool _initialized = false;
    bool _closed = false;
};

} // namespace Engine
