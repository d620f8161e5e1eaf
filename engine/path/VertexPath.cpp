/*
 * Turns a Bezier path into a polyline with vertices at even steps of arc length, then answers
 * queries from the stored arrays without going back to the curve. The constructor flattens the
 * segments, places the vertices and sums their distances before it builds the frames and the box
 * tree, since both builders read those results. Distance queries find an interval by binary search
 * and blend the values at its two ends. Closest point queries descend the box tree and give back
 * both a point and its distance along the path. A path without usable length collapses to one
 * vertex, which the queries treat as a special case.
 */
#include "engine/path/VertexPath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Halving a segment this often leaves pieces far below any useful spacing.
constexpr int kMaxSubdivisionDepth = 20;
// How far a flattened piece may stray from its chord, as a fraction of the spacing.
constexpr float kFlatnessTolerance = 0.01f;

// A point on the flattened curve with the segment and parameter it came from, so that a resampled
// vertex can later ask the path for its derivative and roll.
struct CurvePoint {
    int segment;
    float t;
    Vector3 point;
};

// Measures to the infinite line: the cross product's length is a parallelogram's area, and
// dividing by the base leaves its height. Ends that nearly coincide give no direction, so the
// distance to the start is used; a segment that loops back to its own start therefore still counts
// as bent.
float DistanceToLine(Vector3 aPoint, Vector3 aStart, Vector3 aEnd) {
    Vector3 line = aEnd - aStart;
    float sqrLength = line.SqrMagnitude();
    if (sqrLength < 1e-12f) return Vector3::Distance(aPoint, aStart);
    return Vector3::Cross(aPoint - aStart, line).Magnitude() / std::sqrt(sqrLength);
}

// Adaptive subdivision: halves the piece [aT0, aT1] of a segment until each part is flat and no
// longer than aMaxChord, appending the end point of every part.
void Flatten(int aSegment, const std::array<Vector3, 4>& p, float aT0, float aT1, float aMaxChord, float aTolerance,
             int aDepth, std::vector<CurvePoint>& aOut) {
    float chord = Vector3::Distance(p[0], p[3]);
    // A Bezier curve stays inside the hull of its control points, so the farther of the two inner
    // ones bounds how far the curve can stray from the line.
    float flatness = std::max(DistanceToLine(p[1], p[0], p[3]), DistanceToLine(p[2], p[0], p[3]));
    // Written so that non-finite input stops at once instead of splitting to the depth limit.
    bool needsSplit = chord > aMaxChord || flatness > aTolerance;
    if (!needsSplit || aDepth >= kMaxSubdivisionDepth) {
        // Only the end point is added, because the start is already in the list as the end of the
        // piece before it or as the constructor's first entry.
        aOut.push_back({aSegment, aT1, p[3]});
        return;
    }
    // De Casteljau split at the middle.
    Vector3 p01 = (p[0] + p[1]) * 0.5f;
    Vector3 p12 = (p[1] + p[2]) * 0.5f;
    Vector3 p23 = (p[2] + p[3]) * 0.5f;
    Vector3 p012 = (p01 + p12) * 0.5f;
    Vector3 p123 = (p12 + p23) * 0.5f;
    Vector3 middle = (p012 + p123) * 0.5f;
    // The parameter is halved along with the geometry, so it still refers to the whole segment:
    // the first half of the second half runs from 0.5 to 0.75.
    float tMiddle = (aT0 + aT1) * 0.5f;
    // The earlier half goes first, which keeps the output in order of travel; the running
    // distances depend on that.
    Flatten(aSegment, {p[0], p01, p012, middle}, aT0, tMiddle, aMaxChord, aTolerance, aDepth + 1, aOut);
    Flatten(aSegment, {middle, p123, p23, p[3]}, tMiddle, aT1, aMaxChord, aTolerance, aDepth + 1, aOut);
}

// Expects a unit axis with both vectors perpendicular to it. The two vectors need not be unit
// length, since their lengths scale both atan2 arguments alike.
float SignedAngleDegrees(Vector3 aFrom, Vector3 aTo, Vector3 aAxis) {
    return std::atan2(Vector3::Dot(Vector3::Cross(aFrom, aTo), aAxis), Vector3::Dot(aFrom, aTo)) * Mathf::Rad2Deg;
}

