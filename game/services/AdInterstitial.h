#pragma once
// The interstitial unit: Show in a named place with one-shot ready, opened and closed callbacks;
// the network's notifications become events, callbacks, tracked ad events and a timer of the
// ad's time on screen. Without a network a show logs its place and runs a 0.1 s routine.
// Ad-side clocks run on real time, so an ad shown while the game is slowed or stopped still ends.
#include <functional>
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "framework/core/Event.h"
#include "framework/utils/IdText.h"

namespace Velqor {

class AdWrapper;

class AdInterstitial {
public:
    using InterstitialDelegate = std::function<void()>;
    using InterstitialWatchDelegate = std::function<void(float aCurrentTime, float aTotalTime)>;
    static constexpr float kWatchSeconds = 2.5f;

    explicit AdInterstitial(AdWrapper& aWrapper);

    Zelkit::Event<> EventReady;
    Zelkit::Event<> EventOpened;
    Zelkit::Event<> EventClosed;
    Zelkit::Event<> EventDebugShow;
    Zelkit::Event<> EventDebugHide;
    Zelkit::Event<float, float> EventDebugWatching;

    // What the handlers were told when a network is connected; false otherwise.
    bool IsReady() const;
    void SetIsReady(bool aReady) { _isReady = aReady; }
    const std::string& PlaceName() const { return _placeName; }

    AdInterstitial& Request(bool aForce) { return *this; }
    template <class T>
    AdInterstitial& Show(const T& aPlace) {
        return ShowNamed(Zelkit::Utils::IdText(aPlace));
    }
    AdInterstitial& Show() { return ShowNamed("Unnamed"); }
    AdInterstitial& OnReady(InterstitialDelegate aCallback);
    AdInterstitial& OnOpened(InterstitialDelegate aCallback);
    AdInterstitial& OnClosed(InterstitialDelegate aCallback);

    // Network notifications.
    void ReadyHandler();
    void OpenedHandler();
    void ShowSucceededHandler();
    void ClosedHandler();
    void ClickedHandler();
    void PauseHandler(bool aPaused);

    // Routines run on the wrapper's object.
    Engine::Routine DebugLoadRoutine();
    Engine::Routine DebugWatchRoutine();
    Engine::Routine ReloadWaitRoutine();

private:
    AdInterstitial& ShowNamed(std::string aPlace);
    Engine::Routine ShowRoutine();

    int _retryAttempt = 0;
    Engine::ObjectRef<AdWrapper> _wrapper;
    bool _isReady = false;
    std::string _placeName;
    InterstitialDelegate _readyCallback;
    InterstitialDelegate _openedCallback;
    InterstitialDelegate _closedCallback;
};

} // namespace Velqor
