#pragma once
// Gives an opponent a body model drawn from its variants at each line-up, replacing the last one.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Template.h"
#include "game/race/ReportOnce.h"

namespace Engine {
template <class T>
class FieldList;
class Animator;
} // namespace Engine

class EnemyController;

class ModelRandomizer : public Engine::Behaviour {
public:
    Engine::ObjectRef<EnemyController> controller;
    std::vector<Engine::AssetRef<Engine::Template>> enemyVariants;  // model templates

    static void Fields(Engine::FieldList<ModelRandomizer>& aFields);

    // Destroys the current model (this object's first child), makes a random variant this object's
    // child and returns its animator. Null (the current model stays) without variants.
    Engine::Animator* SpawnEnemy();

private:
    ReportOnce _report;
};
