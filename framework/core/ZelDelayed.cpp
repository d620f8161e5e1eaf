/*
 * Keeps a pool of argumentless calls and feeds scheduled calls to one scenario, which joins the
 * root when first asked for. Call refills a free pool entry or grows the pool, then hands it to
 * Schedule; Kill reaches the same scenario again.
 */
#include "framework/core/ZelDelayed.h"

#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"

namespace Zelkit::Core {

const std::shared_ptr<ZelDelayedCallScenario>& ZelDelayed::Scenario() {
    if (!_isInitialized) {
        _scenario = ZelEngine::Add<ZelDelayedCallScenario>(-1);
        _isInitialized = true;
    }
    return _scenario;
}

std::shared_ptr<DelayedCall<>> ZelDelayed::Call(float aDelay, DelayedCall<>::Process aFunc) {
    std::shared_ptr<DelayedCall<>> call;
    // A count of one means that _calls alone holds the call: it is neither scheduled, queued nor
    // kept by a caller, so refilling it changes nobody's call.
    for (const std::shared_ptr<DelayedCall<>>& kept : _calls)
        if (kept.use_count() == 1) {
            call = kept;
            break;
        }
    if (!call) call = _calls.emplace_back(std::make_shared<DelayedCall<>>());
    call->SetProcess(std::move(aFunc));
    call->delay = aDelay;
    return Schedule(call) ? call : nullptr;
}

bool ZelDelayed::Schedule(const std::shared_ptr<DelayedCall<>>& aCall) {
    if (!aCall->HasProcess()) {
        Z::Assert(true, "A delayed call needs a callback; it was not scheduled.", "ZelDelayed");
        return false;
    }
    Scenario()->Add(aCall);
    return true;
}

void DelayedCall<>::Kill() {
    // The lock yields null when no shared_ptr owns this object, and Kill then does nothing.
    if (std::shared_ptr<DelayedCall<>> self = weak_from_this().lock()) ZelDelayed::Scenario()->Remove(self);
}

} // namespace Zelkit::Core
