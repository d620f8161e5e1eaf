#pragma once
// A cheer 0.3 s after the player leaves the volume beside an obstacle, if the race still runs.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "game/race/ReportOnce.h"

namespace Engine {
template <class T>
class FieldList;
}
namespace Velqor {
class PlayerMovement;
}

class NearMissController : public Engine::Behaviour {
public:
    std::vector<std::string> missTexts;
    Engine::ObjectRef<Velqor::PlayerMovement> targetPlayer;

    static void Fields(Engine::FieldList<NearMissController>& aFields);

    void OnTriggerExit(Engine::Collider& aOther) override;

private:
    void Cheer();
    ReportOnce _report;
};
