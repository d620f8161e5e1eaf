#pragma once
// Roadside scenery: each holder keeps one of its alternative models at random.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Engine {
template <class T>
class FieldList;
class Transform;
} // namespace Engine

class BuildingSectionController : public Engine::Behaviour {
public:
    std::vector<Engine::ObjectRef<Engine::Transform>> modelHolders;

    static void Fields(Engine::FieldList<BuildingSectionController>& aFields);

    void OnStart() override;
};
