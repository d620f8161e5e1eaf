/*
 * Leaves one random child active in each holder; the holders draw independently, and unset entries
 * or holders without children are passed over.
 */
#include "game/race/track/BuildingSectionController.h"

#include "engine/core/Transform.h"
#include "engine/scene/FieldList.h"
#include "game/race/track/RandomChild.h"

void BuildingSectionController::Fields(Engine::FieldList<BuildingSectionController>& aFields) {
    aFields.Add("modelHolders", &BuildingSectionController::modelHolders);
}

void BuildingSectionController::OnStart() {
    for (const Engine::ObjectRef<Engine::Transform>& holder : modelHolders)
        if (Engine::Transform* found = holder.Get()) KeepOneChild(*found);
}
