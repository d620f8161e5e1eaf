#include "game/race/opponents/ModelRandomizer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "game/race/opponents/EnemyController.h"

void ModelRandomizer::Fields(Engine::FieldList<ModelRandomizer>& aFields) {
    aFields.Add("controller", &ModelRandomizer::controller).Add("enemyVariants", &ModelRandomizer::enemyVariants);
}

Engine::Animator* ModelRandomizer::SpawnEnemy() {
    Engine::Transform& holder = GetTransform();
    Engine::Transform* current = holder.ChildCount() > 0 ? holder.GetChild(0) : nullptr;
    if (enemyVariants.empty()) {
        _report.Warn("enemyVariants", GetGameObject().Name() + ": ModelRandomizer: enemyVariants is empty, the model stays", this);
        return nullptr;
    }
    const Engine::AssetRef<Engine::Template>& variant = enemyVariants[Engine::Random::Range(0, static_cast<int>(enemyVariants.size()))];
    if (!variant) {
        _report.Warn("variant", GetGameObject().Name() + ": ModelRandomizer: an entry of enemyVariants is not set", this);
        return nullptr;
    }
    // The old model is gone at the end of the frame; the new one is the last child until then.
    if (current) GetWorld().Destroy(&current->GetGameObject());
    Engine::GameObject* model = Engine::Instantiate(*variant.Get(), &holder);
    return model ? model->GetComponentInChildren<Engine::Animator>() : nullptr;
}
