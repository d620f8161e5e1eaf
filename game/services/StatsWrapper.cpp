/*
 * Starts the social, product-analytics and game-analytics clients, then passes tracked events on
 * to them. Start-up sets static ready flags, and the static calls check these and the current hub
 * before sending, so they need no component pointer. Debug lines are built in one shared static
 * buffer, as is the game service's event id, which makes these calls unfit for use from several
 * threads at once.
 */
#include "game/services/StatsWrapper.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/services/ServiceHub.h"
#include "framework/logging/Z.h"

namespace Velqor {
namespace {

using Zelkit::Core::Z;

constexpr std::string_view kTag = "[StatsWrapper] ";

const char* TrueFalse(bool aValue) {
    return aValue ? "True" : "False";
}

Engine::ServiceHub* Hub() {
    return Engine::Services::Current();
}

} // namespace

void StatsWrapper::OnCreate() {
    _instance = this;
    _isDebug = debugLog;

    Engine::ServiceHub* hub = Hub();
    if (hub == nullptr) {
        Z::Warning(std::string(kTag) + "No analytics clients in this run; nothing will be sent.");
        return;
    }

    // The social service completes later; by then this component may be gone.
    Engine::ObjectRef<StatsWrapper> self(this);
    Engine::SocialClient& social = hub->Social();
    // Both callbacks test the reference before logging. The first also holds the client by
    // reference, so the hub's client must outlive the pending request.
    social.Initialize(
        [self, &social] {
            if (!self) return;
            Log(fmt::format("IsLoggedIn='{}' IsInitialized='{}', AppID='{}'", TrueFalse(social.IsLoggedIn()),
                            TrueFalse(social.IsInitialized()), social.AppId()));
        },
        [self](bool aShown) {
            if (!self) return;
            Log(fmt::format("Game shown: {}", TrueFalse(aShown)));
        });

    Engine::ProductStatsClient& product = hub->ProductStats();
    product.SetInfoLog(debugLog);
    // An empty key is not passed on, which leaves the client's own key in place. This has to come
    // before Initialize.
    if (!apiKey.empty()) product.SetApiKey(apiKey);
    std::string problem;
    if (product.Initialize(problem)) {
        _isReadyAmplitude = true;
        Log("Amplitude Initialized!");
    } else {
        Z::Warning(std::string(kTag) + "Product analytics could not start: " + problem);
    }

    Engine::GameStatsClient& game = hub->GameStats();
    game.SetInfoLog(debugLog);
    std::string gameProblem;
    if (!game.Initialize(gameProblem)) Z::Warning(std::string(kTag) + "Game analytics could not start: " + gameProblem);
    _isReadyGameAnalytics = true;
    Log("GameAnalytics Initialized!");
}

void StatsWrapper::OnDestroy() {
    // Only the instance is cleared. The ready flags stay set until Reset, so static tracking keeps
    // sending while a hub exists.
    if (_instance.Get() == this) _instance = nullptr;
}

void StatsWrapper::Reset() {
    _instance = nullptr;
    _isReadyAmplitude = false;
    _isReadyFirebase = false;
    _isReadyGameAnalytics = false;
    _isDebug = false;
}

void StatsWrapper::TrackEvent(std::string_view aName) {
    Engine::ServiceHub* hub = Hub();
    if (hub && _isReadyAmplitude) hub->ProductStats().LogEvent(aName);
    if (hub && _isReadyGameAnalytics) hub->GameStats().AddDesignEvent(aName);
    if (!_isDebug) return;
    // Assigning into the kept string reuses its memory, so a warm buffer needs no new allocation.
    _logLine = kTag;
    fmt::format_to(std::back_inserter(_logLine), "Event: <b>{}</b>.", aName);
    Z::Log(std::string_view(_logLine));
}

void StatsWrapper::TrackEvent(std::string_view aName, std::span<const Property> aProperties) {
    Engine::ServiceHub* hub = Hub();
    if (hub && _isReadyAmplitude) hub->ProductStats().LogEvent(aName, aProperties);
    if (hub && _isReadyGameAnalytics) {
        // No properties: the plain name, as an id ending in ':' would be refused.
        _designId = aName;
        // Key and value are joined with nothing between them: "LevelStart" with level=5 becomes
        // "LevelStart:level5", and a second property place=menu would add ":placemenu". The order
        // of the properties therefore changes the id.
        for (const auto& [key, value] : aProperties) {
            _designId += ':';
            _designId += key;
            _designId += value;
        }
        hub->GameStats().AddDesignEvent(_designId);
    }
    if (!_isDebug) return;
    _logLine = kTag;
    fmt::format_to(std::back_inserter(_logLine), "TrackEventProperty: <b>{}</b> (", aName);
    // The comma goes before every property but the first, giving "(code=3,place=menu)".
    for (std::size_t i = 0; i < aProperties.size(); ++i)
        fmt::format_to(std::back_inserter(_logLine), "{}{}={}", i > 0 ? "," : "", aProperties[i].first, aProperties[i].second);
    _logLine += ')';
    Z::Log(std::string_view(_logLine));
}

void StatsWrapper::TrackVirtualCurrency(const std::string& aItemName, int aCost, const std::string& aCurrency) {
    Z::Warning("TrackCurrency for Amplitude not implemented yet!");
    Z::Warning("TrackCurrence for GameAnalytics not implemented yet!");
    Log(fmt::format("TrackCurrency: <b>{}</b>, cost: {}.", aItemName, aCost));
}

void StatsWrapper::SetCustomDimension(const std::string& aValue, int aDimensionIndex) {
    if (_isReadyGameAnalytics) {
        // Indexes 1 to 3 are accepted; others are refused with a warning. The debug line at the
        // end is written in either case.
        if (aDimensionIndex >= 1 && aDimensionIndex <= 3) {
            if (Engine::ServiceHub* hub = Hub()) hub->GameStats().SetCustomDimension(aDimensionIndex, aValue);
        } else {
            Z::Warning(fmt::format("{}Dimension `{}` not available!", kTag, aDimensionIndex));
        }
    }
    Log(fmt::format("Set value `{}` to `{}` dimension.", aValue, aDimensionIndex));
}

void StatsWrapper::SetOnceUserProperty(const std::string& aKey, const std::string& aValue) {
    if (!_isReadyAmplitude) return;
    if (Engine::ServiceHub* hub = Hub()) hub->ProductStats().SetOnceUserProperty(aKey, aValue);
}

void StatsWrapper::Log(std::string_view aValue) {
    if (!_isDebug) return;
    // The buffer is overwritten before aValue is read, so aValue must not be a view of _logLine
    // itself.
    _logLine = kTag;
    _logLine += aValue;
    Z::Log(std::string_view(_logLine));
}

std::int64_t StatsWrapper::SessionID() {
    Engine::ServiceHub* hub = Hub();
    if (_isReadyAmplitude && hub) return hub->ProductStats().SessionId();
    // Not remembered: two reads before the service is ready can differ, so do not use this to link
    // events.
    return Engine::Random::Range(1000, 9999);
}

std::string StatsWrapper::DeviceID() {
    Engine::ServiceHub* hub = Hub();
    // Needs both the ready flag and a hub, since the flag can outlast the hub it was set for.
    if (_isReadyAmplitude && hub) return hub->ProductStats().DeviceId();
    return "<Undifined>";
}

} // namespace Velqor
