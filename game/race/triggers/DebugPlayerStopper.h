#pragma once
// Developer tool, kept out of shipped scenes: Space pauses the player's ride and resumes it.
#include "engine/core/ObjectRef.h"
#include "game/shell/Singleton.h"

namespace Engine {
template <class T>
class FieldList;
class PathFollower;
} // namespace Engine
namespace Velqor {
class PlayerMovement;
}

class DebugPlayerStopper : public Velqor::Singleton<DebugPlayerStopper> {
public:
    Engine::ObjectRef<Engine::PathFollower> pathFollower;
    Engine::ObjectRef<Velqor::PlayerMovement> player;
    float targetSpeed = 0.0f;

    static void Fields(Engine::FieldList<DebugPlayerStopper>& aFields);

    void OnUpdate() override;
};
