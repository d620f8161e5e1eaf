/*
 * Places floating labels over world points and retires them. AddedToEngine fills a fixed pool per
 * kind; SpawnLabel looks first for a visible label near the point, then for an idle one, and
 * passes it to Spawn, which positions it, registers its entity and shows it. Execute then lifts
 * the registered labels, hides those whose time is up and removes their entities once the fade has
 * ended. The IsFree and IsVisible flags of the label tie these steps together.
 */
#include "game/ui/FlyingLabels/FlyingLabelsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/ZelEngine.h"
#include "framework/core/ZelEntity.h"
#include "framework/logging/Z.h"
#include "framework/utils/ZelMath.h"
#include "game/ui/widgets/UiCoordinates.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

using Zelkit::Core::Z;
using Zelkit::Core::ZelEngine;
using Zelkit::Core::ZelEntity;

void FlyingLabelsController::Bind(Zelkit::Inject::Members<FlyingLabelsController>& aMembers) {
    aMembers.Field(&FlyingLabelsController::Game);
}

void FlyingLabelsController::AddedToEngine() {
    InjectOrReport(*this, "FlyingLabelsController");
    _worldCamera = Engine::Camera::Main();
    _labelNodes = ZelEngine::GetNodes<LabelNode>();
    _view = CreateScreenView<FlyingLabelsView>(kViewPath, Game ? Game->UiRoot() : nullptr, {.stretch = true, .hide = false});
    FlyingLabelsView* view = _view.Get();
    if (!view) return;
    Engine::Transform* parent = view->labelsContainerRef ? &view->labelsContainerRef->GetTransform() : &view->GetTransform();
    for (const LabelItem& item : view->labels) {
        for (int i = 0; i < item.quantity; ++i) {
            Engine::GameObject* created = item.prefab ? Engine::Instantiate(*item.prefab, parent, false) : nullptr;
            FlyingLabel* label = created ? created->GetComponent<FlyingLabel>() : nullptr;
            if (!label || !label->Label() || !created->GetComponent<ZelEntity>()) {
                Z::Assert(true, "FlyingLabelsView: the label template `" + item.prefab.Path() +
                                    "` makes no object with a FlyingLabel, a UILabel and a ZelEntity.", "UI");
                if (created) Engine::Destroy(created);
                // Further copies of the same template would fail alike, so one report is made and
                // the next item is tried.
                break;
            }
            created->SetActive(false);
            // The view's entry decides the kind, replacing the one set in the template.
            label->kind = item.kind;
            _labelsPool.emplace_back(label);
        }
    }
}

void FlyingLabelsController::RemovedFromEngine() {
    for (const Engine::ObjectRef<FlyingLabel>& label : _labelsPool)
        if (label) Engine::Destroy(&label->GetGameObject());
    _labelsPool.clear();
    _labelNodes.reset();
    DestroyScreenView(_view);
    _worldCamera.Reset();
    Game.Reset();
}

// Returns the first match in pool order, not the closest. Fading labels count too, as they are
// still visible. An offset of (0.3, 0.4) is 0.5 away and matches kNearDistance, while (0.6, 0.8)
// is 1.0 away and does not.
FlyingLabel* FlyingLabelsController::FindNear(const std::string& aKind, float aDistance, Engine::Vector3 aPosition) const {
    for (const Engine::ObjectRef<FlyingLabel>& label : _labelsPool) {
        if (!label || !label->IsVisible || label->kind != aKind) continue;
        const Engine::Vector2 offset{label->WorldPosition.x - aPosition.x, label->WorldPosition.y - aPosition.y};
        if (Zelkit::Utils::ZelMath::Distance(offset) < aDistance) return label.Get();
    }
    return nullptr;
}

FlyingLabel* FlyingLabelsController::GetLabel(const std::string& aKind) const {
    // Both flags are needed: a fading label is already free but still on screen and in the node
    // list. When no label of the kind is idle the result is null, and the pool does not grow.
    for (const Engine::ObjectRef<FlyingLabel>& label : _labelsPool)
        if (label && label->IsFree && !label->IsVisible && label->kind == aKind) return label.Get();
    return nullptr;
}

