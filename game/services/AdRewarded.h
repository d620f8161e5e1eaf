#pragma once
// The rewarded unit: Show in a named place with one-shot ready, opened, closed, success,
// failure and click callbacks. The reward is decided at the close: success when a reward
// notification came since the last Show; the close uses the reward up, so a repeated close
// cannot grant it twice. Without a network a show logs its place and runs a 0.1 s routine.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "framework/core/Event.h"
#include "framework/utils/IdText.h"

namespace Velqor {

class AdWrapper;

// What the network reports with a reward.
struct RewardData {
    std::string placementName;
    std::string rewardName;
    int amount = 0;

    std::string Text() const;
};

class AdRewarded {
public:
    using RewardedDelegate = std::function<void()>;
    using RewardedWatchDelegate = std::function<void(float aCurrentTime, float aTotalTime)>;

    explicit AdRewarded(AdWrapper& aWrapper);

    Zelkit::Event<> EventReady;
    Zelkit::Event<> EventOpened;
    Zelkit::Event<> EventClosed;
    Zelkit::Event<> EventSuccess;
    Zelkit::Event<> EventFailure;
    Zelkit::Event<> EventClick;
    Zelkit::Event<> EventDebugShow;
    Zelkit::Event<> EventDebugHide;
    Zelkit::Event<float, float> EventDebugWatching;

    bool IsReady() const { return _isReady; }
    void SetIsReady(bool aReady) { _isReady = aReady; }
    const std::string& PlaceName() const { return _placeName; }
    bool IsRewardedSuccess() const { return _isRewardedSuccess; }

    template <class T>
    AdRewarded& Show(const T& aPlace) {
        return ShowNamed(Zelkit::Utils::IdText(aPlace));
    }
    AdRewarded& Show() { return ShowNamed("Unnamed"); }
    AdRewarded& OnReady(RewardedDelegate aCallback);
    AdRewarded& OnOpened(RewardedDelegate aCallback);
    AdRewarded& OnClosed(RewardedDelegate aCallback);
    AdRewarded& OnSuccess(RewardedDelegate aCallback);
    AdRewarded& OnFailure(RewardedDelegate aCallback);
    AdRewarded& OnClick(RewardedDelegate aCallback);

    // Network notifications.
    void AvailabilityChangedHandler(bool aCanShowAd);
    void RewardReceivedHandler(RewardData aReward);
    void OpenedHandler();
    void StartedHandler();
    void EndedHandler();
    void ClosedHandler();
    void ClickedHandler(const std::string& aUnitId);
    void PauseHandler(bool aPaused);

    // Waits 20 to 30 s of real time, then reports an ad available.
    Engine::Routine AvailabilityRoutine();

private:
    AdRewarded& ShowNamed(std::string aPlace);
    Engine::Routine ShowRoutine();

    RewardedDelegate _readyCallback;
    RewardedDelegate _openedCallback;
    RewardedDelegate _closedCallback;
    RewardedDelegate _successCallback;
    RewardedDelegate _clickCallback;
    RewardedDelegate _failureCallback;
    bool _isRewardedSuccess = false;
    std::optional<RewardData> _rewardData;
    Engine::ObjectRef<AdWrapper> _wrapper;
    std::string _placeName;
    bool _isReady = false;
};

} // namespace Velqor
