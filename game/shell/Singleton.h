#pragma once
// A scene component found on demand: the first active T in the loaded scenes, kept until it is
// destroyed. It never creates an object and never checks for duplicates.
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"

namespace Velqor {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    // Null when no T exists in the loaded scenes.
    static T* Instance() {
        if (!instance) instance.Reset(Engine::FindObjectOfType<T>());
        return instance.Get();
    }

private:
    static inline Engine::ObjectRef<T> instance;
};

} // namespace Velqor
