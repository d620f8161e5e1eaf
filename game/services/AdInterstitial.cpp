/*
 * Carries an interstitial from the request to the close. A show that passes the delay check stores
 * its place name and starts a routine, which hands the unit to the test network if there is one.
 * The network then calls the handlers, and these raise events, run the one-shot callbacks and time
 * the ad. The stored place name ties the steps together, since tracking and the timer calls read
 * it.
 */
#include "game/services/AdInterstitial.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/services/GameStatsClient.h"
#include "game/services/AdWrapper.h"

namespace Velqor {
namespace {

// Empties the slot before the call, so a callback that sets itself or another one in the same slot
// keeps that new one for the next time. An empty slot is passed over.
template <class TDelegate>
void RunOnce(TDelegate& aCallback) {
    TDelegate callback = std::move(aCallback);
    aCallback = nullptr;
    if (callback) callback();
}

} // namespace

AdInterstitial::AdInterstitial(AdWrapper& aWrapper) : _wrapper(&aWrapper) {
    aWrapper.Log("Interstitial Initialized.");
}

bool AdInterstitial::IsReady() const {
    return AdWrapper::TestNetwork() != nullptr && _isReady;
}

AdInterstitial& AdInterstitial::ShowNamed(std::string aPlace) {
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return *this;
    const float last = AdWrapper::LastInterstitialTime();
    const double now = Engine::Time::Current().RealtimeSinceStart();
    // A negative last time skips the check. With the last ad at 100 s, a delay of 30 s and now at
    // 112.5 s, 12.5 < 30 refuses the show; callbacks already set stay in their slots.
    if (AdWrapper::IsUseDelayBetweenInterstitials() && last >= 0.0f && now - last < AdWrapper::DelayBetweenInterstitials()) {
        wrapper->Log(fmt::format("Interstitial in `{}` refused: {:.1f} s since the last ad, {} s needed.", aPlace, now - last,
                                 AdWrapper::DelayBetweenInterstitials()));
        return *this;
    }
    _placeName = std::move(aPlace);
    wrapper->Log("Show interstitial in `" + _placeName + "` place.");
    wrapper->StartRoutine(ShowRoutine());
    return *this;
}

Engine::Routine AdInterstitial::ShowRoutine() {
    co_await Engine::WaitForSecondsRealtime{0.1f};
    // Looked up after the wait, not before. With no network the routine ends here and calls no
    // handler.
    if (AdTestNetwork* network = AdWrapper::TestNetwork()) co_await network->PlayInterstitial(*this);
}

AdInterstitial& AdInterstitial::OnReady(InterstitialDelegate aCallback) {
    _readyCallback = std::move(aCallback);
    return *this;
}

AdInterstitial& AdInterstitial::OnOpened(InterstitialDelegate aCallback) {
    _openedCallback = std::move(aCallback);
    return *this;
}

AdInterstitial& AdInterstitial::OnClosed(InterstitialDelegate aCallback) {
    _closedCallback = std::move(aCallback);
    return *this;
}

void AdInterstitial::ReadyHandler() {
    // Set before the callback and the event, so either of them can already see the unit as ready.
    _isReady = true;
    RunOnce(_readyCallback);
    EventReady.Invoke();
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Interstitial is Ready.");
    _retryAttempt = 0;
}

void AdInterstitial::OpenedHandler() {
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Interstitial is Opened.");
}

void AdInterstitial::ShowSucceededHandler() {
    EventOpened.Invoke();
    RunOnce(_openedCallback);
    // The loaded ad is used up by the show; IsReady stays false until the next ready notification.
    _isReady = false;
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    wrapper->Track(AdId::AdInterShow, "place", _placeName);
    wrapper->Log("Interstitial is Showed.");
    // The timer is keyed by place: the close and PauseHandler must find the same _placeName to
    // stop, pause or resume it.
    if (Engine::GameStatsClient* timers = AdWrapper::Timers()) timers->StartTimer(_placeName);
    // Once per show, however many shows came before.
    wrapper->EventPause.Remove(this, &AdInterstitial::PauseHandler);
    wrapper->EventPause.Add(this, &AdInterstitial::PauseHandler);
}

void AdInterstitial::ClosedHandler() {
    RunOnce(_closedCallback);
    EventClosed.Invoke();
    // Stamped before the wrapper check, so the delay to the next interstitial counts from this
    // close even when the wrapper is gone. Rewarded ads write the same stamp.
    AdWrapper::SetLastInterstitialTime(static_cast<float>(Engine::Time::Current().RealtimeSinceStart()));
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    wrapper->Log("Interstitial is Closed.");
    wrapper->EventPause.Remove(this, &AdInterstitial::PauseHandler);
    // StopTimer may give no value, and then no time on screen is logged.
    if (Engine::GameStatsClient* timers = AdWrapper::Timers())
        if (std::optional<std::int64_t> shown = timers->StopTimer(_placeName))
            wrapper->Log(fmt::format("Interstitial in `{}` was on screen for {} ms.", _placeName, *shown));
}

void AdInterstitial::ClickedHandler() {
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    wrapper->Track(AdId::AdInterClick, "place", _placeName);
    wrapper->Log("InterstitialAd is clicked.");
}

// Subscribed only from a successful show to its close, so pauses outside an ad leave the timers
// alone.
void AdInterstitial::PauseHandler(bool aPaused) {
    Engine::GameStatsClient* timers = AdWrapper::Timers();
    if (timers == nullptr) return;
    if (aPaused) timers->PauseTimer(_placeName);
    else timers->ResumeTimer(_placeName);
}

Engine::Routine AdInterstitial::DebugLoadRoutine() {
    co_await Engine::WaitForSecondsRealtime{2.0f};
    ReadyHandler();
}

// Plays a show through events alone, with no network and no panel, then closes through the same
// handler as a real one.
Engine::Routine AdInterstitial::DebugWatchRoutine() {
    EventDebugShow.Invoke();
    EventOpened.Invoke();
    float current = 0.0f;
    while (current < kWatchSeconds) {
        current += Engine::Time::Current().UnscaledDeltaTime();
        EventDebugWatching.Invoke(current, kWatchSeconds);
        co_await Engine::NextFrame{};
    }
    // The last step in the loop can overshoot, such as 2.45 + 0.1 = 2.55, so listeners get an
    // exact 2.5 of 2.5 at the end.
    EventDebugWatching.Invoke(kWatchSeconds, kWatchSeconds);
    EventDebugHide.Invoke();
    ClosedHandler();
}

Engine::Routine AdInterstitial::ReloadWaitRoutine() {
    ++_retryAttempt;
    // Waits 2, 4, 8 and so on up to 64 s; ReadyHandler sets the count back to zero.
    co_await Engine::WaitForSecondsRealtime{std::pow(2.0f, static_cast<float>(std::min(6, _retryAttempt)))};
}

} // namespace Velqor
