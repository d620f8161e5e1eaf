#include "framework/utils/ZelRandom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/services/ServiceClock.h"

namespace Zelkit::Utils {

int ZelRandom::Range(int aLower, int aUpper) {
    // The span is taken in 64 bits so that wide ranges do not overflow; the rounded float
    // product can overshoot a span beyond 2^24 slightly, hence the clamp.
    const float span = static_cast<float>(static_cast<std::int64_t>(aUpper) - aLower);
    const auto offset = static_cast<std::int64_t>(std::nearbyint(Engine::Random::Value() * span));
    const std::int64_t value = aLower + offset;
    return static_cast<int>(std::clamp<std::int64_t>(value, std::min(aLower, aUpper), std::max(aLower, aUpper)));
}

float ZelRandom::Range(float aLower, float aUpper) { return aLower + (aUpper - aLower) * Engine::Random::Value(); }

float ZelRandom::Range(Engine::Vector2 aValue) { return Range(aValue.x, aValue.y); }

std::string ZelRandom::GetGuidDefault() { return Engine::RandomUuid(); }

std::string ZelRandom::GetGuid() {
    const auto elapsed = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    const int first = Range(0, 1000000);
    const int second = Range(0, 1000000);
    return fmt::format("{}-{}-{}", seconds, first, second);
}

} // namespace Zelkit::Utils
