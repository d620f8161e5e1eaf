#pragma once
// Popup notifications during the race ("Oops!", cheers): SetDescription(text) then Show(). The
// view hides itself when a notification has finished.
#include <string>

#include "engine/core/ObjectRef.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/ui/PopupNotify/PopupNotifyView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class Game;

class PopupNotifyController : public Zelkit::Core::ISystem, public IController {
public:
    static constexpr const char* kViewPath = "UI/PopupNotifyView/PopupNotifyView";

    static void Bind(Zelkit::Inject::Members<PopupNotifyController>& aMembers);
    void SetGame(Velqor::Game* aGame);

    void AddedToEngine() override;
    void RemovedFromEngine() override;

    PopupNotifyController& SetDescription(const std::string& aValue);
    void Show() override;
    void Hide() override {}

    PopupNotifyView* View() const { return _view.Get(); }

private:
    void CompleteHandler();

    Engine::ObjectRef<Velqor::Game> _game;
    Engine::ObjectRef<PopupNotifyView> _view;
};

} // namespace Velqor
