/*
 * Generates the road from the path beside it and hands the same mesh to the object's renderer and
 * collider. Creation subscribes to the path and builds once; after that each path rebuild runs
 * BuildMesh() again through the listener. A change to the width or thickness alone does not
 * trigger a build, so it shows at the next path rebuild.
 */
#include "engine/path/RoadMeshCreator.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/path/PathComponent.h"
#include "engine/path/RoadMeshGenerator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/FieldList.h"

namespace Engine {

namespace {
constexpr const char* kNeedsPath = "a road needs a PathComponent on the same object";
} // namespace

void RoadMeshCreator::Fields(FieldList<RoadMeshCreator>& aFields) {
    aFields.Add("roadWidth", &RoadMeshCreator::roadWidth).Add("thickness", &RoadMeshCreator::thickness);
}

std::vector<FieldProblem> RoadMeshCreator::Validate() const {
    std::vector<FieldProblem> problems;
    // The field name is empty because the problem lies with the object, not with one of its
    // fields.
    if (!GetGameObject().GetComponent<PathComponent>()) problems.push_back({"", kNeedsPath});
    // The negated comparisons here and below also report NaN; an infinite size passes them, and
    // the generator then returns an empty mesh.
    if (!(roadWidth > 0.0f)) problems.push_back({"roadWidth", fmt::format("'roadWidth' is {}, it must be above 0", roadWidth)});
    if (!(thickness >= 0.0f)) problems.push_back({"thickness", fmt::format("'thickness' is {}, it must not be below 0", thickness)});
    return problems;
}

void RoadMeshCreator::OnCreate() {
    PathComponent* path = GetGameObject().GetComponent<PathComponent>();
    if (!path) {
        Log::Error(kNeedsPath, this);
        return;
    }
    _path = path;
    // The listener holds a raw pointer to this component, so OnDestroy() must remove it while the
    // path still exists.
    _listenerToken = path->EventPathChanged.Add([this] { BuildMesh(); });
    BuildMesh();
}

void RoadMeshCreator::OnDestroy() {
    if (PathComponent* path = _path.Get()) path->EventPathChanged.Remove(_listenerToken);
    _path.Reset();
}

void RoadMeshCreator::BuildMesh() {
    if (std::vector<FieldProblem> problems = Validate(); !problems.empty()) {
        for (const FieldProblem& problem : problems) Log::Error(problem.what, this);
        // Swapping in an empty mesh keeps the renderer and collider from showing or using a road
        // built from earlier settings.
        _mesh = std::make_shared<const MeshData>();
    } else {
        // The path is in world space; the mesh is drawn at this object's transform.
        MeshData mesh = RoadMeshGenerator::Generate(_path->Path(), roadWidth, thickness);
        const Transform& transform = GetTransform();
        for (Vector3& p : mesh.positions) p = transform.InverseTransformPoint(p);
        for (Vector3& n : mesh.normals) n = transform.InverseTransformDirection(n);
        // Each build makes a new MeshData instead of editing the old one, so whoever still holds
        // the earlier pointer sees it unchanged.
        _mesh = std::make_shared<const MeshData>(std::move(mesh));
    }
    // Both components are optional, and each is looked up again at every build.
    if (auto* renderer = GetGameObject().GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
    if (auto* collider = GetGameObject().GetComponent<MeshCollider>()) collider->SetMesh(_mesh);
}

} // namespace Engine
