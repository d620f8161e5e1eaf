/*
 * Builds version 4 UUIDs and supplies the real clocks. MakeUuid depends only on its 128 bits, so
 * fixed input gives a fixed id. RandomUuid feeds it from the entropy device, while the newUuid
 * function that System installs feeds it from a generator seeded once.
 */
#include "engine/services/ServiceClock.h"

#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <string_view>

namespace Engine {

Uuid MakeUuid(std::uint64_t aHigh, std::uint64_t aLow) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t k = 0; k < 8; ++k) {
        bytes[k] = static_cast<std::uint8_t>(aHigh >> (8 * k));
        bytes[8 + k] = static_cast<std::uint8_t>(aLow >> (8 * k));
    }
    // Only the marked bits are replaced: a byte 6 of 0xAB becomes 0x4B, and a byte 8 of 0xFF
    // becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    constexpr std::string_view kHex = "0123456789abcdef";
    Uuid id;
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes group the digits 8-4-4-4-12; 32 digits and 4 hyphens fill the
        // 36 characters exactly.
        if (i == 4 || i == 6 || i == 8 || i == 10) id.text[at++] = '-';
        id.text[at++] = kHex[bytes[i] >> 4];
        id.text[at++] = kHex[bytes[i] & 0x0F];
    }
    return id;
}

std::string RandomUuid() {
    std::random_device entropy;
    auto draw64 = [&] { return (std::uint64_t{entropy()} << 32) | entropy(); };
    const std::uint64_t high = draw64();
    return std::string(MakeUuid(high, draw64()).View());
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
    // Drawing every id from the system's entropy costs tens of microseconds; a generator seeded
    // from it once makes ids that differ between installs as well.
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
    // Shared, so copies of the clock continue one sequence; a generator captured by value would be
    // copied along and repeat the same ids.
    auto generator = std::make_shared<std::mt19937_64>(seed);
    clock.newUuid = [generator] {
        // Drawn in its own statement because the evaluation order of two arguments is unspecified.
        const std::uint64_t high = (*generator)();
        return MakeUuid(high, (*generator)());
    };
    return clock;
}

} // namespace Engine
