#pragma once
// A hoop to fly through: it keeps its authored place on the path, one random lane child shifts
// sideways, and the player's first pass pops it (effect, trick, cheer) and removes it 3 s later.
#include <string>
#include <vector>

#include "game/race/track/PathObjectPlacer.h"

namespace Engine {
class GameObject;
}

class HoopController : public PathObjectPlacer {
public:
    std::vector<std::string> hoopTexts;
    Engine::ObjectRef<Engine::GameObject> popEffect;  // shown on a pass
    Engine::ObjectRef<Engine::GameObject> hoop;       // the visible hoop, hidden on a pass

    static void Fields(Engine::FieldList<HoopController>& aFields);

    bool IsPassed() const { return _passed; }

    // Reads the road width only: hoops keep their authored distance along the path.
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& aOther) override;

private:
    bool _passed = false;
};
