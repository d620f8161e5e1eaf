// A full 1,000-particle effect (2,400 emitted a second, about half a second each, with gravity) advanced
// once a frame, beside a hand-written loop over a plain array doing the same ageing, culling,
// motion and emission. After warm-up a frame must not allocate: every heap allocation of the
// program is counted through the global operator new of bench/support/AllocationCounter.h, and a
// frame that allocates fails the run.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "bench/support/AllocationCounter.h"

namespace {

using Engine::Particle;
using Engine::Vector3;

// At 2,400 a second and 0.5 s of average life the count would settle near 1,200, above this cap,
// so the cap rather than the rate sets the load.
constexpr int kMaxParticles = 1000;
constexpr float kRate = 2400.0f;
constexpr float kLifetimeMin = 0.4f;
constexpr float kLifetimeMax = 0.6f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpread = 45.0f;

void BM_ParticleSystemSimulate(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    Engine::GameObject& object = world.CreateGameObject("Effect");
    // Inactive while the fields are set, so the effect is activated with its full configuration in
    // place.
    object.SetActive(false);
    auto* effect = object.AddComponent<Engine::ParticleSystem>();
    effect->emissionRate = kRate;
    effect->maxParticles = kMaxParticles;
    effect->lifetimeMin = kLifetimeMin;
    effect->lifetimeMax = kLifetimeMax;
    effect->speedMin = 1.0f;
    effect->speedMax = 3.0f;
    effect->spreadAngle = kSpread;
    effect->gravityModifier = 1.0f;
    object.SetActive(true);
    // One simulated second, longer than the 0.6 s maximum lifetime, so the first particles have
    // died and been replaced before allocations are counted.
    for (int i = 0; i < 60; ++i) effect->Simulate(kFrame);

    std::size_t allocations = 0;
    for (auto _ : aState) {
        // Read right around the call, so allocations made elsewhere, such as by the benchmark
        // library, stay out of the sum.
        const std::size_t before = gAllocations;
        effect->Simulate(kFrame);
        allocations += gAllocations - before;
        benchmark::DoNotOptimize(effect->Particles().data());
    }
    aState.counters["particles"] = static_cast<double>(effect->Particles().size());
    aState.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) aState.SkipWithError("a frame of particle simulation allocated");
}
BENCHMARK(BM_ParticleSystemSimulate);

void BM_HandWrittenLoopBaseline(benchmark::State& aState) {
    std::vector<Particle> particles;
    // Emission stops at this capacity and erase_if keeps it, so push_back never reallocates.
    particles.reserve(kMaxParticles);
    std::minstd_rand random(1);
    // Scales the generator's integer range to 0 through 1.
    auto value = [&] {
        return static_cast<float>(random() - std::minstd_rand::min()) /
               static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    };
    // Fraction of a particle still owed, carried from frame to frame.
    float debt = 0.0f;
    const Vector3 pull{0.0f, -9.81f * kFrame, 0.0f};
    auto frame = [&] {
        for (Particle& p : particles) p.age += kFrame;
        std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
        for (Particle& p : particles) {
            // Velocity changes first, so the position step already includes this frame's gravity.
            // Particles emitted below first move in the next frame.
            p.velocity += pull;
            p.position += p.velocity * kFrame;
        }
        debt += kRate * kFrame;
        int count = std::min(static_cast<int>(debt), kMaxParticles - static_cast<int>(particles.size()));
        // Drops every whole particle, including those the cap refused, so no backlog bursts out
        // later: a debt of 40.5 with 10 free slots emits 10 and keeps 0.5.
        debt -= std::floor(debt);
        const float spread = kSpread * Engine::Mathf::Deg2Rad;
        for (int i = 0; i < count; ++i) {
            // Uniform in the cosine, from about 0.707 at 45 degrees to 1, which spreads directions
            // evenly over the cone's solid angle around +Y; a uniform angle would crowd the axis.
            float cosine = std::cos(spread) + (1.0f - std::cos(spread)) * value();
            float sine = std::sqrt(1.0f - cosine * cosine);
            float around = 2.0f * Engine::Mathf::PI * value();
            // Gives 1 to 3, the speedMin and speedMax set on the effect above.
            float speed = 1.0f + 2.0f * value();
            Particle p;
            p.velocity = Vector3{sine * std::cos(around), cosine, sine * std::sin(around)} * speed;
            p.lifetime = kLifetimeMin + (kLifetimeMax - kLifetimeMin) * value();
            particles.push_back(p);
        }
    };
    for (int i = 0; i < 60; ++i) frame();
    for (auto _ : aState) {
        frame();
        benchmark::DoNotOptimize(particles.data());
    }
    aState.counters["particles"] = static_cast<double>(particles.size());
}
BENCHMARK(BM_HandWrittenLoopBaseline);

} // namespace

BENCHMARK_MAIN();
