#pragma once
// The banner unit: requests, shows, hides and destroys do nothing without a network; the
// network's banner notifications set the visibility and raise two events.
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "framework/core/Event.h"

namespace Velqor {

class AdWrapper;

class AdBanner {
public:
    using BannerDelegate = std::function<void()>;

    explicit AdBanner(AdWrapper& aWrapper);

    Zelkit::Event<> EventPresented;
    Zelkit::Event<> EventDismissed;

    AdBanner& Show() { return *this; }
    AdBanner& Hide() { return *this; }
    AdBanner& Request(bool aForce) { return *this; }
    AdBanner& Destroy() { return *this; }
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool aVisible) { _isVisible = aVisible; }
    int RetryAttempt() const { return _retryAttempt; }

    // Network notifications.
    void PresentedHandler();
    void DismissedHandler();
    void ClickedHandler();
    void LeftApplicationHandler();
    // A failed load: tracked as AdBannerError with its code.
    void LoadFailedHandler(int aCode);

    // Routines run on the wrapper's object.
    Engine::Routine DebugLoadRoutine();
    // Waits 2, 4, 8, 16, 32, then 64 s of game time; a presented banner starts the count again.
    Engine::Routine ReloadWaitRoutine();

private:
    Engine::ObjectRef<AdWrapper> _wrapper;
    int _retryAttempt = 0;
    bool _isVisible = false;
};

} // namespace Velqor
