#pragma once
// The HUD of a race: the top panel holding the progress bar, the coin counter and the bar of
// buttons; it keeps the panel at the top of the screen whatever the screen's size.
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIWidget.h"
#include "framework/inject/Members.h"
#include "game/ui/InGame/ButtonsBar.h"
#include "game/ui/InGame/CashBar.h"
#include "game/ui/InGame/LevelProgress.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class InGameView : public UIElement {
public:
    Engine::ObjectRef<Engine::UIWidget> top;
    Engine::ObjectRef<Velqor::CashBar> cashBar;
    Engine::ObjectRef<Velqor::ButtonsBar> buttonsBar;
    Engine::ObjectRef<Velqor::LevelProgress> levelProgress;

    Engine::ObjectRef<Velqor::ResizeScreenHandler> ResizeScreenHandler;

    static void Fields(Engine::FieldList<InGameView>& aFields);
    static void Bind(Zelkit::Inject::Members<InGameView>& aMembers);

    InGameView& Show();
    InGameView& Hide();
    // Puts the top panel against the top edge (the arguments are not needed).
    void UpdateVisual(Engine::Vector2 aScreenSize, float aScale);

    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace Velqor
