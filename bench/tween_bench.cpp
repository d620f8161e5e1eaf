// 1,000 running tweens (half floats, half vectors, every ease) advanced once a frame, beside a
// hand-written loop doing the same interpolations; the ratio of the two is printed at the end.
// After warm-up a frame of tween updates must not allocate: every heap allocation of the program
// is counted through the global operator new of bench/support/AllocationCounter.h, and a frame that allocates fails the run.
#include <cstdlib>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenModule.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Engine::Ease;
using Engine::Vector3;

constexpr int kTweenCount = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// Frames between restarts: 4 s, shorter than every tween, so all of them run on every frame.
constexpr int kFramesPerRun = 240;

const Ease kEases[] = {Ease::Linear,     Ease::InSine,      Ease::OutSine,       Ease::InOutSine,
                       Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad,     Ease::InCubic,
                       Ease::OutCubic,   Ease::InOutCubic,  Ease::InCircular,    Ease::OutCircular,
                       Ease::InOutCircular, Ease::InBack,   Ease::OutBack,       Ease::InOutBack};

Ease EaseOf(int aIndex) { return kEases[aIndex % 16]; }
float DurationOf(int aIndex) { return 4.5f + static_cast<float>(aIndex % 10) * 0.5f; }
float FloatGoal(int aIndex) { return static_cast<float>(aIndex % 7) - 3.0f; }
Vector3 VectorGoal(int aIndex) { return {static_cast<float>(aIndex % 5), 60.0f, -static_cast<float>(aIndex % 3)}; }

// What the tweens animate: as many floats as vectors.
struct Values {
    std::vector<float> floats = std::vector<float>(kTweenCount / 2, 0.0f);
    std::vector<Vector3> vectors = std::vector<Vector3>(kTweenCount / 2);

    void Reset() {
        std::fill(floats.begin(), floats.end(), 0.0f);
        std::fill(vectors.begin(), vectors.end(), Vector3());
    }
};

void FailOnAllocations(benchmark::State& aState, std::size_t aAllocations) {
    aState.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(aAllocations), benchmark::Counter::kAvgIterations);
    if (aAllocations != 0) aState.SkipWithError("a frame of tween updates allocated");
}

// The baseline: the same interpolations written out by hand over plain arrays.
struct HandTween {
    float start;
    float goal;
    float duration;
    float elapsed;
    Ease ease;
};

struct HandVectorTween {
    Vector3 start;
    Vector3 goal;
    float duration;
    float elapsed;
    Ease ease;
};

void BM_HandWrittenLoopBaseline(benchmark::State& aState) {
    Values values;
    std::vector<HandTween> floats;
    std::vector<HandVectorTween> vectors;
    auto restart = [&] {
        values.Reset();
        floats.clear();
        vectors.clear();
        for (int i = 0; i < kTweenCount / 2; ++i) {
            floats.push_back({values.floats[i], FloatGoal(i), DurationOf(i), 0.0f, EaseOf(i)});
            vectors.push_back({values.vectors[i], VectorGoal(i), DurationOf(i + 1), 0.0f, EaseOf(i + 1)});
        }
    };
    restart();
    int frame = 0;
    for (auto _ : aState) {
        if (frame == kFramesPerRun) {
            aState.PauseTiming();
            restart();
            frame = 0;
            aState.ResumeTiming();
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            HandTween& t = floats[i];
            t.elapsed += kFrame;
            float progress = t.elapsed >= t.duration ? 1.0f : t.elapsed / t.duration;
            values.floats[i] = t.start + (t.goal - t.start) * Engine::Evaluate(t.ease, progress);
        }
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            HandVectorTween& t = vectors[i];
            t.elapsed += kFrame;
            float progress = t.elapsed >= t.duration ? 1.0f : t.elapsed / t.duration;
            values.vectors[i] = t.start + (t.goal - t.start) * Engine::Evaluate(t.ease, progress);
        }
        benchmark::DoNotOptimize(values.floats.data());
        benchmark::DoNotOptimize(values.vectors.data());
        benchmark::ClobberMemory();
        ++frame;
    }
    aState.SetItemsProcessed(aState.iterations() * kTweenCount);
}
BENCHMARK(BM_HandWrittenLoopBaseline);

void BM_TweenModuleUpdate(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    Engine::TweenModule& module = world.AddModule<Engine::TweenModule>(world);
    Values values;
    std::vector<Engine::TweenHandle> handles;
    auto restart = [&] {
        for (auto& handle : handles) handle->Kill();
        handles.clear();
        module.Update(0.0f);  // releases the killed tweens
        values.Reset();
        for (int i = 0; i < kTweenCount / 2; ++i) {
            float& f = values.floats[i];
            handles.push_back(Engine::Tween::To([&f] { return f; }, [&f](float v) { f = v; }, FloatGoal(i), DurationOf(i))
                                  ->SetEase(EaseOf(i)));
            Vector3& v = values.vectors[i];
            handles.push_back(Engine::Tween::To([&v] { return v; }, [&v](Vector3 x) { v = x; }, VectorGoal(i), DurationOf(i + 1))
                                  ->SetEase(EaseOf(i + 1)));
        }
    };
    bool allRan = true;
    auto checkAllRunning = [&] {
        for (const auto& handle : handles) allRan = allRan && handle->IsActive();
    };
    // Warm-up: the module's lists reach their size once.
    restart();
    module.Update(kFrame);
    restart();
    std::size_t allocations = 0;
    int frame = 0;
    for (auto _ : aState) {
        if (frame == kFramesPerRun) {
            aState.PauseTiming();
            checkAllRunning();
            restart();
            frame = 0;
            aState.ResumeTiming();
        }
        const std::size_t before = gAllocations;
        module.Update(kFrame);
        allocations += gAllocations - before;
        ++frame;
    }
    checkAllRunning();
    aState.SetItemsProcessed(aState.iterations() * kTweenCount);
    FailOnAllocations(aState, allocations);
    if (!allRan) aState.SkipWithError("a tween ended before the run restarted");
}
BENCHMARK(BM_TweenModuleUpdate);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"BM_TweenModuleUpdate", "BM_HandWrittenLoopBaseline", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
