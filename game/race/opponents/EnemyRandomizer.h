#pragma once
// Dresses an opponent model: one random alternative of each outfit part is shown.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Engine {
template <class T>
class FieldList;
class Transform;
} // namespace Engine

class EnemyRandomizer : public Engine::Behaviour {
public:
    using Parts = std::vector<Engine::ObjectRef<Engine::Transform>>;
    Parts shoes, jackets, pants, hats, hairs, accessories;

    static void Fields(Engine::FieldList<EnemyRandomizer>& aFields);

    void Randomize();
    // Activates one random element and deactivates the others; nothing for an empty list.
    static void SetRandomElement(const Parts& aElems);

    void OnStart() override;
};
