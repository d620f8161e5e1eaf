#pragma once
// Tells the views how large the screen is in UI units and notifies them when that changes (the
// first frame, a rotation, a window resize). The UI root scales the interface to a fixed active
// height, so the UI width follows the screen's aspect. The check runs after every other per-frame
// update of the frame, including the camera brain's.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UIRoot.h"
#include "framework/core/Event.h"

namespace Velqor {

class ResizeScreenHandler : public Engine::Behaviour {
public:
    // The screen size in UI units and the width's ratio to the design width.
    Zelkit::Event<Engine::Vector2, float> EventResized;

    static constexpr int kExecutionOrder = 20000;

    int defaultScreenWidth = 828;
    int defaultScreenHeight = 1792;

    static void Fields(Engine::FieldList<ResizeScreenHandler>& f) {
        f.Add("defaultScreenWidth", &ResizeScreenHandler::defaultScreenWidth)
            .Add("defaultScreenHeight", &ResizeScreenHandler::defaultScreenHeight);
    }

    float Width() const { return _width; }
    float Height() const { return _height; }
    float Scale() const { return _scale; }

    // Same as EventResized.Add.
    template <class TCallback>
    auto OnResizeEvent(TCallback&& aCallback) {
        return EventResized.Add(std::forward<TCallback>(aCallback));
    }

    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnCreate() override;
    void OnLateUpdate() override;

    // Recomputes the sizes for a screen of these pixels and raises EventResized when they differ
    // from the last notified ones. A screen without pixels (a minimised window) or a missing UI
    // root keeps the last values.
    void CheckScreen(int aPixelWidth, int aPixelHeight);

private:
    Engine::ObjectRef<Engine::UIRoot> _uiRoot;
    Engine::Transform* _t = nullptr;
    int _prevWidth = 0;
    int _prevHeight = 0;
    float _width = 0.0f;
    float _height = 0.0f;
    float _scale = 0.0f;
    bool _toldNoRoot = false;
    bool _toldBadDefault = false;
};

} // namespace Velqor
