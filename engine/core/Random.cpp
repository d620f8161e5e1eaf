/*
 * Draws floats and integers from one Mersenne Twister shared by all callers, so each draw shifts
 * the sequence the next caller sees.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine {

namespace {
std::mt19937& Generator() {
    // Built on first use with a fixed seed, so runs that never call Seed repeat the same sequence.
    static std::mt19937 generator{5489u};
    return generator;
}
} // namespace

// Folds the upper half into the lower, as the generator takes only 32 bits.
void Random::Seed(std::uint64_t aSeed) { Generator().seed(static_cast<std::mt19937::result_type>(aSeed ^ (aSeed >> 32))); }

std::uint32_t Random::NextUInt() { return Generator()(); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    constexpr std::uint32_t kSteps = (1u << 24) - 1u;
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(kSteps);
}

float Random::Range(float aMin, float aMax) { return aMin + (aMax - aMin) * Value(); }

int Random::Range(int aMin, int aMax) {
    if (aMax <= aMin) return aMin;
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<long long> d(aMin, static_cast<long long>(aMax) - 1);
    return static_cast<int>(d(Generator()));
}

} // namespace Engine
