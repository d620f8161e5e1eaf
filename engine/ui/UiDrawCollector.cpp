/*
 * Walks each root's tree in draw order and lets widgets and drawables append quads in pixels. One
 * context serves the whole walk: atlas and fonts are set once, matrix and colour are rewritten for
 * each node before use.
 */
#include "engine/ui/UiDrawCollector.h"

#include "engine/core/World.h"
#include "engine/ui/IUiDrawable.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiResources.h"

namespace Engine {

void UiDrawCollector::Collect(World& aWorld, IntSize aViewport, UiDrawList& aOut) {
    // Cleared before the early return, so a world without a UIModule gives an empty list, not the
    // previous contents.
    aOut.Clear();
    const UIModule* module = aWorld.GetModule<UIModule>();
    if (!module || aViewport.Empty()) return;
    const UiResources* resources = aWorld.GetModule<UiResources>();

    UiGeometryContext context;
    context.atlas = resources ? resources->Atlas() : nullptr;
    context.font = resources ? resources->DefaultFont() : nullptr;
    context.boldFont = resources ? resources->BoldFont() : nullptr;
    for (UIRoot* root : module->Roots()) {
        // Root space to pixels: scaled by pixels per unit about the screen centre.
        float scale = static_cast<float>(aViewport.height) / static_cast<float>(root->ActiveHeight());
        // Read right to left: world to root space, scale, then shift the origin to the centre. An
        // 896-pixel-high viewport with active height 1792 scales by 0.5.
        Matrix4x4 rootToPixels =
            Matrix4x4::Translate({aViewport.width * 0.5f, aViewport.height * 0.5f, 0.0f}) *
            Matrix4x4::Scale({scale, scale, 1.0f}) * root->GetTransform().WorldToLocalMatrix();
        for (const UiNode& node : _order.Build(*root)) {
            if (!(node.widget || node.drawable) || node.alpha <= 0.0f) continue;
            context.toPixels = rootToPixels * node.object->GetTransform().LocalToWorldMatrix();
            // A widget with a zero side draws nothing, but a drawable on its object still does.
            if (UIWidget* widget = node.widget; widget && widget->Width() > 0 && widget->Height() > 0) {
                Color color = widget->Color();
                color.a = node.alpha;
                context.color = color;
                widget->AppendGeometry(context, aOut);
            }
            // A drawable takes the alpha of the widgets above it, and draws over a widget on its object.
            if (node.drawable) {
                context.color = {1.0f, 1.0f, 1.0f, node.alpha};
                node.drawable->AppendUiGeometry(context, aOut);
            }
        }
    }
}

} // namespace Engine
