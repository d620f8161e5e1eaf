#pragma once
// The layer of name tags over the 3D scene. It owns the bars; a bar's index in its list is the
// handle its owner keeps, and a bar's own active flag says whether it is in use and shown.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/ui/HealthBar/HealthBarItem.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class HealthBarView : public UIElement {
public:
    Engine::AssetRef<Engine::Template> healthBarItemPrefab;
    Engine::ObjectRef<Engine::Transform> container;

    static void Fields(Engine::FieldList<HealthBarView>& aFields);

    // The whole layer: fade in (activating it) or fade out (deactivating it at the end).
    HealthBarView& Show();
    HealthBarView& Hide();
    // One bar on or off; invalid indices do nothing.
    void Show(int aIndex);
    void Hide(int aIndex);
    bool ItemIsActive(int aIndex) const;
    bool IsValid(int aIndex) const;

    // The first bar not in use, set to the kind and name; a new bar when all are in use. -1 when
    // the template cannot make one.
    int RequestBar(HealthBarKind aKind, const std::string& aName);
    void ReleaseBar(int aIndex);
    void UpdateBar(int aIndex, float aValue, Engine::Vector3 aPosition);
    void SetPosition(int aIndex, Engine::Vector3 aPosition);
    void SetValue(int aIndex, float aValue);
    int MakeBar();

    HealthBarItem* Bar(int aIndex) const;
    int BarCount() const { return static_cast<int>(_healthBars.size()); }

private:
    std::vector<Engine::ObjectRef<HealthBarItem>> _healthBars;
    Engine::TweenHandle _tweenAlpha;
};

} // namespace Velqor
