#pragma once
// The top of a widget tree. It scales the interface to a fixed active height: the UI is
// ActiveHeight units tall whatever the screen, and its width follows the screen's aspect. Its
// children are in UI units with the origin at the screen centre; its rectangle is the whole screen,
// so it serves as an anchor target.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace Engine {

template <class T>
class FieldList;

class UIRoot : public Behaviour {
public:
    static constexpr int kDefaultActiveHeight = 1792;

    static void Fields(FieldList<UIRoot>& aFields);

    int ActiveHeight() const { return _activeHeight; }
    // At least 1.
    void SetActiveHeight(int aHeight);

    // The screen in UI units: ceil(h / hp * wp) by ceil(h / hp * hp), in single precision.
    float Width() const;
    float Height() const;
    // The whole screen in the root's space: centred on its origin.
    Rect LocalRect() const;
    // Screen pixels per UI unit.
    float PixelsPerUnit() const;
    // A point in screen pixels (origin bottom-left) in the root's space, and back.
    Vector2 ScreenToLocal(Vector2 aPixels) const;
    Vector2 LocalToScreen(Vector2 aLocal) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _activeHeight = kDefaultActiveHeight;
};

} // namespace Engine
