#pragma once
// The engine's one seedable uniform generator.
#include <cstdint>

namespace Engine {

class Random {
public:
    static void Seed(std::uint64_t aSeed);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [aMin, aMax], both ends included.
    static float Range(float aMin, float aMax);
    // Uniform integer in [aMin, aMax); returns aMin when the range is empty.
    static int Range(int aMin, int aMax);
    static std::uint32_t NextUInt();
};

} // namespace Engine
