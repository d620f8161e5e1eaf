#pragma once
// The preview scene's guide: with the real start-up flow and controllers running, it stands in for
// the race and walks through every screen on a timer: cover, lobby, the race HUD with the stick,
// name tags, a popup and a coin label, the debriefing and its claim with the coin flight, the
// lobby again, a crash, the game over and its restart. Taps go through the real input path: a headless run without devices
// gets them from the tour's own input timeline; with a script or a person at the controls the
// tour waits for their taps. Each screen change is logged with its frame number.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldList.h"

namespace Engine {
class ScriptedInputSource;
class UIWidget;
} // namespace Engine

namespace Velqor {

class UIButtonTrigger;

class ScreensTour : public Engine::Behaviour {
public:
    float settleTime = 1.0f;   // seconds a screen rests before the tour taps it
    float raceTime = 2.5f;     // seconds of the stand-in race before the finish
    float crashTime = 1.2f;    // seconds of the second race before the crash

    static void Fields(Engine::FieldList<ScreensTour>& f) {
        f.Add("settleTime", &ScreensTour::settleTime).Add("raceTime", &ScreensTour::raceTime).Add("crashTime", &ScreensTour::crashTime);
    }

    // The screens reached so far, in order ("lobby", "race", "debriefing", ...).
    const std::vector<std::string>& Reached() const { return _reached; }
    bool IsFinished() const { return _finished; }

    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Routine Tour();
    void Reach(const std::string& aScreen);
    // A tap through the input timeline when the tour owns it; otherwise nothing (someone else taps).
    void Tap(Engine::Vector2 aPixels);
    void TapWidget(Engine::UIWidget* aWidget);
    void TapLobby();
    void TapButton(UIButtonTrigger* aButton);
    void StartRace();
    void EndRace();
    // World points ahead of the main camera where the stand-in riders' name tags float.
    Engine::Vector3 RiderPoint(float aSide, float aAhead) const;

    Engine::ScriptedInputSource* _script = nullptr;
    std::vector<std::string> _reached;
    std::vector<int> _bars;
    float _raceElapsed = 0.0f;
    bool _racing = false;
    bool _finished = false;
};

} // namespace Velqor
