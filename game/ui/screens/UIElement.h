#pragma once
// The base of every view: a script on a scene object that also carries the view's root widget. It
// caches that widget and the transform on creation (or on first use, whichever comes first), tracks
// the active flag written through Active, and anchors the root widget against another object.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIWidget.h"

namespace Velqor {

class UIElement : public Engine::Behaviour {
public:
    // The root widget; null (reported once) when the view's object has none.
    Engine::UIWidget* Widget();
    // The root widget's alpha (0 when there is no widget; writing then does nothing).
    float Alpha();
    void SetAlpha(float aAlpha);

    // The last value written here (true on construction); writing also sets the object's active flag.
    virtual bool Active() const { return _active; }
    virtual void SetActive(bool aActive);

    void OnCreate() override;
    void Initialize();

    // Stretches the root widget over aObject: its sides at aObject's edges moved by these offsets
    // (rounded to whole units; positive moves a side right or up).
    void SetAnchor(Engine::GameObject* aObject, float aLeft, float aTop, float aRight, float aBottom);
    // Anchors the root widget at relative positions of aObject (0 its left/bottom edge, 1 its
    // right/top edge), keeping its size, centred on aPosition.
    void SetAnchor(Engine::GameObject* aObject, Engine::Vector2 aPosition, float aLeft, float aTop, float aRight,
                   float aBottom);

protected:
    Engine::ObjectRef<Engine::UIWidget> _widget;
    Engine::Transform* _t = nullptr;
    bool _active = true;

private:
    bool _isInitialized = false;
};

} // namespace Velqor
