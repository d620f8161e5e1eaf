#include "engine/services/ServiceClock.h"

#include <chrono>
#include <random>
#include <string_view>

namespace Engine {

Uuid DrawRandomUuid() {
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t bits = entropy();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    constexpr std::string_view kHex = "0123456789abcdef";
    Uuid id;
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id.text[at++] = '-';
        id.text[at++] = kHex[bytes[i] >> 4];
        id.text[at++] = kHex[bytes[i] & 0x0F];
    }
    return id;
}

std::string RandomUuid() {
    return std::string(DrawRandomUuid().View());
}

ServiceClock ServiceClock::System() {
    ServiceClock clock;
    clock.unixMilliseconds = [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    clock.monotonicSeconds = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    clock.newUuid = &DrawRandomUuid;
    return clock;
}

} // namespace Engine
