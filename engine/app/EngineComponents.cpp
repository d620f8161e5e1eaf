#include "engine/app/EngineComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/SmoothFollow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Camera>();
    registry.Register<SmoothFollow>();
    registry.Register<MeshRenderer>();
    registry.Register<DirectionalLight>();
    registry.Register<Environment>();
}

} // namespace Engine
