#pragma once
// The base of everything drawn in the UI: a size in whole UI units around a pivot, a depth, a colour
// whose alpha multiplies down the tree, and side anchors that keep it laid out against other objects.
#include "engine/core/Behaviour.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace Engine {

template <class T>
class FieldList;
class Font;
class SpriteAtlas;
class UiDrawList;

enum class UISide { Left, Bottom, Right, Top };

// One side's anchor: the side sits at `relative` (0 its left or bottom edge, 1 its right or top
// edge) of the target's rectangle, moved by `absolute` units (positive is right or up). A target
// without a rectangle (no widget and no root on it) counts as the point at its position.
struct UIAnchor {
    ObjectRef<GameObject> target;
    float relative = 0.0f;
    int absolute = 0;

    static void Fields(FieldList<UIAnchor>& aFields);
};

// What a widget needs to turn itself into quads.
struct UiGeometryContext {
    Matrix4x4 toPixels;  // the widget's own space to screen pixels (origin bottom-left)
    Color color;         // the widget's colour with its effective alpha, not yet clamped
    const SpriteAtlas* atlas = nullptr;
    const Font* font = nullptr;      // the regular face
    const Font* boldFont = nullptr;  // the bold face
};

class UIWidget : public Behaviour {
public:
    static void Fields(FieldList<UIWidget>& aFields);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Negative sizes are taken as 0.
    void SetWidth(int aWidth);
    void SetHeight(int aHeight);
    void SetDimensions(int aWidth, int aHeight);
    // 0..1 of the size: (0, 0) bottom-left, (0.5, 0.5) the centre.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 aPivot) { _pivot = aPivot; }
    // Higher draws later (in front) within its panel; equal depths keep tree order.
    int Depth() const { return _depth; }
    void SetDepth(int aDepth) { _depth = aDepth; }

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color aColor);
    // The colour's alpha, kept as given (above 1 too); drawing clamps the product.
    float Alpha() const { return _color.a; }
    void SetAlpha(float aAlpha);
    // This alpha times that of every enabled widget and panel above it.
    float EffectiveAlpha() const;

    // The widget's rectangle in its own space, placed by the pivot.
    Rect LocalRect() const;

    const UIAnchor& Anchor(UISide aSide) const;
    // Anchors one side (aAbsolute rounded to the nearest integer, halves to even) and lays the
    // widget out at once; a null target frees the side.
    void SetAnchor(UISide aSide, GameObject* aTarget, float aRelative, float aAbsolute);
    // Stretches the widget over aTarget: left, bottom, right and top at 0, 0, 1 and 1 of its
    // rectangle, moved by these offsets (rounded as above).
    void SetAnchors(GameObject* aTarget, float aLeft, float aBottom, float aRight, float aTop);
    void ClearAnchors();
    bool IsAnchored() const;
    // Places the anchored sides against their targets' current rectangles; free sides stay put.
    void UpdateAnchors();

    // Adds this widget's quads; the base widget draws nothing.
    virtual void AppendGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) {}

    // The layout step of one frame, once per pass: what it depends on first (the widgets above it and
    // its anchors' targets), then its anchors, then its content size.
    void ResolveLayout(unsigned aPass);

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    // Widgets whose size follows their content (labels) update it here.
    virtual void UpdateContentSize() {}

    FiniteGuard _finite;  // numbers handed to the setters (fields 0..2 here, 3.. for subclasses)

private:
    UIAnchor& AnchorOf(UISide aSide) { return const_cast<UIAnchor&>(Anchor(aSide)); }

    int _width = 100;
    int _height = 100;
    Vector2 _pivot{0.5f, 0.5f};
    int _depth = 0;
    Engine::Color _color = Engine::Color::White();
    UIAnchor _leftAnchor{nullptr, 0.0f, 0};
    UIAnchor _bottomAnchor{nullptr, 0.0f, 0};
    UIAnchor _rightAnchor{nullptr, 1.0f, 0};
    UIAnchor _topAnchor{nullptr, 1.0f, 0};
    unsigned _resolvedPass = 0;
};

// The rectangle an anchor sees on an object, in that object's own space: a root's screen, a
// widget's rectangle, or false for an object with neither.
bool UiTargetRect(const GameObject& aObject, Rect& aOut);

} // namespace Engine
