#pragma once
// Delayed calls: ZelDelayed::Call(seconds, callback) runs the callback once, after that many
// seconds of scaled game time (a delay of 0 or less fires in the next engine frame). The calls are
// held by the "Delayed Call Scenario", which joins ZelEngine's root at priority -1 on first use.
#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/DelayedCall.h"
#include "framework/core/ZelDelayedCallScenario.h"

namespace Zelkit::Core {

class ZelDelayed {
public:
    ZelDelayed() = delete;

    static const std::shared_ptr<ZelDelayedCallScenario>& Scenario();

    // The scheduled call, kept by the caller only to Kill it; null (with an assertion) when the
    // callback is missing.
    static std::shared_ptr<DelayedCall<>> Call(float aDelay, DelayedCall<>::Process aFunc);

    // The same with one to four arguments, stored now and passed to the callback when it fires.
    template <class TFunc, class... TArgs>
        requires(sizeof...(TArgs) >= 1 && sizeof...(TArgs) <= 4) && std::invocable<TFunc&, TArgs&...>
    static std::shared_ptr<DelayedCall<TArgs...>> Call(float aDelay, TFunc aFunc, TArgs... aArgs) {
        auto call = std::make_shared<DelayedCall<TArgs...>>();
        call->SetProcess(std::move(aFunc)).SetArgumens(std::move(aArgs)...);
        call->delay = aDelay;
        return Schedule(call) ? call : nullptr;
    }

private:
    static bool Schedule(const std::shared_ptr<DelayedCall<>>& aCall);

    static inline bool _isInitialized = false;
    static inline std::shared_ptr<ZelDelayedCallScenario> _scenario;
    // Calls made so far, reused once nobody else holds them (they fired or were removed, and their
    // caller let go), so that a call allocates nothing once as many have been alive at once as ever.
    static inline std::vector<std::shared_ptr<DelayedCall<>>> _calls;
};

} // namespace Zelkit::Core
