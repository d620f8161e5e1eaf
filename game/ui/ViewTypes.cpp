/*
 * Hands the view component types to the engine's shared registry in one pass. The function keeps
 * no state of its own and names each type only as a template argument, so a new view component
 * needs both its include and its Register line here. It has to run before a template that uses one
 * of these types is loaded.
 */
#include "game/ui/ViewTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/Debriefing/DebriefingView.h"
#include "game/ui/FlyingCoins/FlyingCoin.h"
#include "game/ui/FlyingCoins/FlyingCoinsView.h"
#include "game/ui/FlyingLabels/FlyingLabel.h"
#include "game/ui/FlyingLabels/FlyingLabelsView.h"
#include "game/ui/GameOver/GameOverView.h"
#include "game/ui/HealthBar/HealthBarItem.h"
#include "game/ui/HealthBar/HealthBarView.h"
#include "game/ui/InGame/ButtonsBar.h"
#include "game/ui/InGame/CashBar.h"
#include "game/ui/InGame/InGameView.h"
#include "game/ui/InGame/LevelProgress.h"
#include "game/ui/TouchStick/TouchStickView.h"
#include "game/ui/Tutorial/CrossChair.h"
#include "game/ui/Tutorial/TutorialDragToMove.h"
#include "game/ui/Tutorial/TutorialTapToPlay.h"

namespace Velqor {

void RegisterViewTypes() {
    Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
    components.Register<InGameView>();
    components.Register<LevelProgress>();
    components.Register<CashBar>();
    components.Register<ButtonsBar>();
    components.Register<DebriefingView>();
    components.Register<GameOverView>();
    components.Register<TouchStickView>();
    components.Register<CrossChair>();
    components.Register<TutorialDragToMove>();
    components.Register<TutorialTapToPlay>();
    // A view and its item or element are separate component types, so registering one does not
    // cover the other; the flying labels and coins below follow the same pattern.
    components.Register<HealthBarView>();
    components.Register<HealthBarItem>();
    components.Register<FlyingLabelsView>();
    components.Register<FlyingLabel>();
    components.Register<FlyingCoinsView>();
    components.Register<FlyingCoin>();
}

} // namespace Velqor
