#pragma once
// The transition cover between levels: shown at once at start-up, faded in before a level is
// unloaded (restart, claim) and faded out once the new level is ready. It also offers the
// preloader inside the cover.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "framework/core/Event.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/ui/Transition/TransitionView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class Game;

class TransitionController : public IController, public Zelkit::Core::ISystem {
public:
    using TransitionControllerDelegate = std::function<void()>;

    static constexpr const char* kViewPath = "UI/TransitionView/TransitionView";

    Zelkit::Event<> EventShowComplete;
    Zelkit::Event<> EventHideComplete;

    static void Bind(Zelkit::Inject::Members<TransitionController>& aMembers);
    void SetGame(Velqor::Game* aGame);

    void AddedToEngine() override;
    void RemovedFromEngine() override;

    void Show() override { Show(0.0f); }
    // Fades the cover in after aDelay seconds; the stored show callback runs after EventShowComplete.
    TransitionController& Show(float aDelay);
    void Hide() override;
    TransitionController& ShowImmediately();
    TransitionController& OnShowComplete(TransitionControllerDelegate aCallback);
    TransitionController& OnHideComplete(TransitionControllerDelegate aCallback);
    TransitionController& ShowPreloader(bool aVisible);
    TransitionController& ShowPreloaderImmediately(bool aVisible);

    TransitionView* View() const { return _view.Get(); }

private:
    void ShowCompleteHandler();
    void HideCompleteHandler();
    PreloaderView* FindPreloader() const;

    Engine::ObjectRef<Velqor::Game> _game;
    Engine::ObjectRef<TransitionView> _view;
    TransitionControllerDelegate _finishShowingCallback;
    TransitionControllerDelegate _finishHidingCallback;
};

} // namespace Velqor
