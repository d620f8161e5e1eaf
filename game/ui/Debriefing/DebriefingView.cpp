/*
 * Shows the reward with a number that counts to its target, and passes claim clicks on as
 * EventClaim. SetRewardValue only sets the target and wakes OnUpdate, which moves the displayed
 * number and goes idle once it arrives. Show subscribes to the button and Hide unsubscribes, with
 * OnDestroy covering a view destroyed while still open.
 */
#include "game/ui/Debriefing/DebriefingView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelMath.h"

namespace Velqor {

namespace {
constexpr float kCountSpeed = 4.0f;
constexpr float kSnapTolerance = 0.1f;
} // namespace

void DebriefingView::Fields(Engine::FieldList<DebriefingView>& aFields) {
    aFields.Inherit<ResultScreenView>()
        .Add("effGlow", &DebriefingView::effGlow)
        .Add("coins", &DebriefingView::coins)
        .Add("lblReward", &DebriefingView::lblReward)
        .Add("btnClaim", &DebriefingView::btnClaim);
}

int DebriefingView::RewardValue() const { return static_cast<int>(std::lround(_rewardValue)); }

void DebriefingView::SetRewardValue(int aValue) {
    _isAnimate = true;
    _rewardValue = static_cast<float>(std::max(aValue, 0));
}

void DebriefingView::SetGlow(bool aActive) {
    if (effGlow) effGlow->GetGameObject().SetActive(aActive);
}

DebriefingView& DebriefingView::Show() {
    if (!_isHasHandlers && btnClaim) {
        btnClaim->EventClick.Add(this, &DebriefingView::ClaimClickHandler);
        _isHasHandlers = true;
    }
    SetActive(true);
    if (btnClaim) {
        // An earlier claim may have left the button faded out and inactive; both are undone here.
        btnClaim->SetAlpha(1.0f);
        btnClaim->GetGameObject().SetActive(true);
    }
    // The glow waits for the banner, and the view may be destroyed by then, so the callback holds
    // a reference it can test.
    Engine::ObjectRef<DebriefingView> self(this);
    PlayShow([self] {
        if (DebriefingView* view = self.Get()) view->SetGlow(true);
    });
    return *this;
}

DebriefingView& DebriefingView::Hide() {
    StopListening();
    SetGlow(false);
    PlayHide();
    return *this;
}

void DebriefingView::StopListening() {
    if (_isHasHandlers && btnClaim) btnClaim->EventClick.Remove(this, &DebriefingView::ClaimClickHandler);
    _isHasHandlers = false;
}

void DebriefingView::OnDestroy() {
    StopListening();
    ResultScreenView::OnDestroy();
}

void DebriefingView::HideClaimButton() {
    if (btnClaim) FadeOutButton(*btnClaim);
}

Engine::Vector3 DebriefingView::GetCoinsIconPosition() const {
    if (!coins) return {};
    // Adds local positions up to and including this view's own. An icon at x 10 in a panel at x 30
    // under a view at x 0 gives 40.
    Engine::Vector3 position = coins->GetTransform().LocalPosition();
    for (Engine::Transform* t = coins->GetTransform().Parent(); t; t = t->Parent()) {
        position = position + t->LocalPosition();
        if (t == &GetTransform()) break;
    }
    return position;
}

void DebriefingView::ClaimClickHandler() { EventClaim.Invoke(); }

void DebriefingView::OnUpdate() {
    if (!_isAnimate) return;
    // The count steps by the fixed physics step, as the reward counter always has.
    const float k = std::min(kCountSpeed * Engine::Time::Current().FixedDeltaTime(), 1.0f);
    // At a fixed step of 0.02 s, k is 0.08: a count from 0 to 250 shows 20, then 38 (38.4
    // rounded).
    _displayRewardValue = Zelkit::Utils::ZelMath::Lerp(_displayRewardValue, _rewardValue, k);
    // Each step closes only a share of the gap, so the count would creep towards the target; the
    // last 0.1 is jumped.
    if (Zelkit::Utils::ZelMath::Equal(_displayRewardValue, _rewardValue, kSnapTolerance)) {
        _isAnimate = false;
        _displayRewardValue = _rewardValue;
    }
    if (lblReward) lblReward->SetText(fmt::format("{:.0f}", _displayRewardValue));
}

} // namespace Velqor
