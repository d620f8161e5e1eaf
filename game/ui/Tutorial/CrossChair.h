#pragma once
// A cross-hair whose parts jump outwards on a shot and spring back to rest along a curve.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class CrossChair : public UIElement {
public:
    struct Item {
        Engine::ObjectRef<Engine::Transform> transform;
        Engine::Vector3 defaultPos;
        Engine::Vector3 outPos;

        static void Fields(Engine::FieldList<Item>& aFields);
    };

    Engine::AnimationCurve animationCurve;
    float animationTime = 0.0f;
    std::vector<Item> items;

    static void Fields(Engine::FieldList<CrossChair>& aFields);

    // Every part jumps to its outer place and springs back; a second shot starts again from there.
    void ShotAnimation();
    bool IsAnimating() const { return _isAnimate; }

    void OnUpdate() override;

private:
    bool _isAnimate = false;
    double _time = 0.0;
};

} // namespace Velqor
