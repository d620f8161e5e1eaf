#pragma once
// What a behaviour learns when its collider starts touching another solid collider.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

struct Contact {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    Vector3 point;                     // world point where the two touch (the deepest one)
    Vector3 normal;                    // unit direction from the other collider towards this one
    Vector3 impulse;                   // impulse the contact gave this side in the step

    const std::string& Tag() const { return gameObject->Tag(); }
    bool CompareTag(std::string_view aTag) const { return gameObject->CompareTag(aTag); }
};

} // namespace Engine
