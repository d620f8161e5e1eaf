/*
 * Registers the label overlay's template list and container, and each entry's prefab, kind and
 * quantity, under the names a FieldList knows them by.
 */
#include "game/ui/FlyingLabels/FlyingLabelsView.h"

#include "engine/scene/FieldList.h"

namespace Velqor {

void LabelItem::Fields(Engine::FieldList<LabelItem>& aFields) {
    aFields.Add("prefab", &LabelItem::prefab).Add("kind", &LabelItem::kind).Add("quantity", &LabelItem::quantity);
}

void FlyingLabelsView::Fields(Engine::FieldList<FlyingLabelsView>& aFields) {
    aFields.Add("labels", &FlyingLabelsView::labels).Add("labelsContainerRef", &FlyingLabelsView::labelsContainerRef);
}

} // namespace Velqor
