#include "framework/inject/ZelAbstractBootstrapper.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/inject/InjectError.h"
#include "framework/inject/ZelInject.h"
#include "framework/inject/ZelInjectContainer.h"
#include "framework/logging/Z.h"

namespace Zelkit::Inject {

namespace {

// The error's message followed by its nested causes.
std::string Describe(const std::exception& aError) {
    std::string text = aError.what();
    try {
        std::rethrow_if_nested(aError);
    } catch (const std::exception& aCause) {
        text += " (" + Describe(aCause) + ")";
    } catch (...) {
    }
    return text;
}

} // namespace

void ZelAbstractBootstrapper::OnCreate() {
    auto container = std::make_shared<ZelInjectContainer>();
    ZelInject::SetInjector(container);
    // A registration error ends the configuration, not the engine's creation of the scene; as a
    // programming error it is reported whatever the log's verbosity.
    try {
        Configure(*container);
    } catch (const InjectError& aError) {
        Core::Z::Assert(true, Describe(aError), "ZelAbstractBootstrapper", this);
    }
}

} // namespace Zelkit::Inject
