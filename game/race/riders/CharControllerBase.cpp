/*
 * Carries a rider through a race: SetPath puts the movement object on the start line,
 * StateChangeHandler freezes or frees it as the game state changes, and Fall turns it into a
 * ragdoll. SetRagdoll switches between the two body set-ups. On the way in it has RecordRagdoll
 * store layers and pose, and on the way back it restores them, so the next SetPath undoes a crash.
 * SetRagdoll and RecordRagdoll share the scratch list _bodies, so the recording has to finish
 * before SetRagdoll gathers its own bodies.
 */
#include "game/race/riders/CharControllerBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "game/race/RaceScreens.h"
#include "game/race/movement/MoveBase.h"

void CharControllerBase::Fields(Engine::FieldList<CharControllerBase>& aFields) {
    aFields.Add("charAnim", &CharControllerBase::charAnim)
        .Add("boardAnim", &CharControllerBase::boardAnim)
        .Add("speedEffect", &CharControllerBase::speedEffect)
        .Add("movement", &CharControllerBase::movement)
        .Add("forceAmount", &CharControllerBase::forceAmount)
        .Add("ragdollBase", &CharControllerBase::ragdollBase)
        .Add("healthBarOffset", &CharControllerBase::healthBarOffset)
        .Add("cheerTexts", &CharControllerBase::cheerTexts);
}

namespace {

// Changes the one collider that GetComponent returns for the body's own object; a body without a
// collider is left alone.
void SetTrigger(Engine::Rigidbody& aBody, bool aTrigger) {
    if (auto* collider = aBody.GetGameObject().GetComponent<Engine::Collider>()) collider->SetIsTrigger(aTrigger);
}

} // namespace

// Serves as the reset after a crash as well as the first line-up, so it must undo everything Fall
// changes: the ragdoll, the board's trigger, the speed trail and the tumbled transforms. Without a
// movement nothing is placed and no delayed call is started.
void CharControllerBase::SetPath(Engine::PathComponent* aPath) {
    MoveBase* move = movement.Get();
    if (!move) {
        _report.Warn("movement", GetGameObject().Name() + ": CharControllerBase: movement is not set", this);
        return;
    }
    Engine::Transform& moveTransform = move->GetTransform();
    Engine::Rigidbody* board = move->TargetRb();

    move->SetEnabled(true);
    if (board) {
        // Kinematic before it is moved, so the physics does not pull the board away from the place
        // written here.
        board->SetIsKinematic(true);
        board->GetTransform().SetLocalPosition({});
    }
    moveTransform.SetLocalPosition({});
    // A crash left the board tumbled: it starts the race level again.
    moveTransform.SetLocalRotation(Engine::Quaternion::Identity());

    // Even sibling indices go to positive x and odd ones to negative x, each further out than the
    // last: index 0 stands at 0, 1 at -2, 2 at 4 and 3 at -6. Riders under the same parent
    // therefore do not share a spot.
    int index = GetTransform().SiblingIndex();
    float spacing = index % 2 == 0 ? 2.0f : -2.0f;
    moveTransform.SetLocalPosition({spacing * static_cast<float>(index), 0.0f, 0.0f});

    if (Engine::PathFollower* follower = move->pathFollower.Get()) {
        follower->pathCreator.Reset(aPath);
        follower->speed = 0.0f;
        follower->SetStartPositionPercent(0.0f);
    } else {
        _report.Warn("pathFollower", GetGameObject().Name() + ": CharControllerBase: the movement has no pathFollower", this);
    }

    // Has to come before the board's trigger is cleared: it makes the bodies below the movement
    // object triggers but skips the movement object's own body. That body is still a trigger after
    // a crash, and the next line makes it solid again.
    SetRagdoll(false);
    if (board) SetTrigger(*board, false);
    move->SetEnabled(false);

    Invoke("CharAnimFixDelay", [this] { CharAnimFixDelay(); }, 0.2f);
    if (Engine::GameObject* effect = speedEffect.Get()) effect->SetActive(false);
    // Each rider draws its own delay, so the riders do not start the idle in step. The name is the
    // handle that CancelInvoke uses at Run, so the two strings must match.
    Invoke("AnimDelay", [this] { AnimDelay(); }, Engine::Random::Range(0.2f, 1.0f));

    SetRagdoll(false);
    // The last race's speed, steering and jump do not carry into this one.
    move->ResetForLineUp();
}