void FlyingLabelsController::SpawnLabel(const std::string& aValue, Engine::Vector3 aWorldPosition, const std::string& aKind) {
    FlyingLabel* label = FindNear(aKind, kNearDistance, aWorldPosition);
    if (!label) label = GetLabel(aKind);
    if (!label) {
        Z::Warning("Can't spawn label `" + aKind + "`", "FlyingLabels");
        return;
    }
    label->SetCaption(aValue);
    Spawn(*label, aWorldPosition);
}

void FlyingLabelsController::SpawnLabel(int aValue, Engine::Vector3 aWorldPosition, const std::string& aKind,
                                        ValueMode aValueMode) {
    FlyingLabel* label = FindNear(aKind, kNearDistance, aWorldPosition);
    const bool near = label != nullptr;
    if (!label) label = GetLabel(aKind);
    if (!label) {
        Z::Warning("Can't spawn label `" + aKind + "`", "FlyingLabels");
        return;
    }
    // Adds only to a label found nearby: 3 spawned next to a visible 5 shows 8, or 3 with Replace.
    // A label from the idle pool still stores the number of its last use, which must not leak into
    // the new one.
    if (near && aValueMode == ValueMode::Add) aValue += label->Value();
    label->SetValue(aValue);
    Spawn(*label, aWorldPosition);
}

Engine::Camera* FlyingLabelsController::WorldCamera() {
    if (!_worldCamera) _worldCamera = Engine::Camera::Main();
    return _worldCamera.Get();
}

void FlyingLabelsController::Spawn(FlyingLabel& aLabel, Engine::Vector3 aPosition) {
    // Keeps the spawn point, which the rising in Execute does not change, so FindNear compares
    // where labels were spawned and not where they have drifted.
    aLabel.WorldPosition = aPosition;
    Engine::Camera* camera = WorldCamera();
    Engine::UIRoot* root = Game ? Game->UiRoot() : nullptr;
    // Without a camera or UI root the label is still shown, at the position it had before.
    if (camera && root)
        aLabel.GetTransform().SetLocalPosition(
            WorldToUiPosition(*camera, aPosition, root->ActiveHeight(), Engine::Input::ScreenSize()));
    // Read before Show sets the flag. A label that is still visible has its entity in the engine
    // from the earlier spawn, so it is not added again.
    const bool wasVisible = aLabel.IsVisible;
    aLabel.GetGameObject().SetActive(true);
    if (!wasVisible) ZelEngine::AddEntity(*aLabel.GetGameObject().GetComponent<ZelEntity>());
    aLabel.Show();
}

void FlyingLabelsController::Execute() {
    if (!_labelNodes) return;
    const float dt = Engine::Time::Current().DeltaTime();
    // Backwards, because RemoveEntity below can shorten the list during the walk.
    for (int i = _labelNodes->Count() - 1; i >= 0; --i) {
        if (i >= _labelNodes->Count()) continue;
        const std::shared_ptr<LabelNode> node = _labelNodes->Item(i);
        FlyingLabel* label = node->Component1();
        if (!label) continue;
        Engine::Transform& t = label->GetTransform();
        Engine::Vector3 position = t.LocalPosition();
        // Fading labels keep rising as well; at speed 10 a frame of 0.02 seconds lifts one by 0.2
        // units.
        position.y += dt * label->flyingSpeed;
        t.SetLocalPosition(position);
        label->LifeTime -= dt;
        // LifeTime keeps falling below zero during the fade, so without the IsFree test Hide would
        // restart the fade on every frame.
        if (label->LifeTime <= 0.0f && !label->IsFree) label->Hide();
        // Waits for the end of the fade, which clears IsVisible; removing the entity earlier would
        // stop the label's rise halfway.
        if (label->IsFree && !label->IsVisible)
            if (ZelEntity* entity = node->Entity()) ZelEngine::RemoveEntity(*entity);
    }
}

} // namespace Velqor
