#pragma once
// A ring of dots in which a bright dot circles (towards decreasing angles: clockwise on screen)
// and leaves a fading trail. The dots are built on the first frame and animate every frame while
// the preloader's object is active.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/screens/UIElement.h"

namespace Velqor {

class PreloaderView : public UIElement {
public:
    struct LoaderItem {
        Engine::ObjectRef<Engine::UIWidget> sprite;
        float time = 0.0f;  // current brightness value
    };

    Engine::AssetRef<Engine::Template> dotPrefab;  // its root carries the dot's sprite
    float radius = 100.0f;
    int count = 8;
    float fadeTime = 0.25f;   // brightness of a lit dot; half of it is the step interval
    float fadeSpeed = 0.25f;  // brightness lost per second

    static void Fields(Engine::FieldList<PreloaderView>& f) {
        f.Add("dotPrefab", &PreloaderView::dotPrefab)
            .Add("radius", &PreloaderView::radius)
            .Add("count", &PreloaderView::count)
            .Add("fadeTime", &PreloaderView::fadeTime)
            .Add("fadeSpeed", &PreloaderView::fadeSpeed);
    }

    PreloaderView& Show(bool aAnimate);
    PreloaderView& Hide(bool aAnimate);

    // Builds the dots, once. A count below 1, a missing dot template or a dot without a widget is
    // reported and builds no (or fewer) dots.
    void Initialize();

    void OnStart() override { Initialize(); }
    void OnUpdate() override;

    const std::vector<LoaderItem>& Items() const { return _items; }
    int NextIndex() const { return _nextIndex; }

private:
    std::vector<LoaderItem> _items;
    int _nextIndex = 0;
    float _interval = 0.0f;
    bool _isInitialized = false;
    bool _animates = false;  // a positive fadeTime and at least one dot
    Engine::TweenHandle _tweenAlpha;
};

} // namespace Velqor
