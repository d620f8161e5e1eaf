#pragma once
#include <cstdint>

namespace Zelkit::Json {

// Kind of a node in the binary form; written as one byte.
enum class ZelJSONBinaryTag : std::int32_t {
    Array = 1,
    Object = 2,
    Value = 3,
    IntValue = 4,
    DoubleValue = 5,
    BoolValue = 6,
    FloatValue = 7,
};

} // namespace Zelkit::Json
