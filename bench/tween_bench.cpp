// Running tweens (half floats, half vectors, every ease) advanced once a frame, at 1,000 and 10,000,
// beside a hand-written loop doing the same interpolations over plain arrays; and the cost of
// starting a tween against one tween's update. The module's values are checked against the
// hand-written loop's after every run of frames: both must write the same numbers.
// Every heap allocation of the program is counted through the global operator new of
// bench/support/AllocationCounter.h: after warm-up a frame of tween updates, or a start, that
// allocates fails the run.
#include <algorithm>
#include <cstring>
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
    explicit Values(int aTweenCount) : floats(aTweenCount / 2, 0.0f), vectors(aTweenCount / 2) {}

    void Reset() {
        std::fill(floats.begin(), floats.end(), 0.0f);
        std::fill(vectors.begin(), vectors.end(), Vector3());
    }
    // Bit for bit: both sides do the same arithmetic in the same order.
    bool operator==(const Values& aOther) const {
        return floats.size() == aOther.floats.size() && vectors.size() == aOther.vectors.size() &&
               std::memcmp(floats.data(), aOther.floats.data(), floats.size() * sizeof(float)) == 0 &&
               std::memcmp(vectors.data(), aOther.vectors.data(), vectors.size() * sizeof(Vector3)) == 0;
    }

    std::vector<float> floats;
    std::vector<Vector3> vectors;
};

int TweenCount(const benchmark::State& aState) { return static_cast<int>(aState.range(0)); }

void CountAllocations(benchmark::State& aState, const char* aCounter, std::size_t aAllocations, double aPerIteration,
                      const char* aError) {
    aState.counters[aCounter] = benchmark::Counter(static_cast<double>(aAllocations) / aPerIteration,
                                                   benchmark::Counter::kAvgIterations);
    if (aAllocations != 0) aState.SkipWithError(aError);
}

// The baseline: the same interpolations written out by hand over plain arrays.
class HandWrittenTweens {
public:
    explicit HandWrittenTweens(int aTweenCount) : values(aTweenCount) {
        _floats.reserve(aTweenCount / 2);
        _vectors.reserve(aTweenCount / 2);
    }

    void Restart() {
        values.Reset();
        _floats.clear();
        _vectors.clear();
        for (int i = 0; i < static_cast<int>(values.floats.size()); ++i) {
            _floats.push_back({values.floats[i], FloatGoal(i), DurationOf(i), 0.0f, EaseOf(i)});
            _vectors.push_back({values.vectors[i], VectorGoal(i), DurationOf(i + 1), 0.0f, EaseOf(i + 1)});
        }
    }

    void Step() {
        for (std::size_t i = 0; i < _floats.size(); ++i) {
            FloatTween& t = _floats[i];
            t.elapsed += kFrame;
            float progress = t.elapsed >= t.duration ? 1.0f : t.elapsed / t.duration;
            values.floats[i] = t.start + (t.goal - t.start) * Engine::Evaluate(t.ease, progress);
        }
        for (std::size_t i = 0; i < _vectors.size(); ++i) {
            VectorTween& t = _vectors[i];
            t.elapsed += kFrame;
            float progress = t.elapsed >= t.duration ? 1.0f : t.elapsed / t.duration;
            values.vectors[i] = t.start + (t.goal - t.start) * Engine::Evaluate(t.ease, progress);
        }
    }

    Values values;

private:
    struct FloatTween {
        float start;
        float goal;
        float duration;
        float elapsed;
        Ease ease;
    };
    struct VectorTween {
        Vector3 start;
        Vector3 goal;
        float duration;
        float elapsed;
        Ease ease;
    };

    std::vector<FloatTween> _floats;
    std::vector<VectorTween> _vectors;
};

// The same tweens on a world's TweenModule, started as game code starts them.
class ModuleTweens {
public:
    explicit ModuleTweens(int aTweenCount)
        : values(aTweenCount), _module(_world.AddModule<Engine::TweenModule>(_world)) {
        _world.MakeCurrent();
        _handles.reserve(aTweenCount);
    }

    // Starts every tween from the values' start.
    void Start() {
        values.Reset();
        for (int i = 0; i < static_cast<int>(values.floats.size()); ++i) {
            float& f = values.floats[i];
            _handles.push_back(Engine::Tween::To([&f] { return f; }, [&f](float v) { f = v; }, FloatGoal(i), DurationOf(i))
                                   .SetEase(EaseOf(i)));
            Vector3& v = values.vectors[i];
            _handles.push_back(Engine::Tween::To([&v] { return v; }, [&v](Vector3 x) { v = x; }, VectorGoal(i), DurationOf(i + 1))
                                   .SetEase(EaseOf(i + 1)));
        }
    }
    // Kills every tween and lets the module release them.
    void Stop() {
        for (auto& handle : _handles) handle.Kill();
        _handles.clear();
        _module.Update(0.0f);
    }
    void Restart() {
        Stop();
        Start();
    }
    void Step() { _module.Update(kFrame); }
    bool AllActive() const {
        return std::all_of(_handles.begin(), _handles.end(), [](const auto& aHandle) { return aHandle.IsActive(); });
    }

