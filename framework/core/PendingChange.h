#pragma once
// A change to a list that was asked for while the list was locked; it is replayed on the last unlock.
#include <cstdint>

namespace Zelkit::Core {

enum class PendingChange : std::int32_t { Add = 0, Remove = 1 };

} // namespace Zelkit::Core
