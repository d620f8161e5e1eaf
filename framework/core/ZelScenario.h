#pragma once
// The concrete scenario: a named container of systems.
#include <string>
#include <utility>

#include "framework/core/ZelBaseScenario.h"

namespace Zelkit::Core {

class ZelScenario : public ZelBaseScenario {
public:
    explicit ZelScenario(std::string aName) : ZelBaseScenario(std::move(aName)) {}
};

} // namespace Zelkit::Core
