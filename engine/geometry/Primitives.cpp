#include "engine/geometry/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine::Primitives {
namespace {

std::uint32_t NextIndex(const MeshData& aMesh) { return static_cast<std::uint32_t>(aMesh.positions.size()); }

void AddVertex(MeshData& aMesh, Vector3 aPosition, Vector3 aNormal, Vector2 aUv) {
    aMesh.positions.push_back(aPosition);
    aMesh.normals.push_back(aNormal);
    aMesh.uvs.push_back(aUv);
}

void AddTriangle(MeshData& aMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    aMesh.indices.insert(aMesh.indices.end(), {a, b, c});
}

// Cosine and sine of step aStep of aSteps around a full turn; the last step meets the first exactly.
Vector2 TurnDirection(int aStep, int aSteps) {
    float angle = 2.0f * Mathf::PI * static_cast<float>(aStep % aSteps) / static_cast<float>(aSteps);
    return {std::cos(angle), std::sin(angle)};
}

// Rectangle facing aNormal around aCentre; aUp is its up direction seen from the front, and
// right = normal x up is then its right (left-handed), which makes bottom-left, top-left,
// top-right a clockwise turn.
void AddRectangle(MeshData& aMesh, Vector3 aCentre, Vector3 aNormal, Vector3 aUp, float aHalfWidth,
                  float aHalfHeight) {
    Vector3 right = Vector3::Cross(aNormal, aUp) * aHalfWidth;
    Vector3 up = aUp * aHalfHeight;
    std::uint32_t first = NextIndex(aMesh);
    AddVertex(aMesh, aCentre - right - up, aNormal, {0.0f, 0.0f});
    AddVertex(aMesh, aCentre - right + up, aNormal, {0.0f, 1.0f});
    AddVertex(aMesh, aCentre + right + up, aNormal, {1.0f, 1.0f});
    AddVertex(aMesh, aCentre + right - up, aNormal, {1.0f, 0.0f});
    AddTriangle(aMesh, first, first + 1, first + 2);
    AddTriangle(aMesh, first, first + 2, first + 3);
}

// One circle of a surface of revolution about the y axis: its radius and height, the horizontal
// and vertical parts of the outward normal, and the row's v coordinate.
struct LatheRow {
    float radius;
    float y;
    float normalRadial;
    float normalY;
    float v;
};

// Sweeps the rows around y. Rows run downwards as seen from outside and the angle grows to the
// right there, so each quad's bottom-left, top-left, top-right turn is clockwise. A row of radius
// zero is a pole: the triangle that would have two corners on it is left out.
void AddLathe(MeshData& aMesh, const std::vector<LatheRow>& aRows, int aSegments) {
    std::uint32_t first = NextIndex(aMesh);
    auto columns = static_cast<std::uint32_t>(aSegments + 1);
    for (const LatheRow& row : aRows) {
        for (int j = 0; j <= aSegments; ++j) {
            Vector2 around = TurnDirection(j, aSegments);
            AddVertex(aMesh, {row.radius * around.x, row.y, row.radius * around.y},
                      {row.normalRadial * around.x, row.normalY, row.normalRadial * around.y},
                      {static_cast<float>(j) / static_cast<float>(aSegments), row.v});
        }
    }
    for (std::size_t i = 0; i + 1 < aRows.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(aSegments); ++j) {
            std::uint32_t topLeft = first + static_cast<std::uint32_t>(i) * columns + j;
            std::uint32_t topRight = topLeft + 1;
            std::uint32_t bottomLeft = topLeft + columns;
            std::uint32_t bottomRight = bottomLeft + 1;
            if (aRows[i].radius > 0.0f) AddTriangle(aMesh, bottomLeft, topLeft, topRight);
            if (aRows[i + 1].radius > 0.0f) AddTriangle(aMesh, bottomLeft, topRight, bottomRight);
        }
    }
}

// Latitude rows aFirst..aLast of a sphere cut into aRings bands (row 0 is the top pole),
// lifted by aYOffset. The poles get an exact zero radius.
void AddLatitudeRows(std::vector<LatheRow>& aRows, float aRadius, int aFirst, int aLast, int aRings,
                     float aYOffset) {
    for (int i = aFirst; i <= aLast; ++i) {
        float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(aRings);
        bool pole = i == 0 || i == aRings;
        float radial = pole ? 0.0f : std::sin(theta);
        float vertical = pole ? (i == 0 ? 1.0f : -1.0f) : std::cos(theta);
        aRows.push_back({aRadius * radial, aRadius * vertical + aYOffset, radial, vertical, 0.0f});
    }
}

// v runs from 0 at the lowest row to 1 at the highest.
void AssignVByHeight(std::vector<LatheRow>& aRows) {
    float top = aRows.front().y;
    float bottom = aRows.back().y;
    for (LatheRow& row : aRows) row.v = top > bottom ? (row.y - bottom) / (top - bottom) : 0.0f;
}

