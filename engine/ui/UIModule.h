#pragma once
// The world's widget toolkit service: knows the enabled UI roots and event cameras and every
// created widget, dispatches pointer notifications in the frame's UI-event step and resolves
// anchors and content sizes in its layout step.
#include <vector>

#include "engine/core/WorldModule.h"

namespace Engine {

class UICamera;
class UIRoot;
class UIWidget;

class UIModule final : public WorldModule {
public:
    // What the current touch identifier reads outside a notification.
    static constexpr int kNoTouch = -1;

    void AddRoot(UIRoot& aRoot);
    void RemoveRoot(UIRoot& aRoot);
    // In the order they were enabled; the widget layer draws them in this order.
    const std::vector<UIRoot*>& Roots() const { return _roots; }

    void AddCamera(UICamera& aCamera);
    void RemoveCamera(UICamera& aCamera);
    // The first enabled event camera handles the input; null when there is none.
    UICamera* EventCamera() const { return _cameras.empty() ? nullptr : _cameras.front(); }

    // From its creation to its destruction, shown or hidden.
    void AddWidget(UIWidget& aWidget);
    void RemoveWidget(UIWidget& aWidget);

    // The touch whose notification is being delivered, kNoTouch outside one.
    int CurrentTouchId() const { return _currentTouchId; }
    void SetCurrentTouchId(int aTouchId) { _currentTouchId = aTouchId; }

    void OnUiEvents() override;
    // Resolves every widget, hidden ones too (a hidden view lays itself out from its size when
    // the screen changes): anchors, then content size, targets before the widgets anchored to them.
    void OnLayout() override;

private:
    std::vector<UIRoot*> _roots;
    std::vector<UICamera*> _cameras;
    std::vector<UIWidget*> _widgets;
    unsigned _layoutPass = 0;
    int _currentTouchId = kNoTouch;
};

} // namespace Engine
