/*
 * Moves handPivot by integrating a velocity on each frame: the pull towards the current waypoint
 * alters _velocity, and that alters the position. OnCreate picks the first target, and OnUpdate
 * picks the next once the hand is within arriveDistance. CanMove gates every update, because the
 * step divides by mass and by the number of waypoints.
 */
#include "game/ui/Tutorial/TutorialDragToMove.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void TutorialDragToMove::Fields(Engine::FieldList<TutorialDragToMove>& aFields) {
    aFields.Add("handPivot", &TutorialDragToMove::handPivot)
        .Add("maxVelocity", &TutorialDragToMove::maxVelocity)
        .Add("maxForce", &TutorialDragToMove::maxForce)
        .Add("maxSpeed", &TutorialDragToMove::maxSpeed)
        .Add("arriveDistance", &TutorialDragToMove::arriveDistance)
        .Add("mass", &TutorialDragToMove::mass)
        .Add("wayPoints", &TutorialDragToMove::wayPoints);
}

Engine::Vector3 TutorialDragToMove::Truncate(Engine::Vector3 aVector, float aMaxValue) {
    return {std::min(aVector.x, aMaxValue), std::min(aVector.y, aMaxValue), std::min(aVector.z, aMaxValue)};
}

bool TutorialDragToMove::CanMove() {
    // A single missing waypoint holds the hand still, so OnUpdate can dereference whichever entry
    // comes next without a test.
    bool noPoints = wayPoints.empty() || std::any_of(wayPoints.begin(), wayPoints.end(), [](const auto& aPoint) { return !aPoint; });
    if (_noWayPoints.Check(noPoints || !handPivot,
                           "TutorialDragToMove needs a hand and at least one waypoint, none missing.", this))
        return false;
    return !_badMass.Check(mass <= 0.0f, "TutorialDragToMove: the mass must be positive.", this);
}

void TutorialDragToMove::OnCreate() {
    UIElement::OnCreate();
    _index = 0;
    // The position is copied, so a waypoint that moves while the hand heads for it is not followed
    // until it is chosen again.
    if (!wayPoints.empty() && wayPoints[0]) _currentPoint = wayPoints[0]->LocalPosition();
}

void TutorialDragToMove::OnUpdate() {
    if (!CanMove()) return;
    const float dt = Engine::Time::Current().DeltaTime();
    Engine::Vector3 position = handPivot->LocalPosition();
    _desiredVelocity = (_currentPoint - position).Normalized() * maxVelocity;
    // From rest with the defaults and a target straight to the right, the desired velocity is 12,
    // the steering 12 / 2 = 6, and a dt of 0.1 gives a velocity of 0.6.
    _steering = Truncate(_desiredVelocity - _velocity, maxForce) * (1.0f / mass);
    _velocity = Truncate(_velocity + _steering * dt, maxSpeed);
    position = position + _velocity * dt;
    handPivot->SetLocalPosition(position);
    if (Engine::Vector3::Distance(position, _currentPoint) <= arriveDistance) {
        // Wraps to the start: with three waypoints, 2 is followed by 0.
        _index = (_index + 1) % static_cast<int>(wayPoints.size());
        _currentPoint = wayPoints[static_cast<std::size_t>(_index)]->LocalPosition();
    }
}

} // namespace Velqor
