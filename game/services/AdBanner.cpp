/*
 * Turns banner notifications into a visibility flag, two events, log lines and a tracked load
 * error, and supplies a reload wait that doubles with each attempt.
 */
#include "game/services/AdBanner.h"

#include <algorithm>
#include <cmath>

#include "game/services/AdWrapper.h"

namespace Velqor {

AdBanner::AdBanner(AdWrapper& aWrapper) : _wrapper(&aWrapper) {
    aWrapper.Log("AdBanner Init");
}

void AdBanner::PresentedHandler() {
    _isVisible = true;
    // The next reload wait starts from 2 s again.
    _retryAttempt = 0;
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Banner Presented.");
    EventPresented.Invoke();
}

void AdBanner::DismissedHandler() {
    _isVisible = false;
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Banner Dismissed.");
    EventDismissed.Invoke();
}

void AdBanner::ClickedHandler() {
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Banner is clicked.");
}

void AdBanner::LeftApplicationHandler() {
    if (AdWrapper* wrapper = _wrapper.Get()) wrapper->Log("Banner is Application Left.");
}

void AdBanner::LoadFailedHandler(int aCode) {
    AdWrapper* wrapper = _wrapper.Get();
    if (wrapper == nullptr) return;
    wrapper->Log("Banner load failed: " + std::to_string(aCode) + ".");
    wrapper->Track(AdId::AdBannerError, aCode, "Banner");
}

Engine::Routine AdBanner::DebugLoadRoutine() {
    co_await Engine::WaitForSeconds{5.0f};
}

Engine::Routine AdBanner::ReloadWaitRoutine() {
    ++_retryAttempt;
    // The count was raised just before, so the first wait is 2^1 = 2 s. The exponent stops at 6: a
    // seventh attempt still waits 64 s, though the count itself goes on rising.
    co_await Engine::WaitForSeconds{std::pow(2.0f, static_cast<float>(std::min(6, _retryAttempt)))};
}

} // namespace Velqor
