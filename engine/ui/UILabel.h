#pragma once
// A widget showing plain text in one of the UI's faces at a size in UI units per line, aligned left,
// centred or right within the widget and centred vertically. The overflow mode says what happens
// when the text does not fit. A shadow (the same glyphs in another colour, offset and drawn first)
// keeps text readable over a busy background.
#include <string>
#include <string_view>

#include "engine/scene/FieldCodec.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

enum class UILabelOverflow {
    ShrinkContent,  // wraps at the width and scales down until the text fits the box
    ClampContent,   // wraps at the width; lines beyond the box are not drawn
    ResizeFreely,   // one line per '\n'; the widget takes the text's size
    ResizeHeight,   // wraps at the width; the widget's height follows the text
};

template <>
struct EnumNames<UILabelOverflow> {
    static constexpr std::array<std::pair<UILabelOverflow, std::string_view>, 4> entries{
        {{UILabelOverflow::ShrinkContent, "ShrinkContent"},
         {UILabelOverflow::ClampContent, "ClampContent"},
         {UILabelOverflow::ResizeFreely, "ResizeFreely"},
         {UILabelOverflow::ResizeHeight, "ResizeHeight"}}};
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, std::string_view>, 3> entries{
        {{TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}}};
};

template <>
struct EnumNames<FontFace> {
    static constexpr std::array<std::pair<FontFace, std::string_view>, 2> entries{
        {{FontFace::Regular, "Regular"}, {FontFace::Bold, "Bold"}}};
};

class UILabel : public UIWidget {
public:
    static void Fields(FieldList<UILabel>& aFields);

    const std::string& Text() const { return _text; }
    // Copied into the label's own text, whose storage is kept: a text that fits in the room earlier
    // texts needed allocates nothing.
    void SetText(std::string_view aText);
    int FontSize() const { return _fontSize; }
    // At least 1.
    void SetFontSize(int aSize);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment aAlignment) { _alignment = aAlignment; }
    UILabelOverflow Overflow() const { return _overflow; }
    void SetOverflow(UILabelOverflow aOverflow);
    FontFace Face() const { return _fontFace; }
    void SetFace(FontFace aFace);
    // The shadow's colour (its alpha times the label's; 0, the default, draws none) and its offset
    // in UI units (right and up are positive).
    Engine::Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Engine::Color aColor) { _shadowColor = aColor; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vector2 aOffset) { _shadowOffset = aOffset; }

    // The text laid out in the world's font of the label's face (null without one), refreshed when
    // anything it depends on changed.
    const TextLayout* Layout();

    void AppendGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) override;
    void OnCreate() override;

protected:
    void UpdateContentSize() override;

private:
    const TextLayout* Layout(const Font* aFont);
    float WrapWidth() const;

    std::string _text;
    int _fontSize = 40;
    TextAlignment _alignment = TextAlignment::Center;
    UILabelOverflow _overflow = UILabelOverflow::ShrinkContent;
    FontFace _fontFace = FontFace::Regular;
    Engine::Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 _shadowOffset{0.0f, -4.0f};

    // The last layout and what it was made from.
    TextLayout _layout;
    const Font* _layoutFont = nullptr;
    std::string _layoutText;
    int _layoutFontSize = 0;
    TextAlignment _layoutAlignment = TextAlignment::Center;
    float _layoutWrapWidth = -1.0f;
};

} // namespace Engine
