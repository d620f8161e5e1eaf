/*
 * Passes each collider that enters straight to FellRider, without filtering here.
 */
#include "game/race/triggers/ObstacleZone.h"

#include "game/race/riders/CharControllerBase.h"

void ObstacleZone::OnTriggerEnter(Engine::Collider& aOther) { FellRider(aOther); }
