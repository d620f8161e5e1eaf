#pragma once
// A local test ad network (the game's --test-ads): it "loads" ads after a second, plays a shown
// ad as a full-screen test panel with a countdown, and calls the units' handlers in the order a
// real network's notifications come (interstitial: opened, show succeeded, closed; rewarded:
// opened, started, ended, reward, closed), all on real time, then loads again. Once the first
// rewarded ad is available it shows one in place "TestAds", so the whole sequence runs in a game
// where no screen asks for ads. Owned by the ad wrapper; its routines run on the wrapper.
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace Velqor {

class AdInterstitial;
class AdRewarded;
class AdTestPanel;
class AdWrapper;

class AdTestNetwork {
public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kInterstitialSeconds = 5.0f;
    static constexpr float kRewardedSeconds = 15.0f;
    static constexpr const char* kDemoPlace = "TestAds";

    explicit AdTestNetwork(AdWrapper& aWrapper) : _wrapper(&aWrapper) {}

    // Starts loading both ads.
    void Connect();

    // What a shown unit plays; run by the unit's show routine.
    Engine::Routine PlayInterstitial(AdInterstitial& aAd);
    Engine::Routine PlayRewarded(AdRewarded& aAd);

private:
    Engine::Routine LoadRoutine(bool aInterstitial, bool aRewarded, bool aShowDemo);
    // Counts down on the panel, in real time.
    Engine::Routine Countdown(float aSeconds);
    void OpenPanel(const std::string& aKind, const std::string& aPlace);
    void ClosePanel();

    Engine::ObjectRef<AdWrapper> _wrapper;
    Engine::ObjectRef<AdTestPanel> _panel;
    bool _showing = false;
};

} // namespace Velqor