// SetRagdoll goes first, to record the standing pose and free the bodies; the impulse goes last,
// so it reaches a body that is already free.
void CharControllerBase::Fall() {
    SetRagdoll(true);
    MoveBase* move = movement.Get();
    if (!move) return;
    if (Engine::PathFollower* follower = move->pathFollower.Get()) follower->speed = 0.0f;
    // SetRagdoll has just freed the movement object's own body with the rest, so the board is
    // pinned and made a trigger again here, not earlier.
    if (Engine::Rigidbody* board = move->TargetRb()) {
        board->SetIsKinematic(true);
        SetTrigger(*board, true);
    }
    move->SetEnabled(false);
    // A crash in the air leaves no speed trail on the ragdoll.
    if (Engine::GameObject* effect = speedEffect.Get()) effect->SetActive(false);

    Engine::Rigidbody* root = ragdollBase.Get();
    if (!root) {
        _report.Warn("ragdollBase", GetGameObject().Name() + ": CharControllerBase: ragdollBase is not set, no crash impulse", this);
        return;
    }
    // Both parts use y, so the throw rises at 45 degrees whatever its size: the default 300 gives
    // 300 forward and 300 up, about 424 in all.
    root->AddForce(Engine::Vector3::Forward() * forceAmount.y + Engine::Vector3::Up() * forceAmount.y,
                   Engine::ForceMode::Impulse);
}

