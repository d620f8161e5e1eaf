#pragma once
// Builds a road along a vertex path: a flat top of the given width centred on the path, two sides
// and an underside the given thickness below, with hard edges. Across each face u runs from 0 to 1;
// along the path v is the distance travelled divided by the width, so a square texture stays square.
#include "engine/geometry/MeshData.h"
#include "engine/path/VertexPath.h"

namespace Engine {

class RoadMeshGenerator {
public:
    // Each vertex of the path gives one ring of eight mesh vertices (two per face) and each interval
    // eight triangles. A width that is not positive, a negative thickness or a path with fewer than
    // two vertices gives an empty mesh.
    static MeshData Generate(const VertexPath& aPath, float aRoadWidth, float aThickness);
};

} // namespace Engine
