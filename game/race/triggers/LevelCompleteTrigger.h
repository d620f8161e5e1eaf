#pragma once
// The finish line: the player staying in its volume while the race runs wins the level once.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

class LevelCompleteTrigger : public Engine::Behaviour {
public:
    bool gameOver = false;  // the finish has been taken

    void OnTriggerStay(Engine::Collider& aOther) override;
};
