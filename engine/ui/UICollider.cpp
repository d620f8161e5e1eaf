/*
 * Supplies the box that hit tests check, and has the event camera end the touches held on an
 * object that is going away.
 */
#include "engine/ui/UICollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

void UICollider::Fields(FieldList<UICollider>& aFields) {
    aFields.Add("fitWidget", &UICollider::_fitWidget).Add("center", &UICollider::_center).Add("size", &UICollider::_size);
}

Rect UICollider::LocalBox() const {
    // The widget is looked up on each call, so the box follows its current size. Otherwise the
    // authored centre becomes a corner: centre (10, 0) with size (40, 20) gives x from -10 to 30
    // and y from -10 to 10.
    if (_fitWidget)
        if (const auto* widget = GetGameObject().GetComponent<UIWidget>()) return widget->LocalRect();
    return {_center.x - _size.x * 0.5f, _center.y - _size.y * 0.5f, _size.x, _size.y};
}

void UICollider::OnDisable() {
    // Only the touch area switched off: a touch that holds the object keeps it until its release.
    GameObject& object = GetGameObject();
    if (object.ActiveInHierarchy() && !object.IsDestroyRequested()) return;
    if (auto* module = GetWorld().GetModule<UIModule>())
        if (UICamera* camera = module->EventCamera()) camera->TargetLost(object);
}

} // namespace Engine
