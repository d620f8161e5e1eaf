#pragma once
// A hand that glides from waypoint to waypoint, in order and round again, with a simple steering
// model (seek the target at a fixed speed, steering and speed clamped per component from above).
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class TutorialDragToMove : public UIElement {
public:
    Engine::ObjectRef<Engine::Transform> handPivot;
    float maxVelocity = 12.0f;
    float maxForce = 12.0f;
    float maxSpeed = 12.0f;
    float arriveDistance = 50.0f;
    float mass = 2.0f;
    std::vector<Engine::ObjectRef<Engine::Transform>> wayPoints;

    static void Fields(Engine::FieldList<TutorialDragToMove>& aFields);

    // aVector with each component above aMaxValue replaced by it (an upper clamp, not a length limit).
    static Engine::Vector3 Truncate(Engine::Vector3 aVector, float aMaxValue);

    int Index() const { return _index; }
    Engine::Vector3 Velocity() const { return _velocity; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    bool CanMove();

    int _index = 0;
    Engine::Vector3 _currentPoint;
    Engine::Vector3 _desiredVelocity;
    Engine::Vector3 _steering;
    Engine::Vector3 _velocity;
    TemplateFault _noWayPoints;
    TemplateFault _badMass;
};

} // namespace Velqor
