#pragma once
// One-shot callbacks (OnLoaded, OnShowComplete, OnRelease ...): stored once, run once, cleared.
// The callback is taken out before it runs, so a new one that it stores for the next time stays.
#include <functional>
#include <utility>

namespace Velqor {

template <class... TArgs>
void RunOnce(std::function<void(TArgs...)>& aCallback, TArgs... aArgs) {
    if (!aCallback) return;
    std::function<void(TArgs...)> callback = std::move(aCallback);
    aCallback = nullptr;
    callback(aArgs...);
}

} // namespace Velqor
