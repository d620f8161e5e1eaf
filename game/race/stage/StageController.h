#pragma once
// A level's set-up, run as soon as the level's objects are created: the level start goes to
// analytics, every rider lines up at the start of levelPath, the player gets the exit, and the
// game enters Start. Track objects read levelPath from here.
#include "engine/core/ObjectRef.h"
#include "game/shell/Singleton.h"

namespace Engine {
template <class T>
class FieldList;
class PathComponent;
class Transform;
} // namespace Engine

class PlayerController;

class StageController : public Velqor::Singleton<StageController> {
public:
    Engine::ObjectRef<Engine::PathComponent> levelPath;
    Engine::ObjectRef<Engine::Transform> exit;

    static void Fields(Engine::FieldList<StageController>& aFields);

    void OnCreate() override;
    void OnLoadedHandler();

private:
    Engine::ObjectRef<PlayerController> _playerController;
};
