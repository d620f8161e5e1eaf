#pragma once
// Picks among an object's authored variants (its children).
namespace Engine {
class Transform;
}

// A uniformly drawn child index of aParent; -1 (and no draw) when it has no children.
int RandomChildIndex(const Engine::Transform& aParent);
// Keeps one random child of aParent active and deactivates the others; nothing without children.
void KeepOneChild(Engine::Transform& aParent);
