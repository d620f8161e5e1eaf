#pragma once
// The one failure the framework throws: a registration, resolution or injection that cannot be
// done. These are programming errors; the message says which, and a failed registration carries
// the underlying failure as its nested cause (std::rethrow_if_nested).
#include <stdexcept>
#include <string>

namespace Zelkit::Inject {

class InjectError : public std::runtime_error {
public:
    explicit InjectError(const std::string& aMessage) : std::runtime_error(aMessage) {}
};

} // namespace Zelkit::Inject
