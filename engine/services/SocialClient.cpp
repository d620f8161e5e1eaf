/*
 * Holds the callbacks given to Initialize until the next Update completes the initialisation, then
 * reports pause changes through the shown callback.
 */
#include "engine/services/SocialClient.h"

namespace Engine {

void SocialClient::Initialize(InitCompleteDelegate aOnComplete, GameShownDelegate aOnShown) {
    _onComplete = std::move(aOnComplete);
    _onShown = std::move(aOnShown);
    _pending = true;
}

void SocialClient::Update() {
    if (!_pending) return;
    _pending = false;
    _initialized = true;
    // Moved out first: the callback may start another initialisation.
    InitCompleteDelegate complete = std::move(_onComplete);
    _onComplete = nullptr;
    if (complete) complete();
}

void SocialClient::SetPaused(bool aPaused) {
    // Nothing is reported before initialisation completes; pausing passes false and resuming
    // passes true.
    if (_initialized && _onShown) _onShown(!aPaused);
}

} // namespace Engine
