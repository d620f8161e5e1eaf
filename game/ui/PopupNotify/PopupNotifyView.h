#pragma once
// A short exclamation that rises into view, rests and floats away (1.75 s in all). One plays at a
// time: a request while one plays only changes its text.
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "framework/core/Event.h"
#include "game/ui/screens/UIElement.h"

namespace Velqor {

class PopupNotifyView : public UIElement {
public:
    Zelkit::Event<> EventComplete;

    Engine::ObjectRef<Engine::UILabel> description;
    Engine::ObjectRef<Engine::UIWidget> container;  // moves and fades

    static void Fields(Engine::FieldList<PopupNotifyView>& f) {
        f.Add("description", &PopupNotifyView::description).Add("container", &PopupNotifyView::container);
    }

    PopupNotifyView& Show();
    PopupNotifyView& Hide() { return *this; }
    PopupNotifyView& SetDescription(const std::string& aValue);

    bool IsAnimate() const { return _isAnimate; }

private:
    void Rested();

    bool _isAnimate = false;
    bool _toldIncomplete = false;
    Engine::TweenHandle _tweenAlpha;
    Engine::TweenHandle _tweenPosition;
};

} // namespace Velqor
