/*
 * Turns the local-space anchor fields into a world-space curve and its sampled vertex path, and
 * caches both. The first read through Bezier() or Path() builds them; later reads return the
 * cache, so edited fields or a moved object show only after Rebuild(). Rebuild() replaces both
 * before it tells the listeners, which can therefore read the new path at once.
 */
#include "engine/path/PathComponent.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void PathAnchor::Fields(FieldList<PathAnchor>& aFields) {
    aFields.Add("position", &PathAnchor::position)
        .Add("controlIn", &PathAnchor::controlIn)
        .Add("controlOut", &PathAnchor::controlOut)
        .Add("normalAngle", &PathAnchor::normalAngle);
}

void PathComponent::Fields(FieldList<PathComponent>& aFields) {
    aFields.Add("anchors", &PathComponent::anchors)
        .Add("closed", &PathComponent::closed)
        .Add("controlMode", &PathComponent::controlMode)
        .Add("spacing", &PathComponent::spacing);
}

const BezierPath& PathComponent::Bezier() const {
    // _path doubles as the built flag for _bezier too, because Build() always sets the two
    // together.
    if (!_path) Build();
    return _bezier;
}

const VertexPath& PathComponent::Path() const {
    if (!_path) Build();
    return *_path;
}

void PathComponent::Rebuild() {
    // This destroys the previous VertexPath, so a reference kept from an earlier Path() call must
    // not be used afterwards.
    Build();
    EventPathChanged.Invoke();
}

std::vector<FieldProblem> PathComponent::Validate() const {
    std::vector<FieldProblem> problems;
    if (anchors.size() < 2)
        problems.push_back({"anchors", fmt::format("a path needs at least 2 anchors, 'anchors' has {}", anchors.size())});
    // Written as a negated >= so that a NaN spacing is reported as well.
    if (!(spacing >= VertexPath::kMinSpacing))
        problems.push_back({"spacing", fmt::format("'spacing' is {}, it must be at least {}", spacing, VertexPath::kMinSpacing)});
    return problems;
}

void PathComponent::Build() const {
    const Transform& transform = GetTransform();
    if (std::vector<FieldProblem> problems = Validate(); !problems.empty()) {
        for (const FieldProblem& problem : problems) Log::Error(problem.what, this);
        // A lone anchor has no segments but still leaves _path set, so Path() can dereference it
        // and later reads don't log the same errors again.
        _bezier = BezierPath({{transform.Position()}}, false, ControlMode::Free);
        _path = std::make_unique<VertexPath>(_bezier);
        return;
    }
    std::vector<BezierAnchor> world;
    world.reserve(anchors.size());
    for (const PathAnchor& anchor : anchors)
        world.push_back({transform.TransformPoint(anchor.position), transform.TransformPoint(anchor.controlIn),
                         transform.TransformPoint(anchor.controlOut), anchor.normalAngle});
    _bezier = BezierPath(std::move(world), closed, controlMode);
    _path = std::make_unique<VertexPath>(_bezier, spacing);
}

} // namespace Engine
