/*
 * Shows a value or text and animates its appearance and fade. Two flags track its use: Show sets
 * it visible and not free, while Hide frees it at once but leaves it visible until the fade ends.
 * During that fade the controller can still give it a new value, but does not hand it out as a
 * fresh label.
 */
#include "game/ui/FlyingLabels/FlyingLabel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/UILabelExtension.h"

namespace Velqor {

namespace {
// Caption returns a reference, so its fallback must outlive the call.
const std::string kNoText;
} // namespace

void FlyingLabel::Fields(Engine::FieldList<FlyingLabel>& aFields) {
    aFields.Add("kind", &FlyingLabel::kind)
        .Add("initialLifeTime", &FlyingLabel::initialLifeTime)
        .Add("flyingSpeed", &FlyingLabel::flyingSpeed)
        .Add("prefix", &FlyingLabel::prefix)
        .Add("postfix", &FlyingLabel::postfix);
}

void FlyingLabel::OnCreate() {
    UIElement::OnCreate();
    _label = GetGameObject().GetComponent<Engine::UILabel>();
    IsFree = true;
}

void FlyingLabel::SetValue(int aValue) {
    _value = aValue;
    // Prefix "+" and value 5 with an empty postfix give "+5". SetCaption alone leaves _value
    // unchanged.
    SetCaption(fmt::format("{0}{1}{2}", prefix, aValue, postfix));
}

const std::string& FlyingLabel::Caption() const { return _label ? _label->Text() : kNoText; }

void FlyingLabel::SetCaption(std::string aText) {
    if (_label) _label->SetText(std::move(aText));
}

void FlyingLabel::Show() {
    IsVisible = true;
    IsFree = false;
    LifeTime = initialLifeTime;
    if (!_label) return;
    _tweenAlpha.Kill();
    _tweenAlpha = UILabelExtension::DoAlpha(*_label, 0.0f, 1.0f, 0.5f).SetEase(Engine::Ease::OutCircular);
    _tweenScale.Kill();
    _tweenScale = UILabelExtension::DoScale(*_label, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.25f)
                      .SetEase(Engine::Ease::OutBack);
}

void FlyingLabel::Hide() {
    IsFree = true;
    _tweenAlpha.Kill();
    if (!_label) {
        IsVisible = false;
        GetGameObject().SetActive(false);
        return;
    }
    // The callback holds an ObjectRef instead of this, so a label destroyed during the fade is
    // skipped.
    Engine::ObjectRef<FlyingLabel> self(this);
    _tweenAlpha = UILabelExtension::DoAlpha(*_label, 0.0f, 1.0f).SetEase(Engine::Ease::InCubic).OnComplete([self] {
        if (FlyingLabel* label = self.Get()) {
            label->GetGameObject().SetActive(false);
            label->IsVisible = false;
        }
    });
}

} // namespace Velqor
