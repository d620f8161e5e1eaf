/*
 * Keeps one set of ad units in static storage and reaches them through the wrapper that started
 * last. Start-up publishes the instance, builds the units, marks them ready and then, if the run
 * asks for test ads and a key is set, connects the local test network. Tracking and logging pass
 * through the wrapper's own switches.
 */
#include "game/services/AdWrapper.h"

#include <fmt/format.h>

#include "engine/services/ServiceHub.h"
#include "framework/logging/Z.h"

namespace Velqor {

using Zelkit::Core::Z;

bool AdWrapper::IsReady() {
    if (!_isReady) Z::Warning("[AdWrapper] Not ready yet!");
    return _isReady;
}

// Goes further than OnDestroy, which leaves the last-closed time and the delay settings standing.
// The test network belongs to the component, so it is not touched here.
void AdWrapper::Reset() {
    _instance = nullptr;
    _isReady = false;
    _banner.reset();
    _rewarded.reset();
    _interstitial.reset();
    _lastInterstitialTime = -1.0f;
    _isUseDelayBetweenInterstitials = false;
    _delayBetweenInterstitials = 0.0f;
}

Engine::GameStatsClient* AdWrapper::Timers() {
    Engine::ServiceHub* hub = Engine::Services::Current();
    return hub && hub->GameStats().IsInitialized() ? &hub->GameStats() : nullptr;
}

AdTestNetwork* AdWrapper::TestNetwork() {
    AdWrapper* current = _instance.Get();
    return current ? current->_testNetwork.get() : nullptr;
}

std::string AdWrapper::GetKey() const {
    return debugMode ? debugAndroidKey : androidKey;
}

void AdWrapper::Track(AdId aId) {
    if (trackStats) StatsWrapper::Track(aId);
}

void AdWrapper::Track(AdId aId, const std::string& aKey, const std::string& aValue) {
    if (trackStats) StatsWrapper::Track(aId, aKey, aValue);
}

void AdWrapper::Track(AdId aId, int aCode, const std::string& aPlaceName) {
    // The code's text is a temporary that lives until the call ends, long enough for properties
    // that are only viewed.
    if (trackStats) StatsWrapper::Track(aId, {{"code", std::to_string(aCode)}, {"place", aPlaceName}});
}

void AdWrapper::Log(std::string_view aValue) const {
    if (debugLog) Z::Log("[AdWrapper] " + std::string(aValue));
}

void AdWrapper::OnCreate() {
    _instance = this;
    // Static copies, so later changes through the setters leave the authored fields as they were.
    _isUseDelayBetweenInterstitials = isUseDelayBetweenInterstitials;
    _delayBetweenInterstitials = delayBetweenInterstitials;
    Log("Version " + _version);
    _interstitial = std::make_unique<AdInterstitial>(*this);
    _rewarded = std::make_unique<AdRewarded>(*this);
    _banner = std::make_unique<AdBanner>(*this);
    _isReady = true;

    Engine::ServiceHub* hub = Engine::Services::Current();
    if (hub == nullptr || !hub->Options().testAds) return;
    if (GetKey() == "<None>") {
        Z::Warning("[AdWrapper] Test ads asked for, but no application key is set (debugMode off, androidKey <None>): "
                   "no network connected.");
        return;
    }
    _testNetwork = std::make_unique<AdTestNetwork>(*this);
    Log("Test ad network connected.");
    _testNetwork->Connect();
}

void AdWrapper::OnDestroy() {
    // A replaced wrapper must not tear down the units that its successor now owns.
    if (_instance.Get() != this) return;
    // The units point at this wrapper; a later wrapper makes new ones.
    _instance = nullptr;
    _isReady = false;
    _testNetwork.reset();
    _banner.reset();
    _rewarded.reset();
    _interstitial.reset();
}

void AdWrapper::OnApplicationPause(bool aPaused) {
    EventPause.Invoke(aPaused);
    Log(fmt::format("Application Pause: {}", TrueFalse(aPaused)));
}

} // namespace Velqor
