#pragma once
// A touch area: makes its object a target for the event camera. The box follows the widget on the
// same object, or is authored (centre and size in the object's own space) when there is none or
// when fitWidget is off.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace Engine {

template <class T>
class FieldList;

class UICollider : public Behaviour {
public:
    static void Fields(FieldList<UICollider>& aFields);

    bool FitWidget() const { return _fitWidget; }
    void SetFitWidget(bool aFit) { _fitWidget = aFit; }
    Vector2 Center() const { return _center; }
    void SetCenter(Vector2 aCenter) { _center = aCenter; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 aSize) { _size = aSize; }

    // The box in the object's own space.
    Rect LocalBox() const;

    // The object hidden or destroyed: touches pressed on it end there, without a click.
    void OnDisable() override;

private:
    bool _fitWidget = true;
    Vector2 _center;
    Vector2 _size;
};

} // namespace Engine
