#pragma once
// A component that draws itself in the widget layer without being a widget, such as a particle
// effect under a UI root: the draw order places it at its depth, the collector asks for its quads.
namespace Engine {

class UiDrawList;
struct UiGeometryContext;

class IUiDrawable {
public:
    virtual ~IUiDrawable() = default;
    // Its depth among the widgets of its group (a widget on the same object decides instead).
    virtual int UiDepth() const = 0;
    // Appends its quads in pixels through aContext.toPixels, tinted by aContext.color.
    virtual void AppendUiGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) = 0;
};

} // namespace Engine
