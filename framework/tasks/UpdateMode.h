#pragma once
#include <cstdint>

namespace Zelkit::Tasks {

// Who steps a started task manager: the shared scenario every frame, or its owner.
enum class UpdateMode : std::int32_t { Auto = 0, Manual = 1 };

} // namespace Zelkit::Tasks
