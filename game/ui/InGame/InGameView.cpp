/*
 * Puts the race HUD's top panel in place and keeps it there. OnCreate injects the resize notifier
 * and subscribes UpdateVisual to it, and OnDestroy takes that subscription back. Show places the
 * panel again, while Hide only deactivates the object.
 */
#include "game/ui/InGame/InGameView.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/InjectOrReport.h"
#include "game/ui/widgets/PanelPlaces.h"

namespace Velqor {

void InGameView::Fields(Engine::FieldList<InGameView>& aFields) {
    aFields.Add("top", &InGameView::top)
        .Add("cashBar", &InGameView::cashBar)
        .Add("buttonsBar", &InGameView::buttonsBar)
        .Add("levelProgress", &InGameView::levelProgress);
}

void InGameView::Bind(Zelkit::Inject::Members<InGameView>& aMembers) {
    aMembers.Field(&InGameView::ResizeScreenHandler);
}

void InGameView::OnCreate() {
    UIElement::OnCreate();
    InjectOrReport(*this, "InGameView");
    // These two parts stay dark until something shows them; the button bar keeps the state it was
    // created with.
    if (cashBar) cashBar->GetGameObject().SetActive(false);
    if (levelProgress) levelProgress->GetGameObject().SetActive(false);
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Add(this, &InGameView::UpdateVisual);
    // Places the panel once without waiting for a resize, so a view that got no handler is still
    // laid out.
    UpdateVisual({}, 0.0f);
}

void InGameView::OnDestroy() {
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Remove(this, &InGameView::UpdateVisual);
    UIElement::OnDestroy();
}

InGameView& InGameView::Show() {
    SetActive(true);
    UpdateVisual({}, 0.0f);  // the view may have been stretched since the last resize notification
    return *this;
}

InGameView& InGameView::Hide() {
    SetActive(false);
    return *this;
}

void InGameView::UpdateVisual(Engine::Vector2, float) {
    Engine::UIWidget* view = Widget();
    if (view && top) top->GetTransform().SetLocalPosition(TopPanelRest(*view, *top));
}

} // namespace Velqor
