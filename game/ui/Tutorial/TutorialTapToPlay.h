#pragma once
// A hand that taps (turns forward and back) while a ring grows and fades at its fingertip, then
// rests, over and over: a cycled task sequence started on the first frame and stopped when the
// component is destroyed.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UISprite.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Zelkit::Tasks {
class ZelTaskManager;
}

namespace Velqor {

class TutorialTapToPlay : public UIElement {
public:
    Engine::ObjectRef<Engine::Transform> handPivot;
    float rotationDuration = 0.0f;
    Engine::Vector3 fromRotation;
    Engine::Vector3 toRotation;
    Engine::AnimationCurve rotationCurve;
    Engine::ObjectRef<Engine::UISprite> handWave;
    Engine::Vector3 fromScale;
    Engine::Vector3 toScale;

    static void Fields(Engine::FieldList<TutorialTapToPlay>& aFields);

    // Task steps: true once the step has run its duration.
    bool DoRotateHand();
    bool DoResetRotateAndScale();

    void OnStart() override;
    void OnDestroy() override;

private:
    // The curve's factor after adding this frame's time.
    float Advance();
    bool Finish();

    float _time = 0.0f;
    std::shared_ptr<Zelkit::Tasks::ZelTaskManager> _tasks;
    TemplateFault _badDuration;
};

} // namespace Velqor
