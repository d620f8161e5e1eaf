#pragma once
// The player's rider: its crash ends the level (game over, "Oops!", the game-over screen 2 s later).
#include "game/race/riders/CharControllerBase.h"

namespace Engine {
class Transform;
}

class PlayerController : public CharControllerBase {
public:
    static void Fields(Engine::FieldList<PlayerController>& aFields);

    void Fall() override;
    void GameOver();
    // Hands the level's exit to the movement.
    void SetUpExit(Engine::Transform* aTargetExit);
};
