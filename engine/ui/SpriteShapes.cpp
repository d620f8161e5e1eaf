#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {
namespace {

// Colour accumulated over layers, premultiplied by its alpha.
struct Paint {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Lays aColor over what is there, on aCoverage of the pixel.
    void Over(const Color& aColor, float aCoverage) {
        float alpha = std::clamp(aColor.a, 0.0f, 1.0f) * aCoverage;
        r = aColor.r * alpha + r * (1.0f - alpha);
        g = aColor.g * alpha + g * (1.0f - alpha);
        b = aColor.b * alpha + b * (1.0f - alpha);
        a = alpha + a * (1.0f - alpha);
    }

    Color32 Straight() const {
        if (a <= 0.0f) return {0, 0, 0, 0};
        return Color32::From({r / a, g / a, b / a, a});
    }
};

// Part of a pixel covered by a shape whose edge is aDistance pixels away from the pixel's centre
// (negative inside): a one-pixel ramp across the edge.
float Coverage(float aDistance) { return std::clamp(0.5f - aDistance, 0.0f, 1.0f); }

float RoundedBox(Vector2 aPoint, Vector2 aHalfSize, float aRadius) {
    Vector2 q{std::abs(aPoint.x) - aHalfSize.x + aRadius, std::abs(aPoint.y) - aHalfSize.y + aRadius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - aRadius;
}

float Disc(Vector2 aPoint, float aRadius) { return aPoint.Magnitude() - aRadius; }

float Capsule(Vector2 aPoint, Vector2 aFrom, Vector2 aTo, float aRadius) {
    Vector2 along = aTo - aFrom;
    Vector2 offset = aPoint - aFrom;
    float t = std::clamp(Vector2::Dot(offset, along) / Vector2::Dot(along, along), 0.0f, 1.0f);
    return (offset - along * t).Magnitude() - aRadius;
}

// Signed distance to a closed polygon: the nearest edge, negative inside (even-odd rule).
float Polygon(Vector2 aPoint, const std::vector<Vector2>& aVertices) {
    float nearest = Vector2::Dot(aPoint - aVertices[0], aPoint - aVertices[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = aVertices.size() - 1; i < aVertices.size(); j = i++) {
        Vector2 edge = aVertices[j] - aVertices[i];
        Vector2 w = aPoint - aVertices[i];
        Vector2 b = w - edge * std::clamp(Vector2::Dot(w, edge) / Vector2::Dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, Vector2::Dot(b, b));
        bool above = aPoint.y >= aVertices[i].y;
        bool below = aPoint.y < aVertices[j].y;
        bool left = edge.x * w.y > edge.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(nearest);
}

// A star with its first tip straight up.
std::vector<Vector2> StarVertices(int aPoints, float aOuterRadius, float aInnerRatio) {
    std::vector<Vector2> vertices;
    for (int i = 0; i < aPoints * 2; ++i) {
        float angle = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(aPoints);
        float radius = i % 2 == 0 ? aOuterRadius : aOuterRadius * aInnerRatio;
        vertices.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return vertices;
}

// The pointing hand, index finger up, as rounded parts in units of the sprite's smaller side
// (origin at the centre). Drawn back to front, each with its outline, so the outlines of the
// later parts mark the fingers apart; a part that joins the one before shares its outline.
struct HandPart {
    bool capsule;
    bool joinsPrevious;
    Vector2 a;      // capsule: one end; box: centre
    Vector2 b;      // capsule: other end; box: half size
    float radius;
};

constexpr HandPart kHandParts[] = {
    {false, false, {0.05f, -0.38f}, {0.16f, 0.07f}, 0.035f},   // cuff
    {false, false, {0.05f, -0.13f}, {0.20f, 0.19f}, 0.10f},    // palm...
    {true, true, {-0.09f, -0.10f}, {-0.09f, 0.38f}, 0.078f},   // ...and index finger, one outline
    {true, false, {0.19f, 0.00f}, {0.19f, -0.06f}, 0.062f},    // little finger, curled
    {true, false, {0.10f, 0.03f}, {0.10f, -0.05f}, 0.066f},    // ring finger, curled
    {true, false, {0.01f, 0.04f}, {0.01f, -0.05f}, 0.068f},    // middle finger, curled
    {true, false, {-0.20f, -0.19f}, {-0.03f, -0.10f}, 0.072f}, // thumb, across the palm
};

float HandPartDistance(const HandPart& aPart, Vector2 aPoint) {
    if (aPart.capsule) return Capsule(aPoint, aPart.a, aPart.b, aPart.radius);
    return RoundedBox(aPoint - aPart.a, aPart.b, aPart.radius);
}

} // namespace

void DrawSprite(const SpriteDescription& aSprite, Color32* aTopLeft, int aStride) {
    const float width = static_cast<float>(aSprite.width);
    const float height = static_cast<float>(aSprite.height);
    const Vector2 half{width * 0.5f, height * 0.5f};
    // Shapes end one pixel inside the cell, so the cell's border pixels are clear and a sprite
    // drawn larger than baked still fades out at its edge. Squares fill the cell.
    const Vector2 shapeHalf{half.x - 1.0f, half.y - 1.0f};
    const float radius = std::min(shapeHalf.x, shapeHalf.y);  // of round shapes, filling the smaller side
    std::vector<Vector2> star;
    if (aSprite.shape == SpriteShape::Star) star = StarVertices(aSprite.points, radius, aSprite.innerRatio);
    if (aSprite.shape == SpriteShape::Coin) star = StarVertices(5, radius * 0.42f, 0.5f);
    const float unit = std::min(width, height) - 2.0f;

    for (int row = 0; row < aSprite.height; ++row) {
        for (int column = 0; column < aSprite.width; ++column) {
            // The pixel's centre, from the sprite's centre, y up.
            Vector2 p{static_cast<float>(column) + 0.5f - half.x, half.y - (static_cast<float>(row) + 0.5f)};
            Paint paint;
            switch (aSprite.shape) {
            case SpriteShape::Square:
                paint.Over(aSprite.color, 1.0f);
                break;
            case SpriteShape::RoundedRect: {
                float d = RoundedBox(p, shapeHalf, std::max(aSprite.radius - 1.0f, 0.0f));
                if (aSprite.thickness > 0.0f) d = std::abs(d + aSprite.thickness * 0.5f) - aSprite.thickness * 0.5f;
                paint.Over(aSprite.color, Coverage(d));
                break;
            }
            case SpriteShape::Circle: {
                float coverage = Coverage(Disc(p, radius));
                if (aSprite.softness > 0.0f) {
                    float fade = radius * aSprite.softness;
                    float t = std::clamp((p.Magnitude() - (radius - fade)) / fade, 0.0f, 1.0f);
                    coverage = std::min(coverage, 1.0f - t * t * (3.0f - 2.0f * t));
                }
                paint.Over(aSprite.color, coverage);
                break;
            }
            case SpriteShape::Ring: {
                float middle = radius - aSprite.thickness * 0.5f;
                if (aSprite.innerAlpha > 0.0f) {
                    Color inside = aSprite.color;
                    inside.a *= aSprite.innerAlpha;
                    paint.Over(inside, Coverage(Disc(p, middle)));
                }
                paint.Over(aSprite.color, Coverage(std::abs(p.Magnitude() - middle) - aSprite.thickness * 0.5f));
                break;
            }
            case SpriteShape::Star:
                paint.Over(aSprite.color, Coverage(Polygon(p, star)));
                break;
            case SpriteShape::Coin: {
                paint.Over(aSprite.rimColor, Coverage(Disc(p, radius)));
                paint.Over(aSprite.color, Coverage(Disc(p, radius * 0.86f)));
                float line = radius * 0.05f;
                paint.Over(aSprite.rimColor, Coverage(std::abs(p.Magnitude() - radius * 0.70f) - line * 0.5f));
                paint.Over(aSprite.markColor, Coverage(Polygon(p, star)));
                break;
            }
            case SpriteShape::Hand: {
                Vector2 q = p / unit;
                auto paintGroup = [&](float aDistance) {
                    if (aSprite.outline > 0.0f) paint.Over(aSprite.outlineColor, Coverage(aDistance - aSprite.outline));
                    paint.Over(aSprite.color, Coverage(aDistance));
                };
                float group = HandPartDistance(kHandParts[0], q) * unit;
                for (std::size_t i = 1; i < std::size(kHandParts); ++i) {
                    float d = HandPartDistance(kHandParts[i], q) * unit;
                    if (kHandParts[i].joinsPrevious) {
                        group = std::min(group, d);
                        continue;
                    }
                    paintGroup(group);
                    group = d;
                }
                paintGroup(group);
                break;
            }
            }
            aTopLeft[static_cast<std::ptrdiff_t>(row) * aStride + column] = paint.Straight();
        }
    }
}

} // namespace Engine
