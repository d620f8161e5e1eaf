#pragma once
// A rider: lines up at the start of the level's path, follows the game states (frozen at the
// start line, released at Run, a finish animation at Finish), turns into a ragdoll when it crashes
// and keeps an opponent's name bar over its head.
//
// Layout: the root (tag "Character") carries this component and the PathFollower; its child
// movement object carries the MoveBase, the board's Rigidbody and its one BoxCollider; the
// ragdoll bodies live below the movement object.
#include <string>
#include <vector>

#include "engine/animation/PoseSnapshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/race/ReportOnce.h"
#include "game/states/StateManager.h"

namespace Engine {
template <class T>
class FieldList;
class Animator;
class GameObject;
class PathComponent;
class Rigidbody;
} // namespace Engine

class MoveBase;

class CharControllerBase : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::Animator> charAnim;   // the rider's body animations
    Engine::ObjectRef<Engine::Animator> boardAnim;  // the board's animations
    Engine::ObjectRef<Engine::GameObject> speedEffect;  // optional; shown while air-borne
    Engine::ObjectRef<MoveBase> movement;
    Engine::Vector2 forceAmount{600.0f, 300.0f};  // crash impulse: y scales both directions
    Engine::ObjectRef<Engine::Rigidbody> ragdollBase;
    Engine::Vector3 healthBarOffset;  // name bar position relative to the movement object
    std::vector<std::string> cheerTexts;

    static void Fields(Engine::FieldList<CharControllerBase>& aFields);

    // Line-up at the start of aPath: placed by sibling index, animated, frozen until Run.
    virtual void SetPath(Engine::PathComponent* aPath);
    // Crash: a ragdoll thrown forward and up.
    virtual void Fall();
    // On: every body at or below the movement object free and solid on the "Dead" layer, the
    // animator off. Off: the bodies below the movement object back in their recorded pose,
    // kinematic triggers on their own layers, the animator on.
    void SetRagdoll(bool aToggle);

    virtual void StateChangeHandler(StateManager::GameStates aTargetState);

    // The name bar's slot, -1 without a bar.
    int HealthBarIndex() const { return _healthBarIndex; }
    bool IsRagdoll() const { return _isRagdoll; }

    // First frame: listens to the game's state changes until destroyed.
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

protected:
    void CharAnimFixDelay();
    void AnimDelay();
    // Asks the bar view for a name bar that follows this rider.
    void OpenNameBar(const std::string& aName);
    ReportOnce _report;

private:
    // The standing pose and the layers of the bodies at or below the movement object, taken as
    // the rider turns into a ragdoll (an opponent's model changes at each line-up).
    void RecordRagdoll();

    Engine::PoseSnapshot _ragdollPose;                      // the bodies below the movement object
    std::vector<Engine::ObjectRef<Engine::Rigidbody>> _ragdollBodies;  // at or below it
    std::vector<int> _ragdollLayers;                        // per body
    // Scratch buffers kept for their storage (empty between calls): the bodies gathered, and the
    // transforms whose pose is taken.
    std::vector<Engine::Rigidbody*> _bodies;
    std::vector<Engine::Transform*> _ragdollTransforms;
    bool _isRagdoll = false;
    bool _subscribed = false;
    int _healthBarIndex = -1;
};

namespace Engine {
class Collider;
}
// While the race runs, crashes the rider whose movement object carries aOther (an obstacle or a
// crash zone was touched); nothing for any other collider.
void FellRider(Engine::Collider& aOther);
