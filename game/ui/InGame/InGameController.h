#pragma once
// The HUD's one entry point: level numbers, the progress the race feeds every frame, the coin
// counter the reward coins fly into, and the restart button that reloads the level behind the
// transition cover.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/shell/Game.h"
#include "game/shell/LevelManager.h"
#include "game/ui/InGame/InGameView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class InGameController : public IController,
                         public Zelkit::Core::ISystem,
                         public std::enable_shared_from_this<InGameController> {
public:
    static constexpr const char* kViewPath = "UI/InGameView/InGameView";
    // Where on the cash bar the coins land: its icon, this far right of the bar's own position.
    static constexpr float kCashIconOffset = 30.0f;

    Engine::ObjectRef<Velqor::Game> Game;
    Engine::ObjectRef<Velqor::LevelManager> LevelManager;

    static void Bind(Zelkit::Inject::Members<InGameController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    float Cash() const;
    // Counts the coin counter to this value.
    void SetCash(float aValue);
    int CurrentLevel() const;
    void SetCurrentLevel(int aLevel);
    int NextLevel() const;
    void SetNextLevel(int aLevel);
    float LevelProgress() const;
    // Jumps the bar to this share of the track.
    void SetLevelProgress(float aValue);

    // Shows the value at once, no counting.
    InGameController& SetCashValue(int aValue);
    InGameController& ShowCashBar(bool aVisible);
    InGameController& ShowProgressBar(bool aVisible);
    // Shows the restart button and listens to it, or hides it and stops listening; showing twice
    // still listens once.
    InGameController& ShowRestartButton(bool aVisible);
    // Moves the bar smoothly towards this share of the track.
    InGameController& SetProgress(float aValue);
    // The cash bar's coin icon in the UI root's space (scales and rotations of the chain ignored).
    Engine::Vector3 GetCashBarPosition() const;

    InGameView* View() const { return _view.Get(); }
    bool IsListeningToRestart() const { return _isListeningToRestart; }

private:
    void RestartHandler();
    void CoverShownHandler();
    void LevelLoadedHandler();
    Velqor::CashBar* CashBarPart() const;
    Velqor::LevelProgress* ProgressPart() const;
    Velqor::ButtonsBar* ButtonsPart() const;

    Engine::ObjectRef<InGameView> _view;
    bool _isListeningToRestart = false;
};

} // namespace Velqor
