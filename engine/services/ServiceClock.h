#pragma once
// The clocks and the id source of the service clients, passed in so that tests can fix them and
// assert exact queue lines. System() reads the real clocks and draws v4 UUIDs from entropy
// (identities must differ between installs, whatever seed a run is given).
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

struct ServiceClock {
    std::function<std::int64_t()> unixMilliseconds;
    std::function<double()> monotonicSeconds;
    std::function<std::string()> newUuid;

    static ServiceClock System();
};

// A random version 4 UUID in its 36-character text form.
std::string RandomUuid();

} // namespace Engine
