/*
 * Turns a live UI view into rectangles and button lists that a test can compare. Labels are laid
 * out through the same geometry call the widgets provide, and the resulting vertices are reduced
 * to boxes in screen pixels, which Inside and Overlap can then compare with the safe area or with
 * each other. Pixel coordinates start at the lower left corner with y pointing up. The functions
 * look up the scene's UIRoot on each call, so they reflect the world as it is at that moment.
 */
#pragma once
// What a player sees of a view in one frame, measured without images: the pixel boxes of its
// visible labels (as the widget layer would draw them, shadow included), and its buttons.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiResources.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Velqor::Testing {

struct LabelBox {
    std::string name;  // the label's object name and text, for messages
    Engine::Rect pixels;
};

// Walks up the parents from the object itself, so an object counts as being under itself.
inline bool IsUnder(const Engine::GameObject& aObject, const Engine::GameObject& aAncestor) {
    for (const Engine::Transform* t = &aObject.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &aAncestor) return true;
    return false;
}

// The visible labels with text under aView, in draw order.
inline std::vector<LabelBox> VisibleLabels(Engine::World& aWorld, const Engine::GameObject& aView) {
    std::vector<LabelBox> boxes;
    const Engine::UiResources* resources = aWorld.GetModule<Engine::UiResources>();
    Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>();
    // Without UI resources or a root the list is empty, so a caller should also check that it
    // found the labels it expects.
    if (!resources || !root) return boxes;
    const float width = static_cast<float>(aWorld.ScreenWidth());
    const float height = static_cast<float>(aWorld.ScreenHeight());
    // Pixels per UI unit: a screen 896 high with an active height of 1792 gives 0.5.
    const float scale = height / static_cast<float>(root->ActiveHeight());
    // Read from right to left: world to root space, units to pixels, then a shift by half the
    // screen, because the root's origin is the screen centre. On a 414 by 896 screen the origin
    // lands at (207, 448).
    const Engine::Matrix4x4 rootToPixels = Engine::Matrix4x4::Translate({width * 0.5f, height * 0.5f, 0.0f}) *
                                           Engine::Matrix4x4::Scale({scale, scale, 1.0f}) *
                                           root->GetTransform().WorldToLocalMatrix();
    Engine::UiDrawOrder order;
    for (const Engine::UiNode& node : order.Build(*root)) {
        auto* label = dynamic_cast<Engine::UILabel*>(node.widget);
        if (!label || node.alpha <= 0.01f || label->Text().empty() || !IsUnder(*node.object, aView)) continue;
        Engine::UiGeometryContext context;
        context.atlas = resources->Atlas();
        context.font = resources->DefaultFont();
        context.boldFont = resources->BoldFont();
        context.toPixels = rootToPixels * node.object->GetTransform().LocalToWorldMatrix();
        context.color = label->Color();
        // The node's alpha replaces the label's own, matching the value tested for visibility
        // above.
        context.color.a = node.alpha;
        Engine::UiDrawList quads;
        label->AppendGeometry(context, quads);
        // Text that produces no quads has no box; going on would store the starting extremes as a
        // huge inverted rectangle.
        if (quads.Vertices().empty()) continue;
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        for (const Engine::UiVertex& vertex : quads.Vertices()) {
            xMin = std::min(xMin, vertex.position.x);
            yMin = std::min(yMin, vertex.position.y);
            xMax = std::max(xMax, vertex.position.x);
            yMax = std::max(yMax, vertex.position.y);
        }
        boxes.push_back({node.object->Name() + " \"" + label->Text() + "\"", Engine::Rect{xMin, yMin, xMax - xMin, yMax - yMin}});
    }
    return boxes;
}

// The screen minus the safe insets (100 units at the top, 80 at the bottom, 30 at the sides).
inline Engine::Rect SafeRect(Engine::World& aWorld) {
    Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>();
    const float ppu = root ? root->PixelsPerUnit() : 1.0f;
    const float width = static_cast<float>(aWorld.ScreenWidth());
    const float height = static_cast<float>(aWorld.ScreenHeight());
    // The height loses both insets, 100 + 80 = 180 units. At 0.5 pixels per unit a 414 by 896
    // screen gives x 15, y 40, width 384 and height 806, so the top edge is at 846, 50 pixels
    // below the screen's.
    return Engine::Rect{30.0f * ppu, 80.0f * ppu, width - 60.0f * ppu, height - 180.0f * ppu};
}

// Half a pixel of tolerance on each side, so rounding at an edge doesn't count as sticking out.
inline bool Inside(const Engine::Rect& aInner, const Engine::Rect& aOuter) {
    return aInner.XMin() >= aOuter.XMin() - 0.5f && aInner.YMin() >= aOuter.YMin() - 0.5f &&
           aInner.XMax() <= aOuter.XMax() + 0.5f && aInner.YMax() <= aOuter.YMax() + 0.5f;
}

// The comparisons are strict, so boxes that merely touch, such as 0 to 10 and 10 to 20, don't
// overlap.
inline bool Overlap(const Engine::Rect& aA, const Engine::Rect& aB) {
    return aA.XMin() < aB.XMax() && aB.XMin() < aA.XMax() && aA.YMin() < aB.YMax() && aB.YMin() < aA.YMax();
}

// The active buttons under aView.
inline std::vector<UIButtonTrigger*> VisibleButtons(const Engine::GameObject& aView) {
    std::vector<UIButtonTrigger*> buttons;
    // The search skips inactive objects; the test below also drops buttons whose component is
    // disabled.
    for (UIButtonTrigger* button : aView.GetComponentsInChildren<UIButtonTrigger>(false))
        if (button->IsActiveAndEnabled()) buttons.push_back(button);
    return buttons;
}

// The pixel at the centre of a widget's rectangle.
inline Engine::Vector2 CentrePixel(const Engine::UIWidget& aWidget) {
    // Needs a UIRoot in the scene, since the result is expressed through its coordinates.
    Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>();
    // Taken from the rectangle, because a widget's transform need not sit at its middle.
    const Engine::Vector2 centre = aWidget.LocalRect().Center();
    const Engine::Vector3 world = aWidget.GetTransform().TransformPoint({centre.x, centre.y, 0.0f});
    const Engine::Vector3 local = root->GetTransform().InverseTransformPoint(world);
    return root->LocalToScreen({local.x, local.y});
}

} // namespace Velqor::Testing
