/*
 * Runs two timed steps in turn through a task sequence: one turns the hand forward, the other
 * turns it back while the wave scales and fades. Both steps count on the same _time, which Advance
 * increases and Finish sets back to 0, so they must not run at the same time.
 */
#include "game/ui/Tutorial/TutorialTapToPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/FieldList.h"
#include "framework/tasks/ZelTaskManager.h"

namespace Velqor {

namespace {
constexpr float kRestTime = 0.5f;
} // namespace

void TutorialTapToPlay::Fields(Engine::FieldList<TutorialTapToPlay>& aFields) {
    aFields.Add("handPivot", &TutorialTapToPlay::handPivot)
        .Add("rotationDuration", &TutorialTapToPlay::rotationDuration)
        .Add("fromRotation", &TutorialTapToPlay::fromRotation)
        .Add("toRotation", &TutorialTapToPlay::toRotation)
        .Add("rotationCurve", &TutorialTapToPlay::rotationCurve)
        .Add("handWave", &TutorialTapToPlay::handWave)
        .Add("fromScale", &TutorialTapToPlay::fromScale)
        .Add("toScale", &TutorialTapToPlay::toScale);
}

void TutorialTapToPlay::OnStart() {
    _tasks = Zelkit::Tasks::ZelTaskManager::Do(true);
    _tasks->Task([this] { return DoRotateHand(); })
        .Task([this] { return DoResetRotateAndScale(); })
        .Delay(kRestTime);
}

void TutorialTapToPlay::OnDestroy() {
    // The queued steps capture this, so the sequence is killed before the component goes. The
    // pointer is still null if OnStart never ran.
    if (_tasks) _tasks->Kill();
    _tasks.reset();
    UIElement::OnDestroy();
}

float TutorialTapToPlay::Advance() {
    _time += Engine::Time::Current().DeltaTime();
    _badDuration.Check(rotationDuration <= 0.0f,
                       "TutorialTapToPlay: the rotation duration must be positive.", this);
    // The share is not clamped here: 0.3 of a 0.5 duration gives 0.6, and the last frame of a step
    // can pass 1.
    return rotationCurve.Evaluate(ElapsedShare(_time, rotationDuration));
}

bool TutorialTapToPlay::Finish() {
    if (_time < rotationDuration) return false;
    // Time beyond the duration is dropped, so the next step starts from exactly 0. A duration of 0
    // finishes on the first call.
    _time = 0.0f;
    return true;
}

bool TutorialTapToPlay::DoRotateHand() {
    const float factor = Advance();
    if (handPivot)
        handPivot->SetLocalRotation(
            Engine::Quaternion::SlerpUnclamped(Engine::Quaternion::Euler(fromRotation), Engine::Quaternion::Euler(toRotation), factor));
    return Finish();
}

bool TutorialTapToPlay::DoResetRotateAndScale() {
    const float factor = Advance();
    if (handPivot)
        handPivot->SetLocalRotation(
            Engine::Quaternion::SlerpUnclamped(Engine::Quaternion::Euler(toRotation), Engine::Quaternion::Euler(fromRotation), factor));
    if (handWave) {
        handWave->GetTransform().SetLocalScale(Engine::Vector3::LerpUnclamped(fromScale, toScale, factor));
        // Alpha runs against the scale: at a factor of 0.25 the wave is a quarter of the way to
        // toScale and 0.75 opaque.
        handWave->SetAlpha(1.0f - factor);
    }
    return Finish();
}

} // namespace Velqor
