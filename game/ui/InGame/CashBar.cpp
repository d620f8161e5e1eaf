#include "game/ui/InGame/CashBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelMath.h"

namespace Velqor {

namespace {
constexpr float kSnapTolerance = 0.5f;
} // namespace

void CashBar::Fields(Engine::FieldList<CashBar>& aFields) {
    aFields.Inherit<HudPart>().Add("label", &CashBar::label).Add("animateSpeed", &CashBar::animateSpeed);
}

void CashBar::SetValue(float aValue) {
    if (Zelkit::Utils::ZelMath::Equal(aValue, _currentValue)) return;
    _currentValue = aValue;
    _isAnimate = true;
}

void CashBar::SetValueImmediate(int aValue) {
    _currentValue = _displayValue = static_cast<float>(aValue);
    WriteLabel();
}

void CashBar::Show(bool aVisible) {
    if (aVisible) SlideIn();
    else SlideOut();
}

void CashBar::WriteLabel() {
    if (label) label->SetText(fmt::format("{:.0f}", _displayValue));
}

void CashBar::OnUpdate() {
    if (!_isAnimate) return;
    // A factor above 1 would overshoot, and above 2 the count would swing ever wider (a long frame
    // after a hitch with a fast count): one frame never goes past the target.
    const float k = std::min(animateSpeed * Engine::Time::Current().DeltaTime(), 1.0f);
    _displayValue = Zelkit::Utils::ZelMath::Lerp(_displayValue, _currentValue, k);
    if (Zelkit::Utils::ZelMath::Equal(_displayValue, _currentValue, kSnapTolerance)) {
        _isAnimate = false;
        _displayValue = _currentValue;
    }
    WriteLabel();
}

} // namespace Velqor
