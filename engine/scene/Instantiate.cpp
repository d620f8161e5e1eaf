/*
 * Copies an object tree in two passes inside one construction scope. The first pass creates the
 * objects and components and records original-to-copy pairs in the remap; the second copies
 * component fields through that finished map. The root's name, pose and parent are set last, and a
 * component that could not be created turns the whole copy into a null result.
 */
#include "engine/scene/Instantiate.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

namespace {
struct CloneRecord {
    const Component* source;
    Component* copy;
};
} // namespace

GameObject* Instantiate(World& aWorld, const GameObject& aOriginal, Transform* aParent, bool aWorldPositionStays) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    ReferenceRemap remap;
    std::vector<CloneRecord> records;
    GameObject* root = nullptr;
    {
        World::ConstructionScope scope(aWorld);
        bool failed = false;
        // Objects and components first, so that the field pass can remap every reference.
        auto cloneTree = [&](auto& self, const GameObject& source, Transform* parent) -> GameObject& {
            GameObject& copy = aWorld.CreateGameObject(source.Name(), parent);
            copy.SetTag(source.Tag());
            copy.SetLayer(source.Layer());
            copy.SetActive(source.ActiveSelf());
            Transform& t = copy.GetTransform();
            t.SetLocalPosition(source.GetTransform().LocalPosition());
            t.SetLocalRotation(source.GetTransform().LocalRotation());
            t.SetLocalScale(source.GetTransform().LocalScale());
            remap.Add(&source, &copy);
            remap.Add(&source.GetTransform(), &t);
            for (const auto& component : source.Components()) {
                // The new object already has its Transform, whose pose and remap entry were set
                // above.
                if (component.get() == &source.GetTransform()) continue;
                std::unique_ptr<Component> fresh = registry.CreateLike(*component);
                if (!fresh) {
                    Log::Error("Instantiate: " + component->TypeName() + " on " + source.Name() +
                                   " cannot be copied: its type is not registered",
                               &source);
                    failed = true;
                    continue;
                }
                if (auto* b = dynamic_cast<const Behaviour*>(component.get())) static_cast<Behaviour*>(fresh.get())->SetEnabled(b->Enabled());
                fresh->SetName(copy.Name());
                Component* added = copy.AddComponent(std::move(fresh));
                remap.Add(component.get(), added);
                records.push_back({component.get(), added});
            }
            for (Transform* child : source.GetTransform().Children()) self(self, child->GetGameObject(), &t);
            return copy;
        };
        // The root starts without a parent and joins aParent only after the walk, so copying a
        // tree under one of its own objects does not walk into the copy.
        root = &cloneTree(cloneTree, aOriginal, nullptr);
        // A field may refer to a component that comes later in the tree, so copying waits until
        // the map is complete. OnFieldsRead runs per component, when later records still hold
        // their initial fields.
        for (const auto& r : records) {
            registry.CopyFields(*r.source, *r.copy, remap);
            r.copy->OnFieldsRead();
        }
        root->SetName(aOriginal.Name() + "(Clone)");
        // The copy keeps the original's world pose unless it is asked to sit at the original's
        // local pose under a new parent.
        Transform& rootTransform = root->GetTransform();
        // With an original at local x 1 under an unrotated, unscaled parent at x 10, this branch
        // puts the root at world x 11; skipping it leaves the copied local x 1 to apply under
        // aParent.
        if (!aParent || aWorldPositionStays)
            rootTransform.SetPositionAndRotation(aOriginal.GetTransform().Position(), aOriginal.GetTransform().Rotation());
        if (aParent) rootTransform.SetParent(aParent, aWorldPositionStays);
        // Acting on the failure only here lets one call log each component that cannot be copied.
        if (failed) {
            scope.KeepDormant();
            aWorld.DestroyImmediate(*root);
            return nullptr;
        }
    }
    return root;
}

GameObject* Instantiate(const GameObject& aOriginal, Transform* aParent, bool aWorldPositionStays) {
    return Instantiate(World::Current(), aOriginal, aParent, aWorldPositionStays);
}

} // namespace Engine
