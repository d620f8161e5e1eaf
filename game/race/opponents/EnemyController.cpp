#include "game/race/opponents/EnemyController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "game/race/RaceScreens.h"
#include "game/race/movement/MoveBase.h"
#include "game/race/opponents/EnemyMovement.h"
#include "game/race/opponents/ModelRandomizer.h"
#include "game/race/riders/RagdollBaseHelper.h"

void EnemyController::Fields(Engine::FieldList<EnemyController>& aFields) {
    aFields.Inherit<CharControllerBase>()
        .Add("nameVariants", &EnemyController::nameVariants)
        .Add("modelRandomizer", &EnemyController::modelRandomizer);
}

std::string EnemyController::PickName(int aDraw) const {
    if (nameVariants.empty()) return {};
    int count = static_cast<int>(nameVariants.size());
    int index = (aDraw + GetTransform().SiblingIndex()) % count;
    return nameVariants[static_cast<std::size_t>(index < 0 ? index + count : index)];
}

void EnemyController::OnStart() {
    if (nameVariants.empty())
        _report.Warn("nameVariants", GetGameObject().Name() + ": EnemyController: nameVariants is empty, the rider has no name", this);
    int draw = Engine::Random::Range(0, static_cast<int>(nameVariants.size()));
    OpenNameBar(PickName(draw));
    CharControllerBase::OnStart();
}

void EnemyController::SetPath(Engine::PathComponent* aPath) {
    if (ModelRandomizer* randomizer = modelRandomizer.Get()) {
        if (Engine::Animator* spawned = randomizer->SpawnEnemy()) charAnim.Reset(spawned);
    } else _report.Warn("modelRandomizer", GetGameObject().Name() + ": EnemyController: modelRandomizer is not set", this);
    CharControllerBase::SetPath(aPath);
    if (auto* move = dynamic_cast<EnemyMovement*>(movement.Get())) move->AddWaypoints();
}

void EnemyController::Fall() {
    MoveBase* move = movement.Get();
    RagdollBaseHelper* root = move ? move->GetGameObject().GetComponentInChildren<RagdollBaseHelper>() : nullptr;
    ragdollBase.Reset(root ? root->rigidbodyBase.Get() : nullptr);
    CharControllerBase::Fall();
}
