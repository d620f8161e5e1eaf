#pragma once
// Bobbing and swaying of a coin: two cosine motions from a random phase.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Engine {
template <class T>
class FieldList;
class Transform;
} // namespace Engine

class GemRotator : public Engine::Behaviour {
public:
    struct AnimItem {
        float speed = 0.0f;
        float amplitude = 0.0f;
        float offset = 1.0f;
        static void Fields(Engine::FieldList<AnimItem>& aFields);
        float At(float aTime) const;
    };

    AnimItem levitation;  // local y
    AnimItem rotation;    // yaw in degrees

    static void Fields(Engine::FieldList<GemRotator>& aFields);

    void OnCreate() override;
    void OnUpdate() override;

private:
    Engine::ObjectRef<Engine::Transform> _t;
    float _time = 0.0f;
};
