#pragma once
// The advertising facade: holds the ad settings, makes the interstitial, rewarded and banner units
// at start, gives static access to them, passes pause and resume on to them, forwards ad events
// to the stats wrapper and picks the ad network's application key. No ad network is connected:
// the units log, run their show routines and report what their handlers are told. A run with
// test ads (and an application key) connects the local test network instead.
// The units live while the component does: its destruction clears the static access.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldList.h"
#include "framework/core/Event.h"
#include "game/services/AdBanner.h"
#include "game/services/AdInterstitial.h"
#include "game/services/AdRewarded.h"
#include "game/services/AdTestNetwork.h"
#include "game/services/StatsWrapper.h"

namespace Engine {
class GameStatsClient;
}

namespace Velqor {

class AdWrapper : public Engine::Behaviour {
public:
    using WrapperPauseDelegate = std::function<void(bool aPaused)>;

    Zelkit::Event<bool> EventPause;

    bool enableIronSource = false;
    bool debugLog = false;
    bool debugMode = false;
    bool trackStats = true;
    bool autoRequest = true;
    std::string iOsKey = "<None>";
    std::string androidKey = "<None>";
    std::string debugIosKey = "3f1c9a27";
    std::string debugAndroidKey = "7b2e06d4";
    bool isUseDelayBetweenInterstitials = false;
    float delayBetweenInterstitials = 25.0f;

    static void Fields(Engine::FieldList<AdWrapper>& f) {
        f.Add("enableIronSource", &AdWrapper::enableIronSource)
            .Add("debugLog", &AdWrapper::debugLog)
            .Add("debugMode", &AdWrapper::debugMode)
            .Add("trackStats", &AdWrapper::trackStats)
            .Add("autoRequest", &AdWrapper::autoRequest)
            .Add("iOsKey", &AdWrapper::iOsKey)
            .Add("androidKey", &AdWrapper::androidKey)
            .Add("debugIosKey", &AdWrapper::debugIosKey)
            .Add("debugAndroidKey", &AdWrapper::debugAndroidKey)
            .Add("isUseDelayBetweenInterstitials", &AdWrapper::isUseDelayBetweenInterstitials)
            .Add("delayBetweenInterstitials", &AdWrapper::delayBetweenInterstitials);
    }

    static AdWrapper* Current() { return _instance.Get(); }
    // Whether start-up has made the units; warns "[AdWrapper] Not ready yet!" when not.
    static bool IsReady();
    // The units, or null before start-up and after the wrapper is gone.
    static AdBanner* Banner() { return _banner.get(); }
    static AdRewarded* Rewarded() { return _rewarded.get(); }
    static AdInterstitial* Interstitial() { return _interstitial.get(); }
    static const std::string& Version() { return _version; }
    // The local test network when this run has one connected, else null.
    static AdTestNetwork* TestNetwork();

    // Real time since start when an interstitial or rewarded ad last closed; -1 before any.
    static float LastInterstitialTime() { return _lastInterstitialTime; }
    static void SetLastInterstitialTime(float aSeconds) { _lastInterstitialTime = aSeconds; }
    static bool IsUseDelayBetweenInterstitials() { return _isUseDelayBetweenInterstitials; }
    static void SetIsUseDelayBetweenInterstitials(bool aUse) { _isUseDelayBetweenInterstitials = aUse; }
    static float DelayBetweenInterstitials() { return _delayBetweenInterstitials; }
    static void SetDelayBetweenInterstitials(float aSeconds) { _delayBetweenInterstitials = aSeconds; }
    // Back to the state before any start-up.
    static void Reset();

    // The application key for this platform (desktop Linux counts as Android).
    std::string GetKey() const;
    void Track(AdId aId);
    void Track(AdId aId, const std::string& aKey, const std::string& aValue);
    void Track(AdId aId, int aCode, const std::string& aPlaceName);
    // "[AdWrapper] " and the text, only with debugLog.
    void Log(std::string_view aValue) const;
    // The game-analytics timers the units time their ads with, or null when the run has none.
    static Engine::GameStatsClient* Timers();

    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool aPaused) override;
    int ExecutionOrder() const override { return -1000; }

private:
    std::unique_ptr<AdTestNetwork> _testNetwork;

    static inline const std::string _version = "1.3.2 (IronSource)";
    static inline bool _isReady = false;
    static inline Engine::ObjectRef<AdWrapper> _instance;
    static inline std::unique_ptr<AdBanner> _banner;
    static inline std::unique_ptr<AdRewarded> _rewarded;
    static inline std::unique_ptr<AdInterstitial> _interstitial;
    static inline float _lastInterstitialTime = -1.0f;
    static inline bool _isUseDelayBetweenInterstitials = false;
    static inline float _delayBetweenInterstitials = 0.0f;
};

// "True" or "False", as the ad lines write a flag.
inline const char* TrueFalse(bool aValue) {
    return aValue ? "True" : "False";
}

} // namespace Velqor
