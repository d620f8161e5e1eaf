/*
 * Draws a child index and, in KeepOneChild, sets the children's active states to match. The upper
 * bound is exclusive, so three children give 0, 1 or 2.
 */
#include "game/race/track/RandomChild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

int RandomChildIndex(const Engine::Transform& aParent) {
    if (aParent.ChildCount() == 0) return -1;
    return Engine::Random::Range(0, aParent.ChildCount());
}

void KeepOneChild(Engine::Transform& aParent) {
    int kept = RandomChildIndex(aParent);
    if (kept < 0) return;
    // Also switches the kept child on, in case it was authored inactive.
    for (int i = 0; i < aParent.ChildCount(); ++i) aParent.GetChild(i)->GetGameObject().SetActive(i == kept);
}
