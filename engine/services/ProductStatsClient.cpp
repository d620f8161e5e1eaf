#include "engine/services/ProductStatsClient.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr const char* kIdentityFile = "identity.json";
} // namespace

ProductStatsClient::ProductStatsClient(std::filesystem::path aFolder, ProductStatsSettings aSettings, ServiceClock aClock,
                                       DeviceInfo aDevice)
    : _folder(std::move(aFolder)), _settings(std::move(aSettings)), _clock(std::move(aClock)), _device(std::move(aDevice)),
      _queue(std::make_unique<EventQueue>(_folder, _settings.limits, _clock)) {}

ProductStatsClient::~ProductStatsClient() {
    Close();
}

bool ProductStatsClient::Initialize(std::string& aProblem) {
    if (_initialized) return true;
    if (!_queue->Open(aProblem)) return false;
    nlohmann::json identity = LoadStateFile(_folder / kIdentityFile);
    if (identity.contains("device_id") && identity["device_id"].is_string() &&
        identity["device_id"].get<std::string>().size() >= kMinIdLength) {
        _deviceId = identity["device_id"].get<std::string>();
    } else {
        if (identity.contains("device_id"))
            Log::Warning(fmt::format("Product analytics: the device id in '{}' is shorter than {} characters; making a new one",
                                     (_folder / kIdentityFile).string(), kMinIdLength));
        _deviceId = _clock.newUuid();
    }
    if (identity.contains("last_event_id") && identity["last_event_id"].is_number_integer())
        _lastEventId = std::max<std::int64_t>(0, identity["last_event_id"].get<std::int64_t>());
    _sessionId = _clock.unixMilliseconds();
    _initialized = true;
    _closed = false;
    if (_settings.apiKey.empty()) Log::Info("Product analytics: no API key: events kept locally");
    SaveIdentity();
    return true;
}

bool ProductStatsClient::WritesEvents() const {
    return _initialized && _settings.enabled && !_settings.dryRun && _queue->IsWritable();
}

nlohmann::json ProductStatsClient::Shaped(std::string_view aType) {
    return {{"event_type", std::string(aType)},
            {"device_id", _deviceId},
            {"session_id", _sessionId},
            {"time", _clock.unixMilliseconds()},
            {"insert_id", _clock.newUuid()},
            {"event_id", ++_lastEventId},
            {"platform", "Linux"},
            {"os_name", _device.platform},
            {"os_version", _device.osVersion},
            {"device_model", _device.device},
            {"app_version", _device.build}};
}

void ProductStatsClient::Submit(const nlohmann::json& aEvent, std::string_view aSummary) {
    if (_settings.dryRun) Log::Info(fmt::format("Product analytics (dry run, not queued): {}", aSummary));
    else if (_settings.infoLog) Log::Info(fmt::format("Product analytics: {}", aSummary));
    if (WritesEvents()) _queue->Append(aEvent);
}

void ProductStatsClient::LogEvent(std::string_view aType, const Properties& aProperties) {
    if (!_initialized) return;
    if (aType.empty()) {
        Log::Warning("Product analytics: an event with no type was refused");
        return;
    }
    nlohmann::json properties = nlohmann::json::object();
    for (const auto& [key, value] : aProperties) {
        if (properties.contains(key)) {
            Log::Warning(fmt::format("Product analytics: event '{}' repeats the property '{}'; its first value is kept", aType, key));
            continue;
        }
        properties[key] = value;
    }
    nlohmann::json event = Shaped(aType);
    event["event_properties"] = properties;
    Submit(event, fmt::format("event '{}' {}", aType, properties.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

void ProductStatsClient::SetOnceUserProperty(std::string_view aKey, std::string_view aValue) {
    if (!_initialized) return;
    if (aKey.empty()) {
        Log::Warning("Product analytics: a user property with no name was refused");
        return;
    }
    nlohmann::json event = Shaped("$identify");
    event["user_properties"] = {{"$setOnce", {{std::string(aKey), std::string(aValue)}}}};
    Submit(event, fmt::format("set once user property '{}'", aKey));
}

void ProductStatsClient::SetPaused(bool aPaused) {
    if (!_initialized || _closed) return;
    const double now = _clock.monotonicSeconds();
    if (aPaused) {
        if (_pausedAt < 0.0) _pausedAt = now;
        Flush();
        return;
    }
    if (_pausedAt >= 0.0 && now - _pausedAt >= _settings.sessionTimeoutSeconds) _sessionId = _clock.unixMilliseconds();
    _pausedAt = -1.0;
}

void ProductStatsClient::Flush() {
    if (_initialized) _queue->Flush();
}

void ProductStatsClient::Close() {
    if (!_initialized || _closed) return;
    _closed = true;
    Flush();
    SaveIdentity();
}

void ProductStatsClient::SaveIdentity() const {
    if (!_queue->IsWritable()) return;
    SaveStateFile(_folder / kIdentityFile, {{"device_id", _deviceId}, {"last_event_id", _lastEventId}});
}

} // namespace Engine