// The pose is recorded only on entering the ragdoll and restored only on leaving it, so repeating
// a call with the same value keeps the record intact. Without a movement nothing changes, not even
// the flag.
void CharControllerBase::SetRagdoll(bool aToggle) {
    MoveBase* move = movement.Get();
    if (!move) return;
    Engine::GameObject& moveObject = move->GetGameObject();
    Engine::Rigidbody* own = moveObject.GetComponent<Engine::Rigidbody>();
    if (aToggle) {
        // Must run before the loop below changes any layer. Recording again while already a
        // ragdoll would store the tumbled pose and the "Dead" layer as the standing ones.
        if (!_isRagdoll) RecordRagdoll();
        if (own) {
            own->SetIsKinematic(true);
            SetTrigger(*own, true);
        }
    } else if (_isRagdoll) {
        // Back to the standing pose before the animator takes over again: it writes only what it animates.
        _ragdollPose.Restore();
        // Entry i of both lists belongs to the same body. A reference that has become null is
        // skipped without shifting the pairs, and the velocities are cleared so that the crash's
        // motion does not linger.
        for (std::size_t i = 0; i < _ragdollBodies.size(); ++i) {
            Engine::Rigidbody* body = _ragdollBodies[i].Get();
            if (!body) continue;
            body->GetGameObject().SetLayer(_ragdollLayers[i]);
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    _isRagdoll = aToggle;

    // Animator and physics would otherwise both drive the same bones.
    if (Engine::Animator* rider = charAnim.Get()) rider->SetEnabled(!aToggle);

    // -1 means that layers are left alone. If the project lacks the layer, the bodies still fall
    // but stay on their own layers.
    int dead = aToggle ? GetWorld().Settings().NameToLayer("Dead") : -1;
    if (aToggle && dead < 0) _report.Warn("Dead", "CharControllerBase: the project has no \"Dead\" layer", this);
    moveObject.GetComponentsInChildren(_bodies);
    for (Engine::Rigidbody* body : _bodies) {
        // Skipped only when standing up, where SetPath sets the board's state itself; in a crash
        // the own body is freed too.
        if (!aToggle && body == own) continue;
        body->SetIsKinematic(!aToggle);
        SetTrigger(*body, !aToggle);
        if (aToggle && dead >= 0) body->GetGameObject().SetLayer(dead);
    }
    // Standing again (at the line-up): room for the next crash's records, so the crash, in the
    // middle of the race, allocates nothing.
    if (!aToggle) {
        _ragdollBodies.reserve(_bodies.size());
        _ragdollLayers.reserve(_bodies.size());
        _ragdollTransforms.reserve(_bodies.size());
        _ragdollPose.Reserve(_bodies.size());
    }
    _bodies.clear();
}

// Fills bodies and layers in one pass so that their indices match. It uses and empties _bodies, so
// it must not be called while that list is being walked.
void CharControllerBase::RecordRagdoll() {
    MoveBase* move = movement.Get();
    if (!move) return;
    Engine::GameObject& moveObject = move->GetGameObject();
    _ragdollBodies.clear();
    _ragdollLayers.clear();
    _ragdollTransforms.clear();
    moveObject.GetComponentsInChildren(_bodies);
    for (Engine::Rigidbody* body : _bodies) {
        _ragdollBodies.emplace_back(body);
        _ragdollLayers.push_back(body->GetGameObject().Layer());
        // The movement object stays out of the pose: SetPath places it before the pose is
        // restored, and a recorded transform would throw it back to where it crashed.
        if (&body->GetGameObject() != &moveObject) _ragdollTransforms.push_back(&body->GetTransform());
    }
    _ragdollPose.Capture(_ragdollTransforms);
    _ragdollTransforms.clear();
    _bodies.clear();
}

// Sets the same placement as AnimDelay but plays nothing, so the rider is centred and turned 45
// degrees even when Run cancels AnimDelay.
void CharControllerBase::CharAnimFixDelay() {
    Engine::Animator* rider = charAnim.Get();
    if (!rider) return;
    rider->GetTransform().SetLocalPosition({});
    rider->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
}

void CharControllerBase::AnimDelay() {
    Engine::Animator* rider = charAnim.Get();
    if (!rider) return;
    rider->GetTransform().SetLocalPosition({});
    rider->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    rider->Play("Start");
}

// Each reference is checked on its own, so a rider without a board or an animator still follows
// the rest. Run reverses what Start froze; Finish changes the animation only and leaves movement
// and board as they are.
void CharControllerBase::StateChangeHandler(StateManager::GameStates aTargetState) {
    MoveBase* move = movement.Get();
    Engine::Rigidbody* board = move ? move->TargetRb() : nullptr;
    Engine::Animator* rider = charAnim.Get();
    switch (aTargetState) {
    case StateManager::GameStates::Start:
        if (move) move->SetEnabled(false);
        if (board) board->SetIsKinematic(true);
        break;
    case StateManager::GameStates::Run:
        // The idle at the start line is due up to a second after the line-up: not in the race.
        CancelInvoke("AnimDelay");
        if (rider) rider->GetTransform().SetLocalPosition({});
        if (move) move->SetEnabled(true);
        if (board) board->SetIsKinematic(false);
        if (rider) rider->Play("HighStance");
        break;
    case StateManager::GameStates::Finish:
        if (rider) rider->Play("Finish");
        break;
    case StateManager::GameStates::GameOver:
    // Nothing to do here: a crashed rider has already been stopped by Fall.
    case StateManager::GameStates::Paused:
        break;
    }
}

// The index kept here is the only one OnDestroy releases, so ask for one bar per rider. A negative
// result counts as having no bar.
void CharControllerBase::OpenNameBar(const std::string& aName) { _healthBarIndex = RaceScreens::RequestNameBar(aName); }

// The flag keeps the handler from being added twice. The Start state set during level creation may
// come before this, but SetPath has already frozen the rider by then.
void CharControllerBase::OnStart() {
    if (_subscribed) return;
    StateManager::OnGameStateChange.Add(this, &CharControllerBase::StateChangeHandler);
    _subscribed = true;
}

void CharControllerBase::OnUpdate() {
    MoveBase* move = movement.Get();
    // The offset is added without the rider's rotation, so the bar stays overhead when the rider
    // leans or turns.
    if (_healthBarIndex >= 0 && move) RaceScreens::UpdateNameBar(_healthBarIndex, move->GetTransform().Position() + healthBarOffset);
}

// Removing the handler keeps state changes from reaching a destroyed rider. Both fields are reset,
// so a second call does nothing.
void CharControllerBase::OnDestroy() {
    if (_subscribed) StateManager::OnGameStateChange.Remove(this, &CharControllerBase::StateChangeHandler);
    _subscribed = false;
    if (_healthBarIndex >= 0) RaceScreens::ReleaseNameBar(_healthBarIndex);
    _healthBarIndex = -1;
}

// Fall is virtual, so touching an obstacle ends the level when the rider is the player. The state
// is then GameOver, and later touches stop at the first check.
void FellRider(Engine::Collider& aOther) {
    if (!RaceState::Is(StateManager::GameStates::Run)) return;
    MoveBase* move = aOther.GetGameObject().GetComponent<MoveBase>();
    CharControllerBase* rider = move ? move->_charController.Get() : nullptr;
    if (rider) rider->Fall();
}
