#pragma once
// The reward screen after a finished race: the banner, the popup with the level and the reward
// that counts, a glow behind the coin icon the reward coins start from, and the claim button.
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/core/Event.h"
#include "game/ui/Debriefing/ResultScreenView.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class DebriefingView : public ResultScreenView {
public:
    Zelkit::Event<> EventClaim;

    Engine::ObjectRef<Engine::ParticleSystem> effGlow;
    Engine::ObjectRef<Engine::UISprite> coins;
    Engine::ObjectRef<Engine::UILabel> lblReward;
    Engine::ObjectRef<UIButtonTrigger> btnClaim;

    static void Fields(Engine::FieldList<DebriefingView>& aFields);

    // The number counts from what it shows towards the value (negative values count to 0).
    int RewardValue() const;
    void SetRewardValue(int aValue);
    float DisplayRewardValue() const { return _displayRewardValue; }

    DebriefingView& Show();
    DebriefingView& Hide();
    void HideClaimButton();
    // The coin icon in the UI root's space (scales and rotations of the chain ignored).
    Engine::Vector3 GetCoinsIconPosition() const;
    bool IsListening() const { return _isHasHandlers; }

    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ClaimClickHandler();
    void StopListening();
    void SetGlow(bool aActive);

    float _rewardValue = 0.0f;
    float _displayRewardValue = 0.0f;
    bool _isAnimate = false;
    bool _isHasHandlers = false;
};

} // namespace Velqor
