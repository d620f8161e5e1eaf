#pragma once
// A scene object's Bezier path, built from its editor fields, with its evenly sampled vertex path.
// Anchors are given in the object's local space; the built path is in world space, taken with the
// object's pose at the time of building.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathChangedEvent.h"
#include "engine/path/VertexPath.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"

namespace Engine {

template <>
struct EnumNames<ControlMode> {
    static constexpr std::array<std::pair<ControlMode, std::string_view>, 2> entries{
        {{ControlMode::Free, "Free"}, {ControlMode::Automatic, "Automatic"}}};
};

// One anchor as a data file gives it; the control points count only in the Free mode.
struct PathAnchor {
    Vector3 position{};
    Vector3 controlIn{};
    Vector3 controlOut{};
    float normalAngle = 0.0f;

    static void Fields(FieldList<PathAnchor>& aFields);
};

class PathComponent : public Component {
public:
    std::vector<PathAnchor> anchors;
    bool closed = false;
    ControlMode controlMode = ControlMode::Automatic;
    float spacing = VertexPath::kDefaultSpacing;  // between neighbouring vertices

    static void Fields(FieldList<PathComponent>& aFields);
    // Fewer than two anchors, or a spacing below the minimum.
    std::vector<FieldProblem> Validate() const;

    // Built on first use. Fields that do not make a path (fewer than two anchors, a spacing below
    // the minimum) are reported once per build and give a path of no length at the object's position.
    const BezierPath& Bezier() const;
    const VertexPath& Path() const;
    float Length() const { return Path().Length(); }

    // Builds the path again from the fields and the object's current pose, then raises EventPathChanged.
    void Rebuild();

    PathChangedEvent EventPathChanged;

private:
    void Build() const;

    mutable BezierPath _bezier;
    mutable std::unique_ptr<VertexPath> _path;
};

} // namespace Engine
