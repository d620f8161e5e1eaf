#pragma once
// An opponent rider: a random model and name at its first frame and line-ups, a name bar over its
// head, and a crash whose impulse goes to the spawned model's ragdoll root.
#include <string>
#include <vector>

#include "game/race/riders/CharControllerBase.h"

class ModelRandomizer;

class EnemyController : public CharControllerBase {
public:
    std::vector<std::string> nameVariants;
    Engine::ObjectRef<ModelRandomizer> modelRandomizer;

    static void Fields(Engine::FieldList<EnemyController>& aFields);

    // The name this rider carries: entry (aDraw + sibling index) mod count; empty without names.
    std::string PickName(int aDraw) const;

    void SetPath(Engine::PathComponent* aPath) override;
    void Fall() override;
    void OnStart() override;
};
