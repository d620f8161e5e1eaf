#pragma once
// The common set-up of a screen controller's view: created from its template under the UI root,
// optionally stretched over the root 10 units past every edge and hidden; and its destruction when
// the controller leaves the engine.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "framework/logging/Z.h"
#include "game/shell/ObjectFactory.h"
#include "game/ui/screens/UIElement.h"

namespace Velqor {

struct ScreenViewLayout {
    bool stretch = true;  // over the whole UI root, 10 units larger on every side
    bool hide = true;     // Active = false once created
};

// The view, or null (reported by the factory) when the template is missing or lacks a TView. With
// no UI root the view is still made, parentless, after a report.
template <class TView>
TView* CreateScreenView(const std::string& aPath, Engine::UIRoot* aUiRoot, ScreenViewLayout aLayout = {}) {
    if (!aUiRoot) Zelkit::Core::Z::Assert(true, "No UI root to put `" + aPath + "` under.", "Menu");
    TView* view = ObjectFactory::Create<TView>(aPath, aUiRoot ? &aUiRoot->GetTransform() : nullptr);
    if (!view) return nullptr;
    if (aLayout.stretch && aUiRoot) view->SetAnchor(&aUiRoot->GetGameObject(), -10.0f, 10.0f, 10.0f, -10.0f);
    if (aLayout.hide) view->SetActive(false);
    return view;
}

// Destroys the view's scene object (views sit on their template's root) and clears the handle.
template <class TView>
void DestroyScreenView(Engine::ObjectRef<TView>& aView) {
    if (TView* view = aView.Get()) Engine::Destroy(&view->GetGameObject());
    aView.Reset();
}

} // namespace Velqor
