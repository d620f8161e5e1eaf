#pragma once
// Where a screen's top panel stands inside its view (the view's root widget, centred on the UI
// root): at rest its upper edge is 10 units above the view's, and hidden it sits just above the view.
#include "engine/math/Vector3.h"
#include "engine/ui/UIWidget.h"

namespace Velqor {

inline Engine::Vector3 TopPanelRest(const Engine::UIWidget& aView, const Engine::UIWidget& aPanel) {
    return {0.0f, aView.Height() / 2.0f - aPanel.Height() / 2.0f + 10.0f, 0.0f};
}

inline Engine::Vector3 TopPanelAbove(const Engine::UIWidget& aView, const Engine::UIWidget& aPanel) {
    return {0.0f, aView.Height() / 2.0f + aPanel.Height() / 2.0f, 0.0f};
}

} // namespace Velqor
