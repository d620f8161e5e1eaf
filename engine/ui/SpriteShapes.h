#pragma once
// The shapes an atlas sprite can have and how each is drawn: every edge comes from a signed
// distance to the shape, so it is anti-aliased at any size the sprite is baked at.
#include <array>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace Engine {

enum class SpriteShape { Square, RoundedRect, Circle, Ring, Star, Coin, Hand };

inline constexpr std::array<std::pair<SpriteShape, std::string_view>, 7> kSpriteShapeNames{{
    {SpriteShape::Square, "square"},
    {SpriteShape::RoundedRect, "roundedRect"},
    {SpriteShape::Circle, "circle"},
    {SpriteShape::Ring, "ring"},
    {SpriteShape::Star, "star"},
    {SpriteShape::Coin, "coin"},
    {SpriteShape::Hand, "hand"},
}};

// One sprite as its data file describes it. Sizes are pixels of the atlas page.
struct SpriteDescription {
    std::string name;
    SpriteShape shape = SpriteShape::Square;
    int width = 0;
    int height = 0;
    Color color = Color::White();
    Vector4 border;            // slicing borders: left, bottom, right, top
    float radius = 0.0f;       // roundedRect: corner radius
    float thickness = 0.0f;    // roundedRect: outline only when above 0; ring: width of the ring
    float softness = 0.0f;     // circle: part of the radius over which the edge fades (1: a glow)
    float innerAlpha = 0.0f;   // ring: opacity of the disc inside the ring
    int points = 5;            // star
    float innerRatio = 0.5f;   // star: inner corners' distance from the centre over the tips'
    Color rimColor = Color::White();     // coin
    Color markColor = Color::White();    // coin
    Color outlineColor = Color::Black(); // hand
    float outline = 0.0f;                // hand: outline width
};

// Draws the sprite into its cell of a page (aTopLeft, rows aStride pixels apart, top-down), in
// straight alpha.
void DrawSprite(const SpriteDescription& aSprite, Color32* aTopLeft, int aStride);

} // namespace Engine
