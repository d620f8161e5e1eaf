#pragma once
// The overlay that holds the flying labels: which label templates the pool is made of, of which
// kind, how many, and the panel the labels float in (at the UI root's origin, unscaled).
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIPanel.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

struct LabelItem {
    Engine::AssetRef<Engine::Template> prefab;
    std::string kind;
    int quantity = 0;

    static void Fields(Engine::FieldList<LabelItem>& aFields);
};

class FlyingLabelsView : public UIElement {
public:
    std::vector<LabelItem> labels;
    Engine::ObjectRef<Engine::UIPanel> labelsContainerRef;

    static void Fields(Engine::FieldList<FlyingLabelsView>& aFields);
};

} // namespace Velqor
