/*
 * Keeps a widget's size and position in step with its anchors and combines alpha up the tree.
 * UpdateAnchors does the placing: the anchor setters, creation, enabling and the layout pass run
 * it, and it reads the targets' rectangles as they are at that moment. ResolveLayout adds the
 * order, laying out parents and targets first. A widget is registered with the UIModule from
 * creation to destruction, enabled or not.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace Engine {

namespace {

// The span an anchor target covers along x and y, in the anchored widget's parent space.
struct Span {
    float xMin, xMax, yMin, yMax;
};

// A rotated target is covered by the box around its four corners. A target without a rectangle
// gives a zero-length span, so relative has no effect on it and absolute alone offsets the side.
Span TargetSpan(const GameObject& aTarget, const Matrix4x4& aParentInverse) {
    Matrix4x4 toParent = aParentInverse * aTarget.GetTransform().LocalToWorldMatrix();
    Rect rect;
    if (!UiTargetRect(aTarget, rect)) {
        Vector3 p = toParent.MultiplyPoint(Vector3::Zero());
        return {p.x, p.x, p.y, p.y};
    }
    Span span{1e30f, -1e30f, 1e30f, -1e30f};
    for (Vector2 corner : {Vector2{rect.XMin(), rect.YMin()}, Vector2{rect.XMin(), rect.YMax()},
                           Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.XMax(), rect.YMin()}}) {
        Vector3 p = toParent.MultiplyPoint({corner.x, corner.y, 0.0f});
        span.xMin = std::min(span.xMin, p.x);
        span.xMax = std::max(span.xMax, p.x);
        span.yMin = std::min(span.yMin, p.y);
        span.yMax = std::max(span.yMax, p.y);
    }
    return span;
}

// Resolves the widget nearest to aObject (on it or above it), which resolves its own ancestors.
void ResolveNearestWidget(const GameObject& aObject, unsigned aPass) {
    // Stops at the first widget found; ResolveLayout on it carries the walk further up.
    for (const Transform* t = &aObject.GetTransform(); t; t = t->Parent())
        if (auto* widget = t->GetGameObject().GetComponent<UIWidget>()) {
            widget->ResolveLayout(aPass);
            return;
        }
}

} // namespace

void UIAnchor::Fields(FieldList<UIAnchor>& aFields) {
    aFields.Add("target", &UIAnchor::target).Add("relative", &UIAnchor::relative).Add("absolute", &UIAnchor::absolute);
}

void UIWidget::Fields(FieldList<UIWidget>& aFields) {
    aFields.Add("width", &UIWidget::_width)
        .Add("height", &UIWidget::_height)
        .Add("pivot", &UIWidget::_pivot)
        .Add("depth", &UIWidget::_depth)
        .Add("color", &UIWidget::_color)
        .Add("leftAnchor", &UIWidget::_leftAnchor)
        .Add("bottomAnchor", &UIWidget::_bottomAnchor)
        .Add("rightAnchor", &UIWidget::_rightAnchor)
        .Add("topAnchor", &UIWidget::_topAnchor);
}

void UIWidget::SetWidth(int aWidth) { _width = std::max(aWidth, 0); }

void UIWidget::SetHeight(int aHeight) { _height = std::max(aHeight, 0); }

void UIWidget::SetDimensions(int aWidth, int aHeight) {
    SetWidth(aWidth);
    SetHeight(aHeight);
}

float UIWidget::EffectiveAlpha() const {
    float alpha = Alpha();
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        // An enabled panel on the widget's own object counts, but the widget itself is skipped
        // below, since alpha started from it. With alpha 0.5, such a panel at 0.5 and a disabled
        // parent widget at 0.2, the result is 0.25.
        if (const auto* panel = object.GetComponent<UIPanel>(); panel && panel->Enabled()) alpha *= panel->Alpha();
        if (&object == &GetGameObject()) continue;
        if (const auto* widget = object.GetComponent<UIWidget>(); widget && widget->Enabled()) alpha *= widget->Alpha();
    }
    return alpha;
}

Rect UIWidget::LocalRect() const {
    float w = static_cast<float>(_width);
    float h = static_cast<float>(_height);
    // A 100 by 40 widget with pivot (0.5, 0) spans x from -50 to 50 and y from 0 to 40.
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

const UIAnchor& UIWidget::Anchor(UISide aSide) const {
    switch (aSide) {
    case UISide::Left: return _leftAnchor;
    case UISide::Bottom: return _bottomAnchor;
    case UISide::Right: return _rightAnchor;
    case UISide::Top: break;
    }
    return _topAnchor;
}

void UIWidget::SetColor(Engine::Color aColor) {
    if (_finite.Accept(aColor, 0, "color", this)) _color = aColor;
}

void UIWidget::SetAlpha(float aAlpha) {
    if (_finite.Accept(aAlpha, 1, "alpha", this)) _color.a = aAlpha;
}

void UIWidget::SetAnchor(UISide aSide, GameObject* aTarget, float aRelative, float aAbsolute) {
    if (!_finite.Accept(Vector2{aRelative, aAbsolute}, 2, "anchor", this)) return;
    UIAnchor& anchor = AnchorOf(aSide);
    anchor.target = aTarget;
    anchor.relative = aRelative;
    anchor.absolute = Mathf::RoundToInt(aAbsolute);
    UpdateAnchors();
}

void UIWidget::SetAnchors(GameObject* aTarget, float aLeft, float aBottom, float aRight, float aTop) {
    // All four offsets are checked before the first write, so the anchors change together or not
    // at all.
    if (!_finite.Accept(Vector2{aLeft, aBottom}, 2, "anchor", this) || !_finite.Accept(Vector2{aRight, aTop}, 2, "anchor", this))
        return;
    _leftAnchor = {aTarget, 0.0f, Mathf::RoundToInt(aLeft)};
    _bottomAnchor = {aTarget, 0.0f, Mathf::RoundToInt(aBottom)};
    _rightAnchor = {aTarget, 1.0f, Mathf::RoundToInt(aRight)};
    _topAnchor = {aTarget, 1.0f, Mathf::RoundToInt(aTop)};
    UpdateAnchors();
}

void UIWidget::ClearAnchors() {
    // Dropping the targets is enough to free the sides; size, position and the stored offsets stay
    // as they are.
    for (UISide side : {UISide::Left, UISide::Bottom, UISide::Right, UISide::Top}) AnchorOf(side).target.Reset();
}

bool UIWidget::IsAnchored() const {
    return _leftAnchor.target || _bottomAnchor.target || _rightAnchor.target || _topAnchor.target;
}

void UIWidget::UpdateAnchors() {
    if (!IsAnchored()) return;
    Transform& transform = GetTransform();
    Matrix4x4 parentInverse = transform.Parent() ? transform.Parent()->WorldToLocalMatrix() : Matrix4x4::Identity();
    Vector3 position = transform.LocalPosition();
    Rect rect = LocalRect();
    // Free sides keep these current edges, so anchoring only the right side stretches the widget
    // instead of moving it.
    float left = position.x + rect.XMin();
    float right = position.x + rect.XMax();
    float bottom = position.y + rect.YMin();
    float top = position.y + rect.YMax();

    auto place = [&](const UIAnchor& aAnchor, bool aHorizontal, float& aEdge) {
        const GameObject* target = aAnchor.target.Get();
        // An empty target frees the side; the widget itself is ignored, as its rectangle would
        // depend on the side being placed.
        if (!target || target == &GetGameObject()) return;
        Span span = TargetSpan(*target, parentInverse);
        float from = aHorizontal ? span.xMin : span.yMin;
        float to = aHorizontal ? span.xMax : span.yMax;
        aEdge = Mathf::LerpUnclamped(from, to, aAnchor.relative) + static_cast<float>(aAnchor.absolute);
    };
    place(_leftAnchor, true, left);
    place(_rightAnchor, true, right);
    place(_bottomAnchor, false, bottom);
    place(_topAnchor, false, top);

    // With a target spanning 0 to 300 and offsets 10 and -10 at relatives 0 and 1, the edges are
    // 10 and 290: width 280 and, at pivot 0.5, position 150. Crossed edges give size 0.
    _width = std::max(Mathf::RoundToInt(right - left), 0);
    _height = std::max(Mathf::RoundToInt(top - bottom), 0);
    // The pivot point is set from the unrounded edges, so rounding affects only the size.
    position.x = left + _pivot.x * (right - left);
    position.y = bottom + _pivot.y * (top - bottom);
    transform.SetLocalPosition(position);
}

void UIWidget::ResolveLayout(unsigned aPass) {
    if (_resolvedPass == aPass) return;
    // Marked before the recursion, so two widgets anchored to each other stop here instead of
    // looping: the second is laid out against the first's old rectangle. The mark starts at 0, so
    // a pass number of 0 would skip a new widget.
    _resolvedPass = aPass;
    if (const Transform* parent = GetTransform().Parent()) ResolveNearestWidget(parent->GetGameObject(), aPass);
    for (UISide side : {UISide::Left, UISide::Bottom, UISide::Right, UISide::Top})
        if (const GameObject* target = Anchor(side).target.Get()) ResolveNearestWidget(*target, aPass);
    UpdateAnchors();
    UpdateContentSize();
}

void UIWidget::OnCreate() {
    // Loaded fields have not been through SetWidth and SetHeight, so negatives are cut here.
    _width = std::max(_width, 0);
    _height = std::max(_height, 0);
    if (auto* module = GetWorld().GetModule<UIModule>()) module->AddWidget(*this);
    UpdateAnchors();
}

void UIWidget::OnEnable() {
    // Shown again within a frame whose layout step has not run yet, it reads its new size at once.
    UpdateAnchors();
}

void UIWidget::OnDestroy() {
    if (auto* module = GetWorld().GetModule<UIModule>()) module->RemoveWidget(*this);
}

bool UiTargetRect(const GameObject& aObject, Rect& aOut) {
    // The root comes first, so an object with both a root and a widget counts as the whole screen.
    if (const auto* root = aObject.GetComponent<UIRoot>()) {
        aOut = root->LocalRect();
        return true;
    }
    if (const auto* widget = aObject.GetComponent<UIWidget>()) {
        aOut = widget->LocalRect();
        return true;
    }
    return false;
}

} // namespace Engine
