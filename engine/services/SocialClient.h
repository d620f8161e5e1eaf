#pragma once
// The social service's client, initialised only: initialisation completes on the next update
// (asynchronously, as the real one does), never logged in; the game shown/hidden notification
// follows the application's pause and resume. The client token is a secret and never shown.
#include <functional>
#include <string>

namespace Engine {

struct SocialSettings {
    std::string appId;        // a public identifier
    std::string clientToken;  // a secret
};

class SocialClient {
public:
    using InitCompleteDelegate = std::function<void()>;
    using GameShownDelegate = std::function<void(bool aShown)>;

    explicit SocialClient(SocialSettings aSettings) : _settings(std::move(aSettings)) {}

    // Replaces the callbacks of an earlier call; completion comes at the next Update.
    void Initialize(InitCompleteDelegate aOnComplete, GameShownDelegate aOnShown);
    void Update();
    void SetPaused(bool aPaused);

    bool IsInitialized() const { return _initialized; }
    bool IsLoggedIn() const { return false; }
    // "<None>" when no application id is configured.
    std::string AppId() const { return _settings.appId.empty() ? "<None>" : _settings.appId; }
    const SocialSettings& Settings() const { return _settings; }

private:
    SocialSettings _settings;
    InitCompleteDelegate _onComplete;
    GameShownDelegate _onShown;
    bool _pending = false;
    bool _initialized = false;
};

} // namespace Engine
