#pragma once
// Keeps a road mesh along the PathComponent of its object, rebuilt whenever the path is. A
// MeshRenderer on the same object draws it; the mesh is also what the road's ground collider reads.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/geometry/MeshData.h"
#include "engine/path/PathChangedEvent.h"
#include "engine/scene/FieldProblem.h"

namespace Engine {

template <class T>
class FieldList;
class PathComponent;

class RoadMeshCreator : public Component {
public:
    float roadWidth = 8.0f;
    float thickness = 0.5f;

    static void Fields(FieldList<RoadMeshCreator>& aFields);
    // No PathComponent beside it, a width not above 0 or a thickness below 0.
    std::vector<FieldProblem> Validate() const;

    float RoadWidth() const { return roadWidth; }
    // In the object's local space; empty until created, or when the path or the sizes are unusable.
    std::shared_ptr<const MeshData> Mesh() const { return _mesh; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildMesh();

    ObjectRef<PathComponent> _path;
    PathChangedEvent::Token _listenerToken = 0;
    std::shared_ptr<const MeshData> _mesh = std::make_shared<const MeshData>();
};

} // namespace Engine
