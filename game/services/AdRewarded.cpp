/*
 * Carries a rewarded ad from the request to the close and settles its outcome there. A show clears
 * the old outcome, stores the place and starts a routine that plays the ad on the test network, if
 * there is one. A reward notification only records the reward; the close handler reads that record
 * and picks success or failure. The place name is shared by the log, the tracking and the timer
 * calls.
 */
#include "game/services/AdRewarded.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/services/GameStatsClient.h"
#include "game/services/AdWrapper.h"

namespace Velqor {
namespace {

// The slot is emptied before the call, so a callback can register a new one for the next show
// without it being wiped on return.
void RunOnce(AdRewarded::RewardedDelegate& aCallback) {
    AdRewarded::RewardedDelegate callback = std::move(aCallback);
    aCallback = nullptr;
    if (callback) callback();
}

} // namespace

// A reward of 1 "coins" in place "TestAds" reads "coins x 1 (TestAds)".
std::string RewardData::Text() const {
    return fmt::format("{} x {} ({})", rewardName, amount, placementName);
}

AdRewarded::AdRewarded(AdWrapper& aWrapper) : _wrapper(&aWrapper) {
    aWrapper.Log("Rewarded Initialized.");
}

AdRewarded& AdRewarded::ShowNamed(std::string aPlace) {
    // Cleared before any early return, so a refused show cannot carry the success of an earlier
    // one.
    _isRewardedSuccess = false;
    _placeName = std::move(aPlace);
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return *this;
    // Readiness counts only with a network; without one the show goes on to its routine.
    if (AdWrapper::TestNetwork() != nullptr && !_isReady) {
        // No reward can come from an ad that is not there.
        wrapper->Log("Rewarded in `" + _placeName + "` refused: no ad is ready.");
        // Only the one-shot failure callback runs. EventFailure, EventClosed and the closed
        // callback stay silent, as no ad was opened.
        RunOnce(_failureCallback);
        return *this;
    }
    wrapper->Log("Rewarded show on `" + _placeName + "`.");
    wrapper->StartRoutine(ShowRoutine());
    return *this;
}

Engine::Routine AdRewarded::ShowRoutine() {
    co_await Engine::WaitForSecondsRealtime{0.1f};
    if (AdTestNetwork* network = AdWrapper::TestNetwork()) co_await network->PlayRewarded(*this);
}

// Each of these setters holds a single callback: a second one set before the first has run
// replaces it.
AdRewarded& AdRewarded::OnReady(RewardedDelegate aCallback) {
    _readyCallback = std::move(aCallback);
    return *this;
}
AdRewarded& AdRewarded::OnOpened(RewardedDelegate aCallback) {
    _openedCallback = std::move(aCallback);
    return *this;
}
AdRewarded& AdRewarded::OnClosed(RewardedDelegate aCallback) {
    _closedCallback = std::move(aCallback);
    return *this;
}
AdRewarded& AdRewarded::OnSuccess(RewardedDelegate aCallback) {
    _successCallback = std::move(aCallback);
    return *this;
}
AdRewarded& AdRewarded::OnFailure(RewardedDelegate aCallback) {
    _failureCallback = std::move(aCallback);
    return *this;
}
AdRewarded& AdRewarded::OnClick(RewardedDelegate aCallback) {
    _clickCallback = std::move(aCallback);
    return *this;
}

void AdRewarded::AvailabilityChangedHandler(bool aCanShowAd) {
    _isReady = aCanShowAd;
    // Losing availability only lowers the flag and logs; the ready callback stays set for the next
    // time an ad comes.
    if (aCanShowAd) {
        EventReady.Invoke();
        RunOnce(_readyCallback);
    }
    if (AdWrapper* wrapper = _wrapper.Get())
        wrapper->Log(fmt::format("Rewarded Availability is Changed, IsReady = {}", TrueFalse(aCanShowAd)));
}

// Nothing is announced yet. The reward has to arrive before the close, because ClosedHandler reads
// this flag to choose between success and failure.
void AdRewarded::RewardReceivedHandler(RewardData aReward) {
    _rewardData = std::move(aReward);
    _isRewardedSuccess = true;
}

void AdRewarded::OpenedHandler() {
    EventOpened.Invoke();
    RunOnce(_openedCallback);
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Rewarded is Opened.");
}

void AdRewarded::StartedHandler() {
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    // Timed from the start of playback, not from the opening, under the place name that the close
    // uses to stop it.
    if (Engine::GameStatsClient* timers = AdWrapper::Timers()) timers->StartTimer(_placeName);
    // Once per show, however many shows came before.
    wrapper->EventPause.Remove(this, &AdRewarded::PauseHandler);
    wrapper->EventPause.Add(this, &AdRewarded::PauseHandler);
    wrapper->Log("Rewarded is Started.");
}

void AdRewarded::EndedHandler() {
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Rewarded is Ended.");
}

void AdRewarded::ClosedHandler() {
    AdWrapper* wrapper = _wrapper.Get();
    // The outcome is announced before the close, so close listeners run when success or failure
    // has already been handled.
    if (_isRewardedSuccess) {
        EventSuccess.Invoke();
        RunOnce(_successCallback);
        // The flag and the data are set together by RewardReceivedHandler, so "null" is only a
        // fallback.
        if (wrapper) wrapper->Log(fmt::format("Rewarded is Recieved: {}.", _rewardData ? _rewardData->Text() : "null"));
    } else {
        EventFailure.Invoke();
        RunOnce(_failureCallback);
    }
    // The close has used the reward: a repeated close notification is no second success.
    _isRewardedSuccess = false;
    // Reset only after the log line above has read it.
    _rewardData.reset();
    EventClosed.Invoke();
    RunOnce(_closedCallback);
    // A rewarded ad also holds back interstitials: closed at 200 s with a 30 s delay in use, it
    // has them refused until 230 s.
    AdWrapper::SetLastInterstitialTime(static_cast<float>(Engine::Time::Current().RealtimeSinceStart()));
    if (wrapper == nullptr) return;
    wrapper->Log("Rewarded is Closed.");
    wrapper->EventPause.Remove(this, &AdRewarded::PauseHandler);
    if (Engine::GameStatsClient* timers = AdWrapper::Timers())
        if (std::optional<std::int64_t> shown = timers->StopTimer(_placeName))
            wrapper->Log(fmt::format("Rewarded in `{}` was on screen for {} ms.", _placeName, *shown));
}

void AdRewarded::ClickedHandler(const std::string& aUnitId) {
    EventClick.Invoke();
    RunOnce(_clickCallback);
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    wrapper->Track(AdId::AdRewardClick, "place", _placeName);
    wrapper->Log("Rewarded is Clicked. Place: " + _placeName + ".");
}

// Keeps time spent paused out of the logged time on screen; subscribed from the start of the ad to
// its close.
void AdRewarded::PauseHandler(bool aPaused) {
    Engine::GameStatsClient* timers = AdWrapper::Timers();
    if (timers == nullptr) return;
    if (aPaused) timers->PauseTimer(_placeName);
    else timers->ResumeTimer(_placeName);
}

Engine::Routine AdRewarded::AvailabilityRoutine() {
    co_await Engine::WaitForSecondsRealtime{Engine::Random::Range(20.0f, 30.0f)};
    AvailabilityChangedHandler(true);
}

} // namespace Velqor
