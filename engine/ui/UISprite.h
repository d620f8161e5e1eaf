#pragma once
// A widget showing a sprite of the UI atlas by name: stretched (simple), as a nine-patch that keeps
// its borders (sliced), or cut to a fill amount along a direction (filled).
#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

struct SpriteFrame;

enum class UISpriteType { Simple, Sliced, Filled };
enum class UIFillDirection { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<UISpriteType> {
    static constexpr std::array<std::pair<UISpriteType, std::string_view>, 3> entries{
        {{UISpriteType::Simple, "Simple"}, {UISpriteType::Sliced, "Sliced"}, {UISpriteType::Filled, "Filled"}}};
};

template <>
struct EnumNames<UIFillDirection> {
    static constexpr std::array<std::pair<UIFillDirection, std::string_view>, 3> entries{
        {{UIFillDirection::Horizontal, "Horizontal"},
         {UIFillDirection::Vertical, "Vertical"},
         {UIFillDirection::Radial360, "Radial360"}}};
};

class UISprite : public UIWidget {
public:
    static void Fields(FieldList<UISprite>& aFields);

    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(std::string aName) { _spriteName = std::move(aName); }
    UISpriteType Type() const { return _type; }
    void SetType(UISpriteType aType) { _type = aType; }
    // Filled sprites: horizontal fills from the left, vertical from the bottom, radial clockwise
    // from the top; inverted from the right, the top, or anticlockwise.
    UIFillDirection FillDirection() const { return _fillDirection; }
    void SetFillDirection(UIFillDirection aDirection) { _fillDirection = aDirection; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float aAmount);
    bool Invert() const { return _invert; }
    void SetInvert(bool aInvert) { _invert = aInvert; }
    // Sliced sprites: whether the middle patch is drawn.
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool aFill) { _fillCenter = aFill; }

    void AppendGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) override;
    void OnCreate() override;

private:
    // The frame of the current name; a name the atlas lacks is reported once per name.
    const SpriteFrame* Frame(const SpriteAtlas* aAtlas);
    void AppendSliced(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor, UiDrawList& aOut) const;
    void AppendFilled(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor, UiDrawList& aOut) const;
    void AppendRadial(const UiGeometryContext& aContext, const SpriteFrame& aFrame, Color32 aColor, UiDrawList& aOut) const;

    std::string _spriteName;
    UISpriteType _type = UISpriteType::Simple;
    UIFillDirection _fillDirection = UIFillDirection::Horizontal;
    float _fillAmount = 1.0f;
    bool _invert = false;
    bool _fillCenter = true;

    const SpriteAtlas* _lookedUpAtlas = nullptr;
    std::string _lookedUpName;
    const SpriteFrame* _frame = nullptr;
};

} // namespace Engine
