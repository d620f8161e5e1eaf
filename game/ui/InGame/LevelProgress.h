#pragma once
// The HUD's progress bar: the current and next level numbers, a fill and a roller that follow the
// player's share of the track with a smoothing.
#include "engine/core/ObjectRef.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ui/InGame/HudPart.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class LevelProgress : public HudPart {
public:
    Engine::ObjectRef<Engine::UILabel> currentLevel;
    Engine::ObjectRef<Engine::UILabel> nextLevel;
    Engine::ObjectRef<Engine::UISprite> fill;
    Engine::ObjectRef<Engine::UISprite> roller;
    float fillOffset = 0.125f;
    float rollerStartPosition = -198.0f;
    float rollerEndPosition = 198.0f;

    static void Fields(Engine::FieldList<LevelProgress>& aFields);

    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int aLevel);
    int NextLevel() const { return _nextLevel; }
    void SetNextLevel(int aLevel);
    float Progress() const { return _progress; }
    // Jumps to the value: no animation.
    void SetProgressImmediate(float aValue);
    float DisplayProgress() const { return _displayProgress; }
    bool IsAnimating() const { return _isAnimate; }

    void Show(bool aVisible);
    // Moves the drawn bar towards aValue over the next frames.
    void SetProgress(float aValue);
    void UpdateVisual();

    void OnUpdate() override;

private:
    float _progress = 0.0f;
    float _displayProgress = 0.0f;
    bool _isAnimate = false;
    int _currentLevel = 0;
    int _nextLevel = 0;
};

} // namespace Velqor
