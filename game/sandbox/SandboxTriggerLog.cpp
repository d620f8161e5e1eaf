#include "game/sandbox/SandboxTriggerLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Velqor {

// Room for the usual line from the start, so the first long name in play does not grow it.
void SandboxTriggerLog::OnCreate() { _line.reserve(128); }

void SandboxTriggerLog::OnTriggerEnter(Engine::Collider& aOther) { Report(aOther, " entered"); }

void SandboxTriggerLog::OnTriggerExit(Engine::Collider& aOther) { Report(aOther, " left"); }

void SandboxTriggerLog::Report(const Engine::Collider& aOther, std::string_view aWhat) {
    _line.clear();
    _line += GetGameObject().Name();
    _line += ": ";
    _line += aOther.GetGameObject().Name();
    _line += aWhat;
    Engine::Log::Info(_line, this);
}

} // namespace Velqor
