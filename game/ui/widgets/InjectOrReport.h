#pragma once
// Fills an object's injected members; a member the container cannot give (a scene without that
// object: the Game reports it and skips its registration) is reported and the object goes on
// with what it got, instead of an exception leaving a controller or a view half set up.
#include <string>

#include "framework/inject/InjectError.h"
#include "framework/inject/ZelInject.h"
#include "framework/logging/Z.h"

namespace Velqor {

template <class T>
void InjectOrReport(T& aObject, const char* aWho) {
    try {
        Zelkit::Inject::ZelInject::Inject(aObject);
    } catch (const Zelkit::Inject::InjectError& aError) {
        Zelkit::Core::Z::Assert(true, std::string(aWho) + ": " + aError.what(), "UI");
    }
}

} // namespace Velqor
