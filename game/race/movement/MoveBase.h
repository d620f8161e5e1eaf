#pragma once
// A rider's board movement. Along the track the rider's path follower carries the rider's root at
// surfSpeed x SpeedMultiplier; across the track and up, the board's body (targetRb, on
// movementPivot) is pushed sideways by the steering input and thrown up by a jump, and lands on
// the first contact with something tagged "Ground". Subclasses supply the input.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/race/ReportOnce.h"

namespace Engine {
template <class T>
class FieldList;
class PathFollower;
class Rigidbody;
class Transform;
} // namespace Engine

class CharControllerBase;

class MoveBase : public Engine::Behaviour {
public:
    Engine::Vector3 move;  // steering input; only x (-1 left .. 1 right) is used
    Engine::ObjectRef<Engine::PathFollower> pathFollower;
    Engine::ObjectRef<Engine::Transform> movementPivot;  // carries the board's body; yawed by steering
    Engine::ObjectRef<CharControllerBase> _charController;
    float movementSpeed = 2.8f;              // sideways speed per unit of steering, and yaw degrees per unit
    float surfSpeed = 10.0f;                 // forward speed at multiplier 1
    Engine::Vector2 speedLimits{1.0f, 5.0f};  // lower and upper bound of the multiplier
    float accelerationSpeed = 10.0f;         // multiplier change per second
    float jumpForce = 10.0f;

    static void Fields(Engine::FieldList<MoveBase>& aFields);

    // The board's body on movementPivot, looked up when first needed (the line-up may come before
    // this component's first frame); null, reported once, when there is none.
    Engine::Rigidbody* TargetRb();

    float SpeedMultiplier() const { return _speedMultiplier; }
    // Clamped to speedLimits; the rider animator's "Speed" follows.
    void SetSpeedMultiplier(float aValue);
    bool AirBorne() const { return _airBorne; }
    // The speed effect shows exactly while air-borne.
    void SetAirBorne(bool aAirBorne);

    void Ollie();
    void Trick();
    // floor(random(a, b) / step) * step; the unquantised draw when step is not above 0.
    static float SteppedRandom(float aA, float aB, float aStepSize);

    // Forward speed back to the lower limit, no steering, not air-borne: a fresh start at the line.
    void ResetForLineUp();
    virtual void SetExit(Engine::Transform* aTarget) {}

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnContactEnter(const Engine::Contact& aContact) override;

protected:
    virtual void SurfAlong();
    virtual void MoveChar();
    // Lands when touching "Ground" while air-borne; true when it did.
    bool LandOn(const Engine::Contact& aContact);
    // Sets the board's sideways velocity from aSide and yaws the pivot by aYaw degrees.
    void Steer(float aSideVelocity, float aYawDegrees);
    ReportOnce _report;

private:
    Engine::ObjectRef<Engine::Rigidbody> _targetRb;
    bool _airBorne = false;
    float _speedMultiplier = 1.0f;
};
