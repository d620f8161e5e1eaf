#pragma once
// Rectangles sized from a texture page (an atlas or font page of the widget toolkit).
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace Zelkit::Extensions {

class TextureExtension {
public:
    TextureExtension() = delete;

    // The rectangle at (aX, aY) with the texture's width and height times aScale.
    static Engine::Rect GetRect(const Engine::UiTexturePage& aTexture, float aX = 0.0f, float aY = 0.0f, float aScale = 1.0f) {
        return {aX, aY, static_cast<float>(aTexture.width) * aScale, static_cast<float>(aTexture.height) * aScale};
    }
};

} // namespace Zelkit::Extensions