// Horizontal normal for a tangent, for example (1, 0, 0) for (0, 0, 1). A vertical tangent has no
// such normal, so a fixed one stands in.
Vector3 FlatNormal(Vector3 aTangent) {
    Vector3 normal = Vector3::Cross(Vector3::Up(), aTangent).Normalized();
    return normal == Vector3::Zero() ? Vector3::Right() : normal;
}

// Adds up the squared gap on each axis, which is 0 where the point lies between the box's sides. A
// point at (3, 0, 0) and a box from -1 to 1 on each axis give 4.
float SqrDistanceToBox(Vector3 aPoint, Vector3 aMin, Vector3 aMax) {
    float dx = aPoint.x < aMin.x ? aMin.x - aPoint.x : (aPoint.x > aMax.x ? aPoint.x - aMax.x : 0.0f);
    float dy = aPoint.y < aMin.y ? aMin.y - aPoint.y : (aPoint.y > aMax.y ? aPoint.y - aMax.y : 0.0f);
    float dz = aPoint.z < aMin.z ? aMin.z - aPoint.z : (aPoint.z > aMax.z ? aPoint.z - aMax.z : 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

} // namespace

VertexPath::VertexPath(const BezierPath& aPath, float aSpacing) : _closed(aPath.IsClosed()) {
    float spacing = std::max(aSpacing, kMinSpacing);
    int segmentCount = aPath.SegmentCount();

    std::vector<CurvePoint> curve;
    if (segmentCount > 0) {
        // Flatten appends end points only, so the very first point has to be put in by hand.
        curve.push_back({0, 0.0f, aPath.Evaluate(0, 0.0f)});
        for (int s = 0; s < segmentCount; ++s)
            Flatten(s, aPath.SegmentPoints(s), 0.0f, 1.0f, spacing, spacing * kFlatnessTolerance, 0, curve);
    }
    std::vector<float> curveDistances(curve.size(), 0.0f);
    for (std::size_t i = 1; i < curve.size(); ++i)
        curveDistances[i] = curveDistances[i - 1] + Vector3::Distance(curve[i - 1].point, curve[i].point);
    float curveLength = curve.empty() ? 0.0f : curveDistances.back();

    // The negated test also catches NaN. _length stays 0 here, so each time value maps to distance
    // 0, and a single vertex cannot form a loop.
    if (!(curveLength > 0.0f) || !std::isfinite(curveLength)) {
        Vector3 only = aPath.Anchors().empty() ? Vector3::Zero() : aPath.Anchors().front().position;
        _vertices = {only};
        _tangents = {Vector3::Forward()};
        _normals = {FlatNormal(Vector3::Forward())};
        _distances = {0.0f};
        _closed = false;
        BuildSearchTree();
        return;
    }

    // Even resampling by arc length along the flattened curve, which stays within the flatness
    // tolerance of the curve itself. Each vertex keeps its segment and parameter for its frame.
    int intervals = std::max(1, static_cast<int>(std::lround(curveLength / spacing)));
    // Rounding the interval count stretches or shrinks the spacing a little to fit the path: a
    // length of 1.04 at spacing 0.1 gives 10 intervals of 0.104. There is at least one interval,
    // so at least two vertices.
    _vertices.resize(intervals + 1);
    std::vector<int> segments(intervals + 1);
    std::vector<float> times(intervals + 1);
    std::size_t piece = 0;
    for (int k = 0; k <= intervals; ++k) {
        // Computed from k instead of added up, so rounding errors do not accumulate. Targets only
        // grow, so the piece index never has to move back, and it stops early enough for piece + 1
        // to stay valid.
        float target = curveLength * static_cast<float>(k) / static_cast<float>(intervals);
        while (piece + 2 < curve.size() && curveDistances[piece + 1] < target) ++piece;
        const CurvePoint& from = curve[piece];
        const CurvePoint& to = curve[piece + 1];
        float span = curveDistances[piece + 1] - curveDistances[piece];
        float fraction = span > 0.0f ? Mathf::Clamp01((target - curveDistances[piece]) / span) : 0.0f;
        _vertices[k] = Vector3::LerpUnclamped(from.point, to.point, fraction);
        segments[k] = to.segment;
        // A piece that enters a new segment starts at that segment's parameter 0, because from.t
        // still belongs to the previous one. Halfway from segment 0 at 1.0 to segment 1 at 0.25 is
        // segment 1 at 0.125.
        times[k] = Mathf::LerpUnclamped(from.segment == to.segment ? from.t : 0.0f, to.t, fraction);
    }
    // Pins the end exactly, free of interpolation error; a closed path copies its first vertex so
    // that the loop has no gap.
    _vertices.back() = _closed ? _vertices.front() : curve.back().point;
    segments.back() = segmentCount - 1;
    times.back() = 1.0f;

    // Measured again along the chords between the final vertices, because queries interpolate on
    // those chords. _length is this sum, which can be slightly less than curveLength where the
    // chords cut corners.
    _distances.assign(intervals + 1, 0.0f);
    for (int k = 1; k <= intervals; ++k)
        _distances[k] = _distances[k - 1] + Vector3::Distance(_vertices[k - 1], _vertices[k]);
    _length = _distances.back();

    BuildFrames(aPath, segments, times);
    BuildSearchTree();
}

// Fills one tangent and one normal per vertex. The anchors' roll is applied last: each normal is
// derived from the one before it, so an earlier roll would be carried on to the vertices after it.
void VertexPath::BuildFrames(const BezierPath& aPath, const std::vector<int>& aSegments,
                             const std::vector<float>& aTimes) {
    int count = VertexCount();
    _tangents.resize(count);
    for (int k = 0; k < count; ++k) {
        Vector3 tangent = aPath.Derivative(aSegments[k], aTimes[k]).Normalized();
        if (tangent == Vector3::Zero())  // a control point on its anchor: fall back to the neighbours
            tangent = (_vertices[std::min(k + 1, count - 1)] - _vertices[std::max(k - 1, 0)]).Normalized();
        _tangents[k] = tangent == Vector3::Zero() ? Vector3::Forward() : tangent;
    }

    // Rotation-minimising frames by double reflection, starting from the flat convention.
    _normals.resize(count);
    _normals[0] = FlatNormal(_tangents[0]);
    for (int k = 0; k + 1 < count; ++k) {
        Vector3 normal = _normals[k];
        Vector3 tangent = _tangents[k];
        // The first reflection mirrors the frame across the plane halfway between the two
        // vertices. It is skipped for a tiny step, where the division would blow up.
        Vector3 step = _vertices[k + 1] - _vertices[k];
        float stepSqr = step.SqrMagnitude();
        if (stepSqr > 1e-12f) {
            normal -= step * (2.0f / stepSqr * Vector3::Dot(step, normal));
            tangent -= step * (2.0f / stepSqr * Vector3::Dot(step, tangent));
        }
        // The second reflection takes the mirrored tangent onto the next vertex's tangent, and two
        // reflections together make a rotation. On a straight stretch the first one reverses the
        // tangent, turn is then twice the new tangent, and the normal, perpendicular to both,
        // comes through unchanged.
        Vector3 turn = _tangents[k + 1] - tangent;
        float turnSqr = turn.SqrMagnitude();
        if (turnSqr > 1e-12f) normal -= turn * (2.0f / turnSqr * Vector3::Dot(turn, normal));
        // Removes the small lean towards the tangent that rounding leaves, so errors do not build
        // up from vertex to vertex.
        normal = Vector3::ProjectOnPlane(normal, _tangents[k + 1]).Normalized();
        _normals[k + 1] = normal == Vector3::Zero() ? FlatNormal(_tangents[k + 1]) : normal;
    }

    // A closed path's frames must meet again at the start: spread the leftover twist along it.
    if (_closed && _length > 0.0f) {
        // Both normals must lie in the plane across the end tangent for the angle between them to
        // be a pure twist.
        Vector3 startSeenAtEnd = Vector3::ProjectOnPlane(_normals.front(), _tangents.back());
        float twist = SignedAngleDegrees(_normals.back(), startSeenAtEnd, _tangents.back());
        // Each vertex turns by its share of the distance: with 30 degrees left over, the one
        // halfway turns by 15 and the last by the full 30. Vertex 0 would turn by 0 and is left
        // out.
        for (int k = 1; k < count; ++k)
            _normals[k] = Quaternion::AngleAxis(twist * _distances[k] / _length, _tangents[k]) * _normals[k];
    }

    for (int k = 0; k < count; ++k) {
        float roll = aPath.NormalAngle(aSegments[k], aTimes[k]);
        Vector3 normal = roll == 0.0f ? _normals[k] : Quaternion::AngleAxis(roll, _tangents[k]) * _normals[k];
        _normals[k] = Vector3::ProjectOnPlane(normal, _tangents[k]).Normalized();
    }
}

void VertexPath::BuildSearchTree() {
    int intervals = VertexCount() - 1;
    // Rounds up so that a short last run gets a chunk too: 100 intervals make 7 chunks, 8 leaves
    // and 16 array entries, of which entry 0 is unused. A single vertex has no intervals and
    // leaves the tree empty, which ProjectOnto checks through _leafCount.
    int chunkCount = (intervals + kChunkIntervals - 1) / kChunkIntervals;
    _leafCount = chunkCount > 0 ? static_cast<int>(std::bit_ceil(static_cast<unsigned>(chunkCount))) : 0;
    // Unused leaves keep an inverted box, infinitely far from every point.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    _tree.assign(2 * _leafCount, Box{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}});
    for (int c = 0; c < chunkCount; ++c) {
        int first = c * kChunkIntervals;
        int last = std::min(first + kChunkIntervals, intervals);
        Box& leaf = _tree[_leafCount + c];
        // The last vertex is included, so neighbouring chunks share one and both ends of each
        // interval lie inside its leaf's box.
        for (int k = first; k <= last; ++k) {
            leaf.min = Min(leaf.min, _vertices[k]);
            leaf.max = Max(leaf.max, _vertices[k]);
        }
    }
    // Counts down because children have higher numbers than their parent and must be finished
    // first.
    for (int node = _leafCount - 1; node >= 1; --node) {
        _tree[node].min = Min(_tree[2 * node].min, _tree[2 * node + 1].min);
        _tree[node].max = Max(_tree[2 * node].max, _tree[2 * node + 1].max);
    }
}

VertexPath::Location VertexPath::Locate(float aDistance, EndOfPathInstruction aRule) const {
    int count = VertexCount();
    if (count < 2) return {0, 0.0f};
    float distance = ApplyEndOfPathInstruction(aDistance, _length, aRule);
    // Finds the first vertex beyond the distance; the one before it starts the interval. The clamp
    // keeps index + 1 valid at the very end: with distances 0, 1, 2 and a distance of 2, index 2
    // becomes 1 and the fraction 1.
    auto above = std::upper_bound(_distances.begin(), _distances.end(), distance);
    int index = std::clamp(static_cast<int>(above - _distances.begin()) - 1, 0, count - 2);
    float span = _distances[index + 1] - _distances[index];
    float fraction = span > 0.0f ? Mathf::Clamp01((distance - _distances[index]) / span) : 0.0f;
    return {index, fraction};
}

Vector3 VertexPath::Blend(const std::vector<Vector3>& aValues, Location aAt) const {
    if (VertexCount() < 2) return aValues.front();
    return Vector3::LerpUnclamped(aValues[aAt.index], aValues[aAt.index + 1], aAt.fraction);
}

Vector3 VertexPath::GetPointAtDistance(float aDistance, EndOfPathInstruction aRule) const {
    return Blend(_vertices, Locate(aDistance, aRule));
}

Vector3 VertexPath::GetDirectionAtDistance(float aDistance, EndOfPathInstruction aRule) const {
    Location at = Locate(aDistance, aRule);
    // A blend of two unit vectors is shorter than 1 unless they agree, so it is normalised again.
    // Opposite vectors can cancel out halfway, and then the interval's start value is used.
    Vector3 direction = Blend(_tangents, at).Normalized();
    return direction == Vector3::Zero() ? _tangents[at.index] : direction;
}

Vector3 VertexPath::GetNormalAtDistance(float aDistance, EndOfPathInstruction aRule) const {
    Location at = Locate(aDistance, aRule);
    Vector3 normal = Blend(_normals, at).Normalized();
    return normal == Vector3::Zero() ? _normals[at.index] : normal;
}

Quaternion VertexPath::GetRotationAtDistance(float aDistance, EndOfPathInstruction aRule) const {
    return Quaternion::LookRotation(GetDirectionAtDistance(aDistance, aRule), GetNormalAtDistance(aDistance, aRule));
}

// The time is scaled before the end rule is applied, so values outside 0 to 1 reach the rule as
// distances: 1.25 on a path of length 8 asks for distance 10.
Vector3 VertexPath::GetPointAtTime(float aTime, EndOfPathInstruction aRule) const {
    return GetPointAtDistance(TimeToDistance(aTime), aRule);
}

Vector3 VertexPath::GetDirectionAtTime(float aTime, EndOfPathInstruction aRule) const {
    return GetDirectionAtDistance(TimeToDistance(aTime), aRule);
}

Vector3 VertexPath::GetNormalAtTime(float aTime, EndOfPathInstruction aRule) const {
    return GetNormalAtDistance(TimeToDistance(aTime), aRule);
}

Quaternion VertexPath::GetRotationAtTime(float aTime, EndOfPathInstruction aRule) const {
    return GetRotationAtDistance(TimeToDistance(aTime), aRule);
}

// The three references carry the best result from chunk to chunk and change only when an interval
// here is strictly closer.
void VertexPath::ScanChunk(int aChunk, Vector3 aPoint, float& aBestSqrDistance, int& aBestInterval,
                           float& aBestT) const {
    int first = aChunk * kChunkIntervals;
    int last = std::min(first + kChunkIntervals, VertexCount() - 1);
    for (int i = first; i < last; ++i) {
        Vector3 start = _vertices[i];
        Vector3 along = _vertices[i + 1] - start;
        float sqrLength = along.SqrMagnitude();
        // Projects the point onto the interval and clamps to its ends; an interval without length
        // counts as its start vertex.
        float t = sqrLength > 0.0f ? Mathf::Clamp01(Vector3::Dot(aPoint - start, along) / sqrLength) : 0.0f;
        float sqrDistance = (start + along * t - aPoint).SqrMagnitude();
        if (sqrDistance < aBestSqrDistance) {
            aBestSqrDistance = sqrDistance;
            aBestInterval = i;
            aBestT = t;
        }
    }
}

VertexPath::Projection VertexPath::ProjectOnto(Vector3 aPoint) const {
    if (_leafCount == 0) return {0.0f, _vertices.front()};
    struct Pending {
        int node;
        float sqrBoxDistance;
    };
    // One pending node per tree level at most, plus the one being opened.
    std::array<Pending, 64> stack;
    int pending = 0;
    auto boxDistance = [&](int aNode) { return SqrDistanceToBox(aPoint, _tree[aNode].min, _tree[aNode].max); };
    stack[pending++] = {1, boxDistance(1)};

    float best = std::numeric_limits<float>::infinity();
    int bestInterval = 0;
    float bestT = 0.0f;
    while (pending > 0) {
        Pending top = stack[--pending];
        // The best distance may have shrunk since this node was pushed, so it is tested again
        // before being opened.
        if (!(top.sqrBoxDistance < best)) continue;
        if (top.node >= _leafCount) {
            ScanChunk(top.node - _leafCount, aPoint, best, bestInterval, bestT);
            continue;
        }
        Pending nearer{2 * top.node, boxDistance(2 * top.node)};
        Pending farther{2 * top.node + 1, boxDistance(2 * top.node + 1)};
        if (farther.sqrBoxDistance < nearer.sqrBoxDistance) std::swap(nearer, farther);
        if (farther.sqrBoxDistance < best) stack[pending++] = farther;
        // Pushed last and so popped first: a close hit found early lets more of the remaining
        // boxes be skipped.
        if (nearer.sqrBoxDistance < best) stack[pending++] = nearer;
    }
    // Distance and point are interpolated with the same fraction, so both describe the same spot
    // on the polyline.
    float distanceAlong = Mathf::LerpUnclamped(_distances[bestInterval], _distances[bestInterval + 1], bestT);
    Vector3 point = Vector3::LerpUnclamped(_vertices[bestInterval], _vertices[bestInterval + 1], bestT);
    return {distanceAlong, point};
}

float VertexPath::GetClosestDistanceAlongPath(Vector3 aPoint) const { return ProjectOnto(aPoint).distanceAlong; }

float VertexPath::GetClosestTimeOnPath(Vector3 aPoint) const {
    return _length > 0.0f ? ProjectOnto(aPoint).distanceAlong / _length : 0.0f;
}

Vector3 VertexPath::GetClosestPointOnPath(Vector3 aPoint) const { return ProjectOnto(aPoint).point; }

} // namespace Engine
