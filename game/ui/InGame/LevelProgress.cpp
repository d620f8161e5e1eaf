/*
 * Draws the progress bar from two numbers: _progress, the target, and _displayProgress, the value
 * on screen. SetProgress only moves the target and raises _isAnimate, and OnUpdate then closes the
 * gap frame by frame. SetProgressImmediate sets both numbers and redraws at once.
 */
#include "game/ui/InGame/LevelProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelMath.h"

namespace Velqor {

namespace {
constexpr float kSmoothing = 4.0f;
constexpr float kSnapTolerance = 0.01f;
} // namespace

void LevelProgress::Fields(Engine::FieldList<LevelProgress>& aFields) {
    aFields.Inherit<HudPart>()
        .Add("currentLevel", &LevelProgress::currentLevel)
        .Add("nextLevel", &LevelProgress::nextLevel)
        .Add("fill", &LevelProgress::fill)
        .Add("roller", &LevelProgress::roller)
        .Add("fillOffset", &LevelProgress::fillOffset)
        .Add("rollerStartPosition", &LevelProgress::rollerStartPosition)
        .Add("rollerEndPosition", &LevelProgress::rollerEndPosition);
}

void LevelProgress::SetCurrentLevel(int aLevel) {
    _currentLevel = aLevel;
    if (currentLevel) currentLevel->SetText(std::to_string(aLevel));
}

void LevelProgress::SetNextLevel(int aLevel) {
    _nextLevel = aLevel;
    if (nextLevel) nextLevel->SetText(std::to_string(aLevel));
}

void LevelProgress::SetProgressImmediate(float aValue) {
    // A running animation needs no separate stop: the next OnUpdate finds the two values equal and
    // clears _isAnimate.
    _progress = _displayProgress = aValue;
    UpdateVisual();
}

void LevelProgress::Show(bool aVisible) {
    if (!aVisible) {
        SlideOut();
        return;
    }
    if (container) container->SetAlpha(0.0f);
    SlideIn();
}

void LevelProgress::SetProgress(float aValue) {
    _isAnimate = true;
    _progress = aValue;
}

void LevelProgress::UpdateVisual() {
    const float p = _displayProgress;
    // Keeps fillOffset free at both ends: with 0.125, progress 0 fills 0.125, 0.5 fills 0.5 and 1
    // fills 0.875.
    if (fill) fill->SetFillAmount(fillOffset + p * (1.0f - 2.0f * fillOffset));
    // The two absolute values add up to the travel only while the start is at or below zero and
    // the end at or above it: -198 and 198 give 396, so progress 0.25 puts the roller at -99.
    if (roller)
        roller->GetTransform().SetLocalPosition(
            {rollerStartPosition + (std::abs(rollerStartPosition) + std::abs(rollerEndPosition)) * p, 0.0f, 0.0f});
}

void LevelProgress::OnUpdate() {
    if (!_isAnimate) return;
    // Above a factor of 1 the blend would overshoot the target (a long frame after a hitch).
    const float k = std::min(kSmoothing * Engine::Time::Current().DeltaTime(), 1.0f);
    _displayProgress = Zelkit::Utils::ZelMath::Lerp(_displayProgress, _progress, k);
    // The blend covers only part of the gap each frame, so this snap is what ends the animation.
    if (Zelkit::Utils::ZelMath::Equal(_displayProgress, _progress, kSnapTolerance)) {
        _isAnimate = false;
        _displayProgress = _progress;
    }
    UpdateVisual();
}

} // namespace Velqor
