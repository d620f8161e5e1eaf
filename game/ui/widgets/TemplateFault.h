#pragma once
// A fault of a view template (a missing reference, a divisor left at 0) reported the first time a
// component meets it, so a per-frame path that skips the broken part does not log every frame.
#include <string>
#include <string_view>

#include "framework/logging/Z.h"

namespace Velqor {

class TemplateFault {
public:
    // Reports aWhat (once) when aFault holds, naming the context object; returns aFault, so a caller
    // can skip the broken step: `if (_noCurve.Check(curve.Empty(), "...", this)) return;`. Pass a
    // literal on per-frame paths: nothing is composed unless the fault is there.
    bool Check(bool aFault, std::string_view aWhat, const Engine::Object* aContext) {
        if (aFault && !_reported) {
            _reported = true;
            Zelkit::Core::Z::Assert(true, std::string(aWhat), "UI", aContext);
        }
        return aFault;
    }

private:
    bool _reported = false;
};

// Elapsed time over a duration for evaluating a curve: 1 (finished) when the duration is not
// positive, so a zero duration ends an animation at once instead of producing NaN.
inline float ElapsedShare(float aElapsed, float aDuration) {
    return aDuration > 0.0f ? aElapsed / aDuration : 1.0f;
}

} // namespace Velqor
