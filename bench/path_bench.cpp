// Closest distance along a 2,000-vertex path, the query every rider makes each frame, beside a
// plain scan of every interval in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/path/VertexPath.h"

namespace {

using Engine::BezierPath;
using Engine::Vector3;
using Engine::VertexPath;

constexpr int kVertices = 2000;

// A winding, rolling track about 200 units long, sampled into 2,000 vertices.
const VertexPath& Track() {
    static const VertexPath track = [] {
        BezierPath shape({{{0, 0, 0}}, {{12, 2, 33}}, {{-10, 5, 65}}, {{8, 1, 104}}, {{-6, 3, 143}}, {{0, 0, 180}}},
                         false, Engine::ControlMode::Automatic);
        float length = VertexPath(shape, 0.05f).Length();
        return VertexPath(shape, length / (kVertices - 1));
    }();
    return track;
}

// Rider-like query points: somewhere along the track, within a road's width of it.
const std::vector<Vector3>& Queries() {
    static const std::vector<Vector3> queries = [] {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> along(0.0f, Track().Length());
        std::uniform_real_distribution<float> offset(-6.0f, 6.0f);
        std::vector<Vector3> points;
        for (int i = 0; i < 1024; ++i) {
            float d = along(random);
            Vector3 onPath = Track().GetPointAtDistance(d, Engine::EndOfPathInstruction::Stop);
            Vector3 side = Track().GetNormalAtDistance(d, Engine::EndOfPathInstruction::Stop);
            points.push_back(onPath + side * offset(random) + Vector3(0, offset(random) * 0.25f, 0));
        }
        return points;
    }();
    return queries;
}

// The baseline: project onto every interval and keep the nearest.
float BruteForceClosestDistance(const VertexPath& aPath, Vector3 aPoint) {
    const std::vector<Vector3>& v = aPath.Vertices();
    const std::vector<float>& distances = aPath.Distances();
    float best = std::numeric_limits<float>::infinity();
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        Vector3 along = v[i + 1] - v[i];
        float sqrLength = along.SqrMagnitude();
        float t = sqrLength > 0.0f ? Engine::Mathf::Clamp01(Vector3::Dot(aPoint - v[i], along) / sqrLength) : 0.0f;
        float sqrDistance = (v[i] + along * t - aPoint).SqrMagnitude();
        if (sqrDistance < best) {
            best = sqrDistance;
            bestDistance = distances[i] + (distances[i + 1] - distances[i]) * t;
        }
    }
    return bestDistance;
}

void BM_ClosestDistance_VertexPath(benchmark::State& aState) {
    const VertexPath& path = Track();
    const std::vector<Vector3>& queries = Queries();
    // A fast wrong answer measures nothing: both must find the same place.
    for (const Vector3& q : queries) {
        if (std::fabs(path.GetClosestDistanceAlongPath(q) - BruteForceClosestDistance(path, q)) > 1e-3f) {
            aState.SkipWithError("the search and the full scan disagree");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : aState) {
        benchmark::DoNotOptimize(path.GetClosestDistanceAlongPath(queries[next]));
        next = (next + 1) % queries.size();
    }
    aState.counters["vertices"] = static_cast<double>(path.VertexCount());
}

void BM_ClosestDistance_BruteForceBaseline(benchmark::State& aState) {
    const VertexPath& path = Track();
    const std::vector<Vector3>& queries = Queries();
    std::size_t next = 0;
    for (auto _ : aState) {
        benchmark::DoNotOptimize(BruteForceClosestDistance(path, queries[next]));
        next = (next + 1) % queries.size();
    }
    aState.counters["vertices"] = static_cast<double>(path.VertexCount());
}

BENCHMARK(BM_ClosestDistance_VertexPath);
BENCHMARK(BM_ClosestDistance_BruteForceBaseline);

} // namespace

BENCHMARK_MAIN();
