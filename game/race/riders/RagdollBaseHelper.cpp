/*
 * Looks up the Rigidbody on its own object once, at creation.
 */
#include "game/race/riders/RagdollBaseHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void RagdollBaseHelper::OnCreate() { rigidbodyBase.Reset(GetGameObject().GetComponent<Engine::Rigidbody>()); }
