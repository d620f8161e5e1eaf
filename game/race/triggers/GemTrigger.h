#pragma once
// A coin: the player picking it up raises a coin label; an opponent takes it away without reward.
#include "engine/core/Behaviour.h"

class GemTrigger : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& aOther) override;
};
