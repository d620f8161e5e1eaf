/*
 * Turns a sprite name into quads. AppendGeometry gets the frame from Frame, which caches the
 * lookup, then takes one path per sprite type; without a frame nothing is drawn. The sliced and
 * filled paths build corners in the widget's own space from LocalRect and hand them on with
 * toPixels. Corners run bottom-left, top-left, top-right, bottom-right, the order UiDrawList
 * expects.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiQuads.h"

namespace Engine {

void UISprite::Fields(FieldList<UISprite>& aFields) {
    aFields.Inherit<UIWidget>()
        .Add("spriteName", &UISprite::_spriteName)
        .Add("spriteType", &UISprite::_type)
        .Add("fillDirection", &UISprite::_fillDirection)
        .Add("fillAmount", &UISprite::_fillAmount)
        .Add("invert", &UISprite::_invert)
        .Add("fillCenter", &UISprite::_fillCenter);
}

void UISprite::SetFillAmount(float aAmount) {
    // A refused number leaves the old fill amount in place.
    if (_finite.Accept(aAmount, 3, "fillAmount", this)) _fillAmount = Mathf::Clamp01(aAmount);
}

void UISprite::OnCreate() {
    _fillAmount = Mathf::Clamp01(_fillAmount);
    UIWidget::OnCreate();
}

const SpriteFrame* UISprite::Frame(const SpriteAtlas* aAtlas) {
    // The key is atlas and name together, and a failed lookup is cached as null too, so a missing
    // name is not searched for or logged again until either changes.
    if (aAtlas != _lookedUpAtlas || _spriteName != _lookedUpName) {
        _lookedUpAtlas = aAtlas;
        _lookedUpName = _spriteName;
        _frame = aAtlas && !_spriteName.empty() ? aAtlas->Find(_spriteName) : nullptr;
        if (aAtlas && !_spriteName.empty() && !_frame)
            Log::Error("UISprite: the UI atlas has no sprite \"" + _spriteName + "\"", this);
    }
    return _frame;
}

void UISprite::AppendGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) {
    const SpriteFrame* frame = Frame(aContext.atlas);
    // A frame is only found through an atlas, so past this line aContext.atlas is not null.
    if (!frame) return;
    Color32 color = Color32::From(aContext.color);
    switch (_type) {
    case UISpriteType::Simple:
        AddUiRect(aOut, aContext.atlas->Texture(), aContext.toPixels, LocalRect(), frame->uv, color);
        break;
    case UISpriteType::Sliced: AppendSliced(aContext, *frame, color, aOut); break;
    case UISpriteType::Filled:
        if (_fillDirection == UIFillDirection::Radial360) AppendRadial(aContext, *frame, color, aOut);
        else AppendFilled(aContext, *frame, color, aOut);
        break;
    }
}

void UISprite::AppendSliced(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor,
                            UiDrawList& aOut) const {
    const Rect r = LocalRect();
    const Rect& uv = aFrame.uv;
    const Vector4& border = aFrame.border;  // left, bottom, right, top in atlas pixels (= UI units)
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // A widget smaller than its borders shrinks them in proportion.
    if (left + right > r.width && left + right > 0.0f) {
        // With borders 20 and 40 in a width of 30, f is 0.5: they become 10 and 20, meet exactly,
        // and leave no middle column.
        float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    // Keeps the border divisions below from dividing by zero on an empty frame.
    float pw = std::max(aFrame.pixels.width, 1.0f);
    float ph = std::max(aFrame.pixels.height, 1.0f);
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // The uvs use the full borders even when the widget shrank them, so the border art is
    // squeezed, not cropped. A 16-pixel border of a 64-pixel frame takes a quarter of the uv
    // width.
    const float us[4] = {uv.XMin(), uv.XMin() + border.x / pw * uv.width, uv.XMax() - border.z / pw * uv.width, uv.XMax()};
    // Page rows run top-down: the bottom of the widget shows the bottom of the frame.
    const float vs[4] = {uv.YMax(), uv.YMax() - border.y / ph * uv.height, uv.YMin() + border.w / ph * uv.height, uv.YMin()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !_fillCenter) continue;
            // Drops patches with no area, such as those of a zero border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vector2 local[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
            const Vector2 uvs[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
            AddUiQuad(aOut, aContext.atlas->Texture(), aContext.toPixels, local, uvs, aColor);
        }
}

void UISprite::AppendFilled(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor,
                            UiDrawList& aOut) const {
    float amount = Mathf::Clamp01(_fillAmount);
    if (amount <= 0.0f) return;
    const Rect r = LocalRect();
    Rect part = r;
    if (_fillDirection == UIFillDirection::Horizontal) {
        // A width of 200 at 0.25 keeps 50 units; inverted, they start at XMax - 50, so the right
        // edge stays fixed.
        part.width = r.width * amount;
        if (_invert) part.x = r.XMax() - part.width;
    } else {
        part.height = r.height * amount;
        if (_invert) part.y = r.YMax() - part.height;
    }
    const Vector2 local[4] = {{part.XMin(), part.YMin()}, {part.XMin(), part.YMax()}, {part.XMax(), part.YMax()},
                              {part.XMax(), part.YMin()}};
    Vector2 uvs[4];
    // Uvs are taken against the whole rectangle r, so the image is cut off at the fill edge, not
    // squeezed into the part.
    for (int i = 0; i < 4; ++i) uvs[i] = UiUvAt(r, aFrame.uv, local[i]);
    AddUiQuad(aOut, aContext.atlas->Texture(), aContext.toPixels, local, uvs, aColor);
}

void UISprite::AppendRadial(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor,
                            UiDrawList& aOut) const {
    float sweep = Mathf::Clamp01(_fillAmount) * 360.0f;
    if (sweep <= 0.0f) return;
    const Rect r = LocalRect();
    const Vector2 centre = r.Center();
    // Where the ray at aDegrees from the top (clockwise, or anticlockwise inverted) leaves the rectangle.
    auto edgePoint = [&](float aDegrees) {
        float a = aDegrees * Mathf::Deg2Rad;
        float dx = std::sin(a) * (_invert ? -1.0f : 1.0f);
        float dy = std::cos(a);
        // Stretches the direction to the edge of a square of half-size 1, which the return then
        // scales to the rectangle. So 45 degrees hits a corner whatever the aspect: in a 200 by
        // 100 widget the offset is (100, 50).
        float reach = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{centre.x + dx * reach * r.width * 0.5f, centre.y + dy * reach * r.height * 0.5f};
    };
    // Eight triangles from the centre, one per half side, each cut short where the sweep ends.
    for (int k = 0; k < 8; ++k) {
        // Steps of 45 degrees put the corners on triangle boundaries, so a triangle never cuts
        // across one. A fill of 0.3 sweeps 108 degrees: 0 to 45, 45 to 90, 90 to 108.
        float from = 45.0f * static_cast<float>(k);
        if (from >= sweep) break;
        float to = std::min(from + 45.0f, sweep);
        Vector2 a = edgePoint(from);
        Vector2 b = edgePoint(to);
        // The same turning as AddQuad's corners either way round.
        const Vector2 local[4] = {centre, _invert ? b : a, _invert ? a : b, _invert ? a : b};
        Vector2 uvs[4];
        for (int i = 0; i < 4; ++i) uvs[i] = UiUvAt(r, aFrame.uv, local[i]);
        // The last two corners are the same point, so the quad's second triangle has no area.
        AddUiQuad(aOut, aContext.atlas->Texture(), aContext.toPixels, local, uvs, aColor);
    }
}

} // namespace Engine
