#pragma once
// The game's one doorway to its analytics services: Track an event id (TrackId for the game's
// flow, AdId for ads) with optional key/value properties and it goes to every service that is
// ready, the product-analytics one as a property map, the game-analytics one as a design event
// whose id carries the properties ("LevelStart:level5"). Static calls, safe at any time: before
// the component starts, or after it is gone, nothing that is not ready is sent. Once warm, a
// tracked event allocates nothing, its debug line included.
// The service clients are the application's (Engine::Services); tests set a hub of their own.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldList.h"
#include "engine/services/ProductStatsClient.h"
#include "framework/utils/IdText.h"

namespace Velqor {

enum class TrackId : std::int32_t { GameStarted = 0, LevelStart = 1, LevelCompleted = 2, LevelFailed = 3 };

enum class AdId : std::int32_t {
    AdBannerClick = 0,
    AdBannerError = 1,
    AdRewardShow = 2,
    AdRewardClick = 3,
    AdRewardError = 4,
    AdInterError = 5,
    AdInterShow = 6,
    AdInterClick = 7,
};

} // namespace Velqor

namespace Engine {
template <>
struct EnumNames<Velqor::TrackId> {
    static constexpr std::array<std::pair<Velqor::TrackId, std::string_view>, 4> entries{
        {{Velqor::TrackId::GameStarted, "GameStarted"},
         {Velqor::TrackId::LevelStart, "LevelStart"},
         {Velqor::TrackId::LevelCompleted, "LevelCompleted"},
         {Velqor::TrackId::LevelFailed, "LevelFailed"}}};
};
template <>
struct EnumNames<Velqor::AdId> {
    static constexpr std::array<std::pair<Velqor::AdId, std::string_view>, 8> entries{
        {{Velqor::AdId::AdBannerClick, "AdBannerClick"},
         {Velqor::AdId::AdBannerError, "AdBannerError"},
         {Velqor::AdId::AdRewardShow, "AdRewardShow"},
         {Velqor::AdId::AdRewardClick, "AdRewardClick"},
         {Velqor::AdId::AdRewardError, "AdRewardError"},
         {Velqor::AdId::AdInterError, "AdInterError"},
         {Velqor::AdId::AdInterShow, "AdInterShow"},
         {Velqor::AdId::AdInterClick, "AdInterClick"}}};
};
} // namespace Engine

namespace Velqor {

class StatsWrapper : public Engine::Behaviour {
public:
    // A property: key and value, both text, viewed for the call. Keys within one event should be distinct.
    using Property = Engine::ProductStatsClient::Property;

    bool debugLog = false;
    bool enableFacebook = false;
    bool enableAmplitude = false;
    std::string projectId;
    std::string apiKey;  // the product-analytics key; wins over the settings file; never logged
    std::string secretKey;
    bool enableFirebase = false;
    bool enableGameAnalytics = false;

    static void Fields(Engine::FieldList<StatsWrapper>& f) {
        f.Add("debugLog", &StatsWrapper::debugLog)
            .Add("enableFacebook", &StatsWrapper::enableFacebook)
            .Add("enableAmplitude", &StatsWrapper::enableAmplitude)
            .Add("projectId", &StatsWrapper::projectId)
            .Add("apiKey", &StatsWrapper::apiKey)
            .Add("secretKey", &StatsWrapper::secretKey)
            .Add("enableFirebase", &StatsWrapper::enableFirebase)
            .Add("enableGameAnalytics", &StatsWrapper::enableGameAnalytics);
    }

    // An event without properties.
    template <class T>
    static void Track(T aEnumID) {
        TrackEvent(Zelkit::Utils::IdTextView(aEnumID).View());
    }
    // An event with one property; the value in its text form (an integer as its digits).
    template <class T, class TValue>
    static void Track(T aEnumID, std::string_view aKey, const TValue& aValue) {
        const Zelkit::Utils::IdTextView value(aValue);
        const Property property{aKey, value.View()};
        TrackEvent(Zelkit::Utils::IdTextView(aEnumID).View(), std::span<const Property>(&property, 1));
    }
    template <class T>
    static void Track(T aEnumID, std::initializer_list<Property> aProperties) {
        TrackEvent(Zelkit::Utils::IdTextView(aEnumID).View(), std::span<const Property>(aProperties.begin(), aProperties.size()));
    }
    template <class T>
    static void Track(T aEnumID, std::span<const Property> aProperties) {
        TrackEvent(Zelkit::Utils::IdTextView(aEnumID).View(), aProperties);
    }

    static void TrackEvent(std::string_view aName);
    static void TrackEvent(std::string_view aName, std::span<const Property> aProperties);
    static void TrackVirtualCurrency(const std::string& aItemName, int aCost, const std::string& aCurrency);
    static void SetCustomDimension(const std::string& aValue, int aDimensionIndex);
    static void SetOnceUserProperty(const std::string& aKey, const std::string& aValue);
    // "[StatsWrapper] " and the text, only with debugLog.
    static void Log(std::string_view aValue);

    static bool IsReadyAmplitude() { return _isReadyAmplitude; }
    static bool IsReadyGameAnalytics() { return _isReadyGameAnalytics; }
    static bool IsReadyFirebase() { return _isReadyFirebase; }
    // The product-analytics session id once ready; before, a fresh draw in [1000, 9999) per read.
    static std::int64_t SessionID();
    // The product-analytics device id once ready; before, "<Undifined>".
    static std::string DeviceID();
    // The live component, or null.
    static StatsWrapper* Current() { return _instance.Get(); }
    // Back to the state before any start-up (for a new world and for tests).
    static void Reset();

    void OnCreate() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -1000; }

private:
    static inline Engine::ObjectRef<StatsWrapper> _instance;
    static inline bool _isReadyAmplitude = false;
    static inline bool _isReadyFirebase = false;
    static inline bool _isReadyGameAnalytics = false;
    static inline bool _isDebug = false;
    // The game service's id for the event being tracked and the debug line, kept for their memory.
    static inline std::string _designId;
    static inline std::string _logLine;
};

} // namespace Velqor
