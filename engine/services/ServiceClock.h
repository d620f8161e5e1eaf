#pragma once
// The clocks and the id source of the service clients, passed in so that tests can fix them and
// assert exact queue lines. System() reads the real clocks and draws v4 UUIDs from a generator
// seeded from entropy (identities must differ between installs, whatever seed a run is given).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// A UUID in its 36-character text form, held by value (no heap string per id drawn).
struct Uuid {
    std::array<char, 36> text{};

    std::string_view View() const { return {text.data(), text.size()}; }
};

struct ServiceClock {
    std::function<std::int64_t()> unixMilliseconds;
    std::function<double()> monotonicSeconds;
    std::function<Uuid()> newUuid;

    static ServiceClock System();
};

// The version 4 UUID made of these 128 random bits (six of them give way to its version and variant).
Uuid MakeUuid(std::uint64_t aHigh, std::uint64_t aLow);
// A version 4 UUID drawn from the system's entropy, in its text form.
std::string RandomUuid();

} // namespace Engine
