#pragma once
// Copies of object trees, made through the registered component types: each component is made
// again and its editor fields copied, references inside the tree pointing into the copy.
namespace Engine {

class GameObject;
class Transform;
class World;

// A deep copy of aOriginal's tree in aWorld, named "<name>(Clone)". Without a parent, or with
// aWorldPositionStays, it keeps the original's world pose; under aParent otherwise it takes the
// original's local pose there. Creation hooks of an active copy run before this returns. A
// component of an unregistered type refuses the copy: null, with nothing left behind.
GameObject* Instantiate(World& aWorld, const GameObject& aOriginal, Transform* aParent = nullptr,
                        bool aWorldPositionStays = false);
// The same on the current world.
GameObject* Instantiate(const GameObject& aOriginal, Transform* aParent = nullptr, bool aWorldPositionStays = false);

} // namespace Engine
