#pragma once
// A Bezier path sampled into evenly spaced vertices, each with a tangent and a normal, answering
// point, direction, normal and rotation at a distance along it and the closest distance to a point.
//
// Frames: on a flat path in the XZ plane the normal is horizontal and points to the right of the
// direction of travel (Cross(Up, tangent)); on a 3D path it is carried along by rotation-minimising
// frames from that start (a closed path spreads the leftover twist evenly), then rolled about the
// tangent by the anchors' normal angles. The rotation at a distance is LookRotation(tangent, normal),
// so rotation * Euler(0, 0, 90) stands an object upright facing along a flat path.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/path/BezierPath.h"
#include "engine/path/EndOfPathInstruction.h"

namespace Engine {

class VertexPath {
public:
    static constexpr float kDefaultSpacing = 0.1f;
    static constexpr float kMinSpacing = 0.001f;

    // aSpacing is the distance between neighbouring vertices (raised to kMinSpacing). A path with no
    // segments becomes a single vertex at its first anchor (or the origin) with length 0.
    explicit VertexPath(const BezierPath& aPath, float aSpacing = kDefaultSpacing);

    bool IsClosed() const { return _closed; }
    float Length() const { return _length; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    // A closed path repeats its first vertex at the end.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Tangents() const { return _tangents; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    // Distance along the path of each vertex, from 0 to Length().
    const std::vector<float>& Distances() const { return _distances; }

    Vector3 GetPointAtDistance(float aDistance, EndOfPathInstruction aRule) const;
    Vector3 GetDirectionAtDistance(float aDistance, EndOfPathInstruction aRule) const;
    Vector3 GetNormalAtDistance(float aDistance, EndOfPathInstruction aRule) const;
    Quaternion GetRotationAtDistance(float aDistance, EndOfPathInstruction aRule) const;

    // Time runs from 0 at the start to 1 at the end.
    Vector3 GetPointAtTime(float aTime, EndOfPathInstruction aRule) const;
    Vector3 GetDirectionAtTime(float aTime, EndOfPathInstruction aRule) const;
    Vector3 GetNormalAtTime(float aTime, EndOfPathInstruction aRule) const;
    Quaternion GetRotationAtTime(float aTime, EndOfPathInstruction aRule) const;

    float GetClosestDistanceAlongPath(Vector3 aPoint) const;
    float GetClosestTimeOnPath(Vector3 aPoint) const;
    Vector3 GetClosestPointOnPath(Vector3 aPoint) const;

private:
    // The closest point search walks a binary tree of bounding boxes: each leaf bounds a run of
    // kChunkIntervals intervals and each inner node its two children. Nearer boxes are opened
    // first; boxes farther away than the best point found so far are skipped.
    static constexpr int kChunkIntervals = 16;

    struct Location {
        int index;       // start vertex of the interval
        float fraction;  // 0 at that vertex, 1 at the next
    };
    struct Box {
        Vector3 min;
        Vector3 max;
    };
    struct Projection {
        float distanceAlong;
        Vector3 point;
    };

    Location Locate(float aDistance, EndOfPathInstruction aRule) const;
    Vector3 Blend(const std::vector<Vector3>& aValues, Location aAt) const;
    Projection ProjectOnto(Vector3 aPoint) const;
    void ScanChunk(int aChunk, Vector3 aPoint, float& aBestSqrDistance, int& aBestInterval, float& aBestT) const;
    float TimeToDistance(float aTime) const { return aTime * _length; }

    void BuildFrames(const BezierPath& aPath, const std::vector<int>& aSegments, const std::vector<float>& aTimes);
    void BuildSearchTree();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _tangents;
    std::vector<Vector3> _normals;
    std::vector<float> _distances;
    std::vector<Box> _tree;  // node 1 is the root; node n has children 2n and 2n + 1
    int _leafCount = 0;      // a power of two; chunk c is node _leafCount + c
    float _length = 0.0f;
    bool _closed = false;
};

} // namespace Engine
