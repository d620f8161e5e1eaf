#pragma once
// Turns the widget layer of a world into a draw list: every enabled UI root's tree in draw order
// (see UiDrawOrder), the quads of each widget and other drawable in screen pixels, with its effective
// alpha clamped.
#include "engine/math/IntSize.h"
#include "engine/ui/UiDrawOrder.h"

namespace Engine {

class UiDrawList;
class World;

class UiDrawCollector {
public:
    // Refills aOut for a framebuffer of aViewport pixels. Sprites and labels take their atlas and
    // font from the world's UiResources, and draw nothing without them.
    void Collect(World& aWorld, IntSize aViewport, UiDrawList& aOut);

private:
    UiDrawOrder _order;
};

} // namespace Engine
