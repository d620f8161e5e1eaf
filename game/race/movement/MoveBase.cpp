#include "game/race/movement/MoveBase.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "game/race/riders/CharControllerBase.h"

void MoveBase::Fields(Engine::FieldList<MoveBase>& aFields) {
    aFields.Add("pathFollower", &MoveBase::pathFollower)
        .Add("movementPivot", &MoveBase::movementPivot)
        .Add("charController", &MoveBase::_charController)
        .Add("movementSpeed", &MoveBase::movementSpeed)
        .Add("surfSpeed", &MoveBase::surfSpeed)
        .Add("speedLimits", &MoveBase::speedLimits)
        .Add("accelerationSpeed", &MoveBase::accelerationSpeed)
        .Add("jumpForce", &MoveBase::jumpForce);
}

Engine::Rigidbody* MoveBase::TargetRb() {
    if (Engine::Rigidbody* body = _targetRb.Get()) return body;
    Engine::Transform* pivot = movementPivot.Get();
    if (pivot) _targetRb.Reset(pivot->GetGameObject().GetComponent<Engine::Rigidbody>());
    if (!_targetRb)
        _report.Warn("targetRb", GetGameObject().Name() + ": MoveBase: movementPivot carries no Rigidbody (the board's body)", this);
    return _targetRb.Get();
}

void MoveBase::SetSpeedMultiplier(float aValue) {
    // Limits authored the wrong way round still give a value between them.
    float lower = std::min(speedLimits.x, speedLimits.y);
    float upper = std::max(speedLimits.x, speedLimits.y);
    _speedMultiplier = std::clamp(aValue, lower, upper);
    CharControllerBase* owner = _charController.Get();
    Engine::Animator* rider = owner ? owner->charAnim.Get() : nullptr;
    if (!rider) return;
    rider->SetFloat("Speed", _speedMultiplier >= 1.0f ? 1.0f : _speedMultiplier > 0.6f ? 0.31f : 0.0f);
}

void MoveBase::SetAirBorne(bool aAirBorne) {
    _airBorne = aAirBorne;
    CharControllerBase* owner = _charController.Get();
    if (Engine::GameObject* effect = owner ? owner->speedEffect.Get() : nullptr) effect->SetActive(aAirBorne);
    if (Engine::Rigidbody* body = TargetRb())
        body->SetConstraints(Engine::RigidbodyConstraints::FreezePositionZ | Engine::RigidbodyConstraints::FreezeRotation);
}

void MoveBase::Ollie() {
    Engine::Rigidbody* body = TargetRb();
    if (!body) return;
    const Engine::Transform& board = body->GetTransform();
    body->AddForce((board.Up() + board.Forward()) * jumpForce, Engine::ForceMode::Impulse);
    CharControllerBase* owner = _charController.Get();
    if (!owner) return;
    if (Engine::Animator* rider = owner->charAnim.Get()) rider->SetTrigger("Jump");
    if (Engine::Animator* boardAnim = owner->boardAnim.Get()) boardAnim->SetTrigger("BoardJump");
}

void MoveBase::Trick() {
    CharControllerBase* owner = _charController.Get();
    if (Engine::Animator* rider = owner ? owner->charAnim.Get() : nullptr) rider->SetTrigger("BackFlip");
}

float MoveBase::SteppedRandom(float aA, float aB, float aStepSize) {
    float value = Engine::Random::Range(aA, aB);
    if (!(aStepSize > 0.0f)) return value;
    return std::floor(value / aStepSize) * aStepSize;
}

void MoveBase::ResetForLineUp() {
    move = {};
    SetSpeedMultiplier(std::min(speedLimits.x, speedLimits.y));
    SetAirBorne(false);
}

void MoveBase::OnCreate() { TargetRb(); }

void MoveBase::OnStart() { TargetRb(); }

void MoveBase::OnFixedUpdate() {
    SurfAlong();
    if (!_airBorne) MoveChar();
}

void MoveBase::OnContactEnter(const Engine::Contact& aContact) { LandOn(aContact); }

void MoveBase::SurfAlong() {
    if (Engine::PathFollower* follower = pathFollower.Get()) follower->speed = surfSpeed * _speedMultiplier;
    else _report.Warn("pathFollower", GetGameObject().Name() + ": MoveBase: pathFollower is not set", this);
    CharControllerBase* owner = _charController.Get();
    if (Engine::Animator* board = owner ? owner->boardAnim.Get() : nullptr)
        board->SetFloat("Turn", move.x > 0.0f ? 0.5f : move.x < 0.0f ? -0.5f : 0.0f);
}

void MoveBase::MoveChar() {
    Engine::Rigidbody* body = TargetRb();
    if (!body) return;
    float side = (body->GetTransform().Right() * move.x).x;
    Steer(side * movementSpeed, side * movementSpeed);
}

bool MoveBase::LandOn(const Engine::Contact& aContact) {
    if (!aContact.CompareTag("Ground") || !_airBorne) return false;
    SetAirBorne(false);
    CharControllerBase* owner = _charController.Get();
    if (owner) {
        if (Engine::Animator* board = owner->boardAnim.Get()) board->SetTrigger("BoardLand");
        if (Engine::Animator* rider = owner->charAnim.Get()) rider->SetTrigger("Land");
    }
    return true;
}

void MoveBase::Steer(float aSideVelocity, float aYawDegrees) {
    Engine::Rigidbody* body = TargetRb();
    if (!body) return;
    Engine::Vector3 velocity = body->Velocity();
    body->SetVelocity({aSideVelocity, velocity.y, velocity.z});
    if (Engine::Transform* pivot = movementPivot.Get()) pivot->SetLocalRotation(Engine::Quaternion::Euler(0.0f, aYawDegrees, 0.0f));
}
