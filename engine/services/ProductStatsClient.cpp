/*
 * Shapes product events as JSON text in one reused writer and passes them to the local queue.
 * Initialize must succeed first; until then the calls that log, pause, flush or close do nothing.
 * Each event runs through StartEvent, its own nested objects and their closing calls, then Submit,
 * which logs it if asked and appends it only while WritesEvents holds. The device id and the event
 * counter are loaded by Initialize and saved there and in Close.
 */
#include "engine/services/ProductStatsClient.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr const char* kIdentityFile = "identity.json";

// The properties as the text of a JSON object with its keys in byte order, the first value of a
// repeated key (as a map of them has always been logged).
void AppendSortedProperties(std::string& aOut, std::span<const ProductStatsClient::Property> aProperties) {
    aOut += '{';
    const std::string_view* last = nullptr;
    while (true) {
        const ProductStatsClient::Property* next = nullptr;
        // Each pass finds the smallest key above the last one written, so no sorted copy is
        // needed. The strict comparisons keep the first of equal keys and skip its repeats: (b,1),
        // (a,2), (b,3) gives {"a":"2","b":"1"}.
        for (const auto& property : aProperties)
            if ((!last || property.first > *last) && (!next || property.first < next->first)) next = &property;
        if (!next) break;
        if (last) aOut += ',';
        JsonObjectWriter::AppendString(aOut, next->first);
        aOut += ':';
        JsonObjectWriter::AppendString(aOut, next->second);
        last = &next->first;
    }
    aOut += '}';
}

} // namespace

// The queue is built from the members, not from the parameters, which have been moved from by
// then. This relies on _queue being declared after _folder, _settings and _clock.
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
    // The type is checked before the value is read, as get would throw on anything but a string.
    // When no id is stored, a new one is made without a warning.
    if (identity.contains("device_id") && identity["device_id"].is_string() &&
        identity["device_id"].get<std::string>().size() >= kMinIdLength) {
        _deviceId = identity["device_id"].get<std::string>();
    } else {
        if (identity.contains("device_id"))
            Log::Warning(fmt::format("Product analytics: the device id in '{}' is shorter than {} characters; making a new one",
                                     (_folder / kIdentityFile).string(), kMinIdLength));
        _deviceId = _clock.newUuid().View();
    }
    // The counter goes on from the stored number, so after 41 the next event is 42. A negative
    // number counts as 0.
    if (identity.contains("last_event_id") && identity["last_event_id"].is_number_integer())
        _lastEventId = std::max<std::int64_t>(0, identity["last_event_id"].get<std::int64_t>());
    _sessionId = _clock.unixMilliseconds();
    _initialized = true;
    _closed = false;
    if (_settings.apiKey.empty()) Log::Info("Product analytics: no API key: events kept locally");
    // Saved at once so that a newly made device id does not depend on Close being reached.
    SaveIdentity();
    return true;
}

bool ProductStatsClient::WritesEvents() const {
    return _initialized && _settings.enabled && !_settings.dryRun && _queue->IsWritable();
}

// Leaves the outer object open, so the caller must add its part and close it before Submit. The
// event number is used up here, even when the event is then only logged.
void ProductStatsClient::StartEvent(std::string_view aType) {
    _event.Start();
    _event.String("event_type", aType);
    _event.String("device_id", _deviceId);
    _event.Integer("session_id", _sessionId);
    _event.Integer("time", _clock.unixMilliseconds());
    _event.String("insert_id", _clock.newUuid().View());
    _event.Integer("event_id", ++_lastEventId);
    _event.String("platform", "Linux");
    _event.String("os_name", _device.platform);
    _event.String("os_version", _device.osVersion);
    _event.String("device_model", _device.device);
    _event.String("app_version", _device.build);
}

template <class WriteSummary>
void ProductStatsClient::Submit(const WriteSummary& aSummary) {
    // aSummary runs only when a line is wanted, so a silent client does not pay for formatting. A
    // dry run logs its line even with infoLog off.
    if (_settings.dryRun || _settings.infoLog) {
        _logLine = _settings.dryRun ? "Product analytics (dry run, not queued): " : "Product analytics: ";
        aSummary(_logLine);
        Log::Info(_logLine);
    }
    if (WritesEvents()) _queue->Append(_event.Text());
}

void ProductStatsClient::LogEvent(std::string_view aType, std::span<const Property> aProperties) {
    if (!_initialized) return;
    if (aType.empty()) {
        Log::Warning("Product analytics: an event with no type was refused");
        return;
    }
    // A key seen before is a repeat; the first of each key is kept.
    auto isRepeat = [&](std::size_t aIndex) {
        for (std::size_t earlier = 0; earlier < aIndex; ++earlier)
            if (aProperties[earlier].first == aProperties[aIndex].first) return true;
        return false;
    };
    // The refusals come before this, so a refused event uses no number.
    StartEvent(aType);
    _event.BeginObject("event_properties");
    for (std::size_t i = 0; i < aProperties.size(); ++i) {
        if (isRepeat(i)) {
            Log::Warning(fmt::format("Product analytics: event '{}' repeats the property '{}'; its first value is kept", aType,
                                     aProperties[i].first));
            continue;
        }
        _event.String(aProperties[i].first, aProperties[i].second);
    }
    // The first call closes event_properties, the second the event itself.
    _event.EndObject();
    _event.EndObject();
    Submit([&](std::string& aLine) {
        fmt::format_to(std::back_inserter(aLine), "event '{}' ", aType);
        AppendSortedProperties(aLine, aProperties);
    });
}

// Writes an "$identify" event whose user_properties hold {"$setOnce": {key: value}}. The client
// keeps no record of the keys it has set, so a second call with the same key writes another event.
void ProductStatsClient::SetOnceUserProperty(std::string_view aKey, std::string_view aValue) {
    if (!_initialized) return;
    if (aKey.empty()) {
        Log::Warning("Product analytics: a user property with no name was refused");
        return;
    }
    StartEvent("$identify");
    _event.BeginObject("user_properties");
    _event.BeginObject("$setOnce");
    _event.String(aKey, aValue);
    _event.EndObject();
    _event.EndObject();
    _event.EndObject();
    Submit([&](std::string& aLine) { fmt::format_to(std::back_inserter(aLine), "set once user property '{}'", aKey); });
}

void ProductStatsClient::SetPaused(bool aPaused) {
    if (!_initialized || _closed) return;
    const double now = _clock.monotonicSeconds();
    if (aPaused) {
        // A repeated pause keeps the first time, so the whole absence counts towards the timeout.
        if (_pausedAt < 0.0) _pausedAt = now;
        Flush();
        return;
    }
    // With a timeout of 300 seconds and a pause at 100, a return at 399 keeps the session and one
    // at 400 starts a new one. A negative _pausedAt means not paused, so a resume without a pause
    // changes nothing.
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
    // Without a writable queue the identity file is left untouched as well.
    if (!_queue->IsWritable()) return;
    SaveStateFile(_folder / kIdentityFile, {{"device_id", _deviceId}, {"last_event_id", _lastEventId}});
}

} // namespace Engine
