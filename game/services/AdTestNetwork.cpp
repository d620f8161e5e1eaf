/*
 * Stands in for an ad network with timed routines. A load waits, then reports the units ready; a
 * show opens a panel, counts down and calls the unit's handlers in order, then starts another load
 * if the wrapper's autoRequest is on. One flag lets a single ad play at a time, and the panel is
 * optional throughout.
 */
#include "game/services/AdTestNetwork.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "framework/logging/Z.h"
#include "game/services/AdTestPanel.h"
#include "game/services/AdWrapper.h"
#include "game/shell/ObjectFactory.h"

namespace Velqor {

void AdTestNetwork::Connect() {
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->StartRoutine(LoadRoutine(true, true, true));
}

Engine::Routine AdTestNetwork::LoadRoutine(bool aInterstitial, bool aRewarded, bool aShowDemo) {
    co_await Engine::WaitForSecondsRealtime{kLoadSeconds};
    if (aInterstitial)
        if (AdInterstitial* interstitial = AdWrapper::Interstitial()) interstitial->ReadyHandler();
    if (aRewarded)
        if (AdRewarded* rewarded = AdWrapper::Rewarded()) {
            rewarded->AvailabilityChangedHandler(true);
            // Only Connect asks for the demo. If the reloads after each ad did too, every rewarded
            // ad would start the next one without end.
            if (aShowDemo) rewarded->Show(kDemoPlace);
        }
}

Engine::Routine AdTestNetwork::Countdown(float aSeconds) {
    // The end is fixed up front, so slow frames do not add up. Started at 100 s for 5 s, it ends
    // at 105, and at 103 the panel shows 2.
    const double end = Engine::Time::Current().RealtimeSinceStart() + aSeconds;
    for (double now = Engine::Time::Current().RealtimeSinceStart(); now < end; now = Engine::Time::Current().RealtimeSinceStart()) {
        if (AdTestPanel* panel = _panel.Get()) panel->SetRemaining(static_cast<float>(end - now));
        co_await Engine::NextFrame{};
    }
    if (AdTestPanel* panel = _panel.Get()) panel->SetRemaining(0.0f);
}

Engine::Routine AdTestNetwork::PlayInterstitial(AdInterstitial& aAd) {
    // A show that arrives while another ad plays ends here, and none of its unit's handlers are
    // called.
    if (_showing) co_return;
    _showing = true;
    OpenPanel("interstitial", aAd.PlaceName());
    aAd.OpenedHandler();
    aAd.ShowSucceededHandler();
    co_await Countdown(kInterstitialSeconds);
    ClosePanel();
    // The panel is gone and the flag is down before the unit's close callbacks run.
    _showing = false;
    aAd.ClosedHandler();
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper && wrapper->autoRequest) wrapper->StartRoutine(LoadRoutine(true, false, false));
}

Engine::Routine AdTestNetwork::PlayRewarded(AdRewarded& aAd) {
    if (_showing) co_return;
    _showing = true;
    OpenPanel("rewarded", aAd.PlaceName());
    aAd.OpenedHandler();
    aAd.StartedHandler();
    co_await Countdown(kRewardedSeconds);
    aAd.EndedHandler();
    RewardData reward{aAd.PlaceName(), "coins", 1};
    if (AdTestPanel* panel = _panel.Get()) panel->SetReward("reward: " + reward.rewardName + " x " + std::to_string(reward.amount));
    // Must come before ClosedHandler, which would otherwise report a failure.
    aAd.RewardReceivedHandler(reward);
    // Leaves the reward text readable for a second, so the panel stays up about 16 s in all.
    co_await Engine::WaitForSecondsRealtime{1.0f};
    ClosePanel();
    _showing = false;
    aAd.ClosedHandler();
    // The rewarded unit does not lower its own readiness on a show, so it is done here; shows are
    // then refused until the reload reports an ad.
    aAd.AvailabilityChangedHandler(false);
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper && wrapper->autoRequest) wrapper->StartRoutine(LoadRoutine(false, true, false));
}

void AdTestNetwork::OpenPanel(const std::string& aKind, const std::string& aPlace) {
    Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>();
    // With no root _panel stays null. Its users check for that, so the countdown and the
    // notifications run just the same.
    if (root == nullptr) {
        Zelkit::Core::Z::Warning("[AdWrapper] No UI root in the scene: the test ad plays without a panel.");
        return;
    }
    _panel = ObjectFactory::Create<AdTestPanel>(AdTestPanel::kTemplate, &root->GetTransform());
    if (AdTestPanel* panel = _panel.Get()) panel->Present(aKind, aPlace);
}

void AdTestNetwork::ClosePanel() {
    if (AdTestPanel* panel = _panel.Get()) Engine::Destroy(&panel->GetGameObject());
    _panel = nullptr;
}

} // namespace Velqor
