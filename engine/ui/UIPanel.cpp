/*
 * Binds the names "alpha" and "depth" to the panel's two settings.
 */
#include "engine/ui/UIPanel.h"

#include "engine/scene/FieldList.h"

namespace Engine {

void UIPanel::Fields(FieldList<UIPanel>& aFields) {
    aFields.Add("alpha", &UIPanel::_alpha).Add("depth", &UIPanel::_depth);
}

} // namespace Engine
