#pragma once
// The player's board: holding the screen accelerates, the touch stick steers while held, lifting
// the finger jumps, and every frame the distance travelled goes to the HUD's progress bar.
#include <string>

#include "game/race/movement/MoveBase.h"

namespace Velqor {

class PlayerMovement : public MoveBase {
public:
    Engine::ObjectRef<Engine::Transform> finish;  // the stage's exit, given by SetExit

    static void Fields(Engine::FieldList<PlayerMovement>& aFields);

    void SetExit(Engine::Transform* aTarget) override { finish.Reset(aTarget); }
    // A cheer in the popup.
    void ReactText(const std::string& aText);

    // The fraction of the path travelled, 0..1 (0 without a path or on a path of no length).
    float Progress() const;

    void OnUpdate() override;
    void OnContactEnter(const Engine::Contact& aContact) override;

protected:
    void MoveChar() override;

private:
    bool _pressInRace = false;  // the finger now down went down while the race ran
};

} // namespace Velqor
