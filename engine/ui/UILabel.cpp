/*
 * Lays text out, caches the result and turns its glyphs into textured quads. Changes to text,
 * size, face or overflow go through UpdateContentSize, which in the two resizing modes writes the
 * measured size back to the widget. Drawing uses the same cache, with the font taken from the
 * geometry context.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UiQuads.h"
#include "engine/ui/UiResources.h"

namespace Engine {

void UILabel::Fields(FieldList<UILabel>& aFields) {
    aFields.Inherit<UIWidget>()
        .Add("text", &UILabel::_text)
        .Add("fontSize", &UILabel::_fontSize)
        .Add("alignment", &UILabel::_alignment)
        .Add("overflow", &UILabel::_overflow)
        .Add("fontFace", &UILabel::_fontFace)
        .Add("shadowColor", &UILabel::_shadowColor)
        .Add("shadowOffset", &UILabel::_shadowOffset);
}

void UILabel::SetText(std::string_view aText) {
    _text.assign(aText);
    UpdateContentSize();
}

void UILabel::SetFontSize(int aSize) {
    _fontSize = std::max(aSize, 1);
    UpdateContentSize();
}

void UILabel::SetOverflow(UILabelOverflow aOverflow) {
    _overflow = aOverflow;
    UpdateContentSize();
}

void UILabel::SetFace(FontFace aFace) {
    _fontFace = aFace;
    UpdateContentSize();
}

void UILabel::OnCreate() {
    // Fields binds _fontSize directly, so a value from data bypasses the limit in SetFontSize and
    // is raised here before the text is measured.
    _fontSize = std::max(_fontSize, 1);
    UIWidget::OnCreate();
    UpdateContentSize();
}

float UILabel::WrapWidth() const {
    // Zero stands for no wrapping. ResizeFreely needs it because there the width comes from the
    // text, and wrapping at the old width would feed back into the new one.
    return _overflow == UILabelOverflow::ResizeFreely ? 0.0f : static_cast<float>(Width());
}

const TextLayout* UILabel::Layout() {
    const auto* resources = IsAttached() ? GetWorld().GetModule<UiResources>() : nullptr;
    return Layout(resources ? resources->FontOf(_fontFace) : nullptr);
}

const TextLayout* UILabel::Layout(const Font* aFont) {
    if (!aFont) return nullptr;
    float wrap = WrapWidth();
    // _layoutFont starts null, so the first real font always causes a layout. SetAlignment does
    // not refresh anything itself; its change is noticed here at the next call.
    if (aFont != _layoutFont || _text != _layoutText || _fontSize != _layoutFontSize || _alignment != _layoutAlignment ||
        wrap != _layoutWrapWidth) {
        aFont->Layout(_text, static_cast<float>(_fontSize), _alignment, wrap, _layout);
        _layoutFont = aFont;
        _layoutText = _text;
        _layoutFontSize = _fontSize;
        _layoutAlignment = _alignment;
        _layoutWrapWidth = wrap;
    }
    return &_layout;
}

void UILabel::UpdateContentSize() {
    if (_overflow != UILabelOverflow::ResizeFreely && _overflow != UILabelOverflow::ResizeHeight) return;
    const TextLayout* layout = Layout();
    if (!layout) return;
    // Rounded up so the whole-unit box is never smaller than the text: a height of 41.2 becomes
    // 42.
    int height = static_cast<int>(std::ceil(layout->height));
    if (_overflow == UILabelOverflow::ResizeFreely) SetDimensions(static_cast<int>(std::ceil(layout->width)), height);
    else SetHeight(height);
}

void UILabel::AppendGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) {
    const Font* font = _fontFace == FontFace::Bold ? aContext.boldFont : aContext.font;
    const TextLayout* layout = Layout(font);
    if (!layout || layout->glyphs.empty()) return;
    const Rect r = LocalRect();
    float wrap = WrapWidth();
    float block = wrap > 0.0f ? wrap : layout->width;  // the width lines are aligned within

    float scale = 1.0f;
    if (_overflow == UILabelOverflow::ShrinkContent) {
        // The tighter side decides. Text of 300 by 80 in a box of 200 by 60 gives 0.67 for the
        // width and 0.75 for the height, so both axes use 0.67.
        if (layout->width > r.width) scale = r.width / layout->width;
        if (layout->height > r.height) scale = std::min(scale, r.height / layout->height);
        scale = std::max(scale, 0.0f);
    }
    float left = r.XMin();
    // The scaled block is placed, not the full one: a block 200 wide at scale 0.5 starts 50 left
    // of the centre.
    if (_alignment == TextAlignment::Center) left = r.Center().x - block * scale * 0.5f;
    else if (_alignment == TextAlignment::Right) left = r.XMax() - block * scale;
    bool clamp = _overflow == UILabelOverflow::ClampContent;
    // Clamped text that is too tall starts at the box's top so its first lines stay visible.
    // Centred, a text 100 high in a box of 60 would begin 20 above the box.
    float top = clamp && layout->height > r.height ? r.YMax() : r.Center().y + layout->height * scale * 0.5f;

    // The text's origin on a whole pixel keeps glyph edges where the font drew them.
    Vector2 origin = UiToPixels(aContext.toPixels, {left, top});
    // Multiplied on the left, the shift acts after the mapping to pixels. It moves all glyphs
    // alike, by at most half a pixel each way, so their spacing is kept.
    Matrix4x4 toPixels =
        Matrix4x4::Translate({std::round(origin.x) - origin.x, std::round(origin.y) - origin.y, 0.0f}) * aContext.toPixels;
    auto addGlyphs = [&](Vector2 aOffset, Color32 aColor) {
        for (const PlacedGlyph& glyph : layout->glyphs) {
            Rect local{left + glyph.rect.x * scale, top + glyph.rect.y * scale, glyph.rect.width * scale,
                       glyph.rect.height * scale};
            // Tested before the offset is added, so a glyph and its shadow are kept or dropped
            // together.
            if (clamp && local.Center().y < r.YMin()) continue;
            local.x += aOffset.x;
            local.y += aOffset.y;
            AddUiRect(aOut, font->Texture(), toPixels, local, glyph.uv, aColor);
        }
    };
    if (_shadowColor.a > 0.0f) {
        Engine::Color shadow = _shadowColor;
        shadow.a *= aContext.color.a;
        addGlyphs(_shadowOffset, Color32::From(shadow));
    }
    addGlyphs({0.0f, 0.0f}, Color32::From(aContext.color));
}

} // namespace Engine
