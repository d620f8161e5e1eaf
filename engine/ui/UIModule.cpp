/*
 * Keeps lists of the registered roots, cameras and widgets and drives two frame steps: input goes
 * to the first camera, and layout goes to every widget. The lists hold plain pointers and own
 * nothing, so an object must be removed before it dies.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& aList, T& aItem) {
    // Adding an item twice leaves it at its first place, which matters because list order decides
    // the drawing order of roots and which camera gets the input.
    if (std::find(aList.begin(), aList.end(), &aItem) == aList.end()) aList.push_back(&aItem);
}

template <class T>
void RemoveItem(std::vector<T*>& aList, T& aItem) {
    std::erase(aList, &aItem);
}

} // namespace

void UIModule::AddRoot(UIRoot& aRoot) { AddOnce(_roots, aRoot); }
void UIModule::RemoveRoot(UIRoot& aRoot) { RemoveItem(_roots, aRoot); }
void UIModule::AddCamera(UICamera& aCamera) { AddOnce(_cameras, aCamera); }
void UIModule::RemoveCamera(UICamera& aCamera) { RemoveItem(_cameras, aCamera); }
void UIModule::AddWidget(UIWidget& aWidget) { AddOnce(_widgets, aWidget); }
void UIModule::RemoveWidget(UIWidget& aWidget) { RemoveItem(_widgets, aWidget); }

void UIModule::OnUiEvents() {
    UICamera* camera = EventCamera();
    if (!camera) return;
    if (const auto* input = camera->GetWorld().GetModule<InputModule>()) camera->ProcessInput(input->State());
}

void UIModule::OnLayout() {
    // All widgets in one pass receive the same number, and it differs from the previous pass's.
    ++_layoutPass;
    // Resolving never creates or destroys widgets, so the list holds still.
    for (UIWidget* widget : _widgets) widget->ResolveLayout(_layoutPass);
}

} // namespace Engine
