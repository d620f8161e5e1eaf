#include "game/race/opponents/EnemyRandomizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldList.h"

void EnemyRandomizer::Fields(Engine::FieldList<EnemyRandomizer>& aFields) {
    aFields.Add("shoes", &EnemyRandomizer::shoes)
        .Add("jackets", &EnemyRandomizer::jackets)
        .Add("pants", &EnemyRandomizer::pants)
        .Add("hats", &EnemyRandomizer::hats)
        .Add("hairs", &EnemyRandomizer::hairs)
        .Add("accessories", &EnemyRandomizer::accessories);
}

void EnemyRandomizer::Randomize() {
    for (const Parts* parts : {&shoes, &jackets, &pants, &hats, &hairs, &accessories}) SetRandomElement(*parts);
}

void EnemyRandomizer::SetRandomElement(const Parts& aElems) {
    if (aElems.empty()) return;
    int kept = Engine::Random::Range(0, static_cast<int>(aElems.size()));
    for (int i = 0; i < static_cast<int>(aElems.size()); ++i)
        if (Engine::Transform* element = aElems[i].Get()) element->GetGameObject().SetActive(i == kept);
}

void EnemyRandomizer::OnStart() { Randomize(); }