// Flat disc at height aY facing up or down.
void AddDisc(MeshData& aMesh, float aRadius, float aY, bool aFacingUp, int aSegments) {
    Vector3 normal{0.0f, aFacingUp ? 1.0f : -1.0f, 0.0f};
    std::uint32_t centre = NextIndex(aMesh);
    AddVertex(aMesh, {0.0f, aY, 0.0f}, normal, {0.5f, 0.5f});
    for (int j = 0; j < aSegments; ++j) {
        Vector2 around = TurnDirection(j, aSegments);
        AddVertex(aMesh, {aRadius * around.x, aY, aRadius * around.y}, normal,
                  {0.5f + 0.5f * around.x, 0.5f + 0.5f * around.y});
    }
    auto segments = static_cast<std::uint32_t>(aSegments);
    for (std::uint32_t j = 0; j < segments; ++j) {
        std::uint32_t current = centre + 1 + j;
        std::uint32_t next = centre + 1 + (j + 1) % segments;
        // Seen from above, the angle grows anticlockwise, so an upward disc takes next before current.
        if (aFacingUp)
            AddTriangle(aMesh, centre, next, current);
        else
            AddTriangle(aMesh, centre, current, next);
    }
}

} // namespace

MeshData Box() {
    MeshData mesh;
    const Vector3 up = Vector3::Up();
    const Vector3 forward = Vector3::Forward();
    struct Face {
        Vector3 normal;
        Vector3 up;
    };
    const Face faces[] = {
        {Vector3::Right(), up}, {-Vector3::Right(), up}, {forward, up}, {-forward, up},
        {up, forward},          {-up, -forward},
    };
    for (const Face& face : faces) AddRectangle(mesh, face.normal * 0.5f, face.normal, face.up, 0.5f, 0.5f);
    return mesh;
}

MeshData Sphere(float aRadius, int aSegments, int aRings) {
    aSegments = std::max(aSegments, 3);
    aRings = std::max(aRings, 2);
    std::vector<LatheRow> rows;
    AddLatitudeRows(rows, aRadius, 0, aRings, aRings, 0.0f);
    AssignVByHeight(rows);
    MeshData mesh;
    AddLathe(mesh, rows, aSegments);
    return mesh;
}

MeshData Cylinder(float aRadius, float aHeight, int aSegments) {
    aSegments = std::max(aSegments, 3);
    float half = aHeight * 0.5f;
    MeshData mesh;
    AddLathe(mesh, {{aRadius, half, 1.0f, 0.0f, 1.0f}, {aRadius, -half, 1.0f, 0.0f, 0.0f}}, aSegments);
    AddDisc(mesh, aRadius, half, true, aSegments);
    AddDisc(mesh, aRadius, -half, false, aSegments);
    return mesh;
}

MeshData Torus(float aMajorRadius, float aMinorRadius, int aMajorSegments, int aMinorSegments) {
    aMajorSegments = std::max(aMajorSegments, 3);
    aMinorSegments = std::max(aMinorSegments, 3);
    // Around the tube the angle falls, which on the outer side runs downwards.
    std::vector<LatheRow> rows;
    for (int i = 0; i <= aMinorSegments; ++i) {
        Vector2 tube = TurnDirection(aMinorSegments - i, aMinorSegments);
        rows.push_back({aMajorRadius + aMinorRadius * tube.x, aMinorRadius * tube.y, tube.x, tube.y,
                        1.0f - static_cast<float>(i) / static_cast<float>(aMinorSegments)});
    }
    MeshData mesh;
    AddLathe(mesh, rows, aMajorSegments);
    return mesh;
}

MeshData Capsule(float aRadius, float aHeight, int aSegments, int aCapRings) {
    aSegments = std::max(aSegments, 3);
    aCapRings = std::max(aCapRings, 1);
    float halfStraight = std::max(aHeight * 0.5f - aRadius, 0.0f);
    int rings = aCapRings * 2;
    std::vector<LatheRow> rows;
    if (halfStraight > 0.0f) {
        // Both equators are rows, and the band between them is the straight part.
        AddLatitudeRows(rows, aRadius, 0, aCapRings, rings, halfStraight);
        AddLatitudeRows(rows, aRadius, aCapRings, rings, rings, -halfStraight);
    } else {
        AddLatitudeRows(rows, aRadius, 0, rings, rings, 0.0f);
    }
    AssignVByHeight(rows);
    MeshData mesh;
    AddLathe(mesh, rows, aSegments);
    return mesh;
}

MeshData Plane(float aWidth, float aDepth) {
    MeshData mesh;
    AddRectangle(mesh, Vector3::Zero(), Vector3::Up(), Vector3::Forward(), aWidth * 0.5f, aDepth * 0.5f);
    return mesh;
}

MeshData Quad(float aWidth, float aHeight) {
    MeshData mesh;
    AddRectangle(mesh, Vector3::Zero(), -Vector3::Forward(), Vector3::Up(), aWidth * 0.5f, aHeight * 0.5f);
    return mesh;
}

} // namespace Engine::Primitives