    Values values;

private:
    Engine::World _world;
    Engine::TweenModule& _module;
    std::vector<Engine::TweenHandle> _handles;
};

// The hand-written loop's values after one run of frames, which every run of the module must match.
Values ExpectedAfterRun(int aTweenCount) {
    HandWrittenTweens hand(aTweenCount);
    hand.Restart();
    for (int frame = 0; frame < kFramesPerRun; ++frame) hand.Step();
    return hand.values;
}

void BM_HandWrittenLoopBaseline(benchmark::State& aState) {
    HandWrittenTweens tweens(TweenCount(aState));
    const Values expected = ExpectedAfterRun(TweenCount(aState));
    bool sameValues = true;
    tweens.Restart();
    int frame = 0;
    for (auto _ : aState) {
        if (frame == kFramesPerRun) {
            aState.PauseTiming();
            sameValues = sameValues && tweens.values == expected;
            tweens.Restart();
            frame = 0;
            aState.ResumeTiming();
        }
        tweens.Step();
        benchmark::DoNotOptimize(tweens.values.floats.data());
        benchmark::DoNotOptimize(tweens.values.vectors.data());
        benchmark::ClobberMemory();
        ++frame;
    }
    aState.SetItemsProcessed(aState.iterations() * TweenCount(aState));
    if (!sameValues) aState.SkipWithError("a run of the hand-written loop ended on other values");
}
BENCHMARK(BM_HandWrittenLoopBaseline)->Arg(1000)->Arg(10000);

void BM_TweenModuleUpdate(benchmark::State& aState) {
    const int count = TweenCount(aState);
    ModuleTweens tweens(count);
    const Values expected = ExpectedAfterRun(count);
    // Warm-up, and a first whole run checked against the hand-written loop.
    tweens.Start();
    for (int frame = 0; frame < kFramesPerRun; ++frame) tweens.Step();
    bool sameValues = tweens.values == expected;
    bool allRan = tweens.AllActive();
    tweens.Restart();
    std::size_t allocations = 0;
    int frame = 0;
    for (auto _ : aState) {
        if (frame == kFramesPerRun) {
            aState.PauseTiming();
            sameValues = sameValues && tweens.values == expected;
            allRan = allRan && tweens.AllActive();
            tweens.Restart();
            frame = 0;
            aState.ResumeTiming();
        }
        const std::size_t before = gAllocations;
        tweens.Step();
        allocations += gAllocations - before;
        ++frame;
    }
    aState.SetItemsProcessed(aState.iterations() * count);
    CountAllocations(aState, "allocs/frame", allocations, 1.0, "a frame of tween updates allocated");
    if (!allRan) aState.SkipWithError("a tween ended before the run restarted");
    if (!sameValues) aState.SkipWithError("the tweens wrote other values than the hand-written loop");
}
BENCHMARK(BM_TweenModuleUpdate)->Arg(1000)->Arg(10000);

// Each iteration starts as many tweens as a frame of BM_TweenModuleUpdate advances, so the ratio of
// the two is one start against one tween's update. Stopping them again is not timed.
void BM_TweenStart(benchmark::State& aState) {
    const int count = TweenCount(aState);
    ModuleTweens tweens(count);
    // Warm-up: the module's storage reaches its size once.
    tweens.Start();
    tweens.Stop();
    std::size_t allocations = 0;
    for (auto _ : aState) {
        const std::size_t before = gAllocations;
        tweens.Start();
        allocations += gAllocations - before;
        aState.PauseTiming();
        if (!tweens.AllActive()) aState.SkipWithError("a started tween is not running");
        tweens.Stop();
        aState.ResumeTiming();
    }
    aState.SetItemsProcessed(aState.iterations() * count);
    CountAllocations(aState, "allocs/start", allocations, count, "starting a tween allocated");
}
BENCHMARK(BM_TweenStart)->Arg(1000);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({
        {"BM_TweenModuleUpdate/1000", "BM_HandWrittenLoopBaseline/1000", " (goal: within 1.5x)", 1.5},
        {"BM_TweenModuleUpdate/10000", "BM_HandWrittenLoopBaseline/10000", " (goal: within 1.5x)", 1.5},
        {"BM_TweenStart/1000", "BM_TweenModuleUpdate/1000", " (one start against one tween's update; goal: within 6x)", 6.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
