/*
 * Projects a world point through the camera and rescales it to UI units.
 */
#include "game/ui/widgets/UiCoordinates.h"

#include <cmath>

namespace Velqor {

Engine::Vector3 WorldToUiPosition(const Engine::Camera& aCamera, Engine::Vector3 aWorldPosition, int aActiveHeight,
                                  Engine::IntSize aScreen) {
    if (aScreen.height <= 0) return {};
    Engine::Vector3 viewport = aCamera.WorldToViewportPoint(aWorldPosition);
    const float unitsPerPixel = static_cast<float>(aActiveHeight) / static_cast<float>(aScreen.height);
    const float width = std::ceil(unitsPerPixel * static_cast<float>(aScreen.width));
    const float height = std::ceil(unitsPerPixel * static_cast<float>(aScreen.height));
    // An active height of 500 on a 2000 x 1000 screen makes a 1000 x 500 frame, so viewport (0.75,
    // 0.5) becomes (250, 0, 0).
    return {width * viewport.x - width / 2.0f, height * viewport.y - height / 2.0f, 0.0f};
}

} // namespace Velqor
