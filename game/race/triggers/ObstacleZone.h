#pragma once
// A crash volume (a kill plane under the road, a pit): any rider entering it while the race runs crashes.
#include "engine/core/Behaviour.h"

class ObstacleZone : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& aOther) override;
};
