/*
 * Sends a copy back to its container and announces each move in or out of the pool: the one-shot
 * callback first, then the event, then the change of active state.
 */
#include "framework/pools/ZelPoolable.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"
#include "framework/pools/ZelPoolContainer.h"

namespace Zelkit::Pools {

using Core::Z;

ZelPoolable& ZelPoolable::ReturnToPool() {
    if (_pool != nullptr) _pool->Add(this);
    else Z::Editor::Warning("Object `" + GetGameObject().Name() + "` is not polled and trying to returning to the pool.", this);
    return *this;
}

ZelPoolable& ZelPoolable::OnExtracted(Callback aCallback) {
    _extractedCallback = std::move(aCallback);
    return *this;
}

ZelPoolable& ZelPoolable::OnReturned(Callback aCallback) {
    _returnedCallback = std::move(aCallback);
    return *this;
}

void ZelPoolable::ExtractedFromPool() {
    // Taken out first: the callback may replace itself for the next time.
    if (Callback callback = std::exchange(_extractedCallback, nullptr)) callback();
    EventExtractedFromPool.Invoke();
    GetGameObject().SetActive(true);
}

void ZelPoolable::ReturnedToPool() {
    // The callback and the listeners run before this call deactivates the object, so they can
    // still work with it while it is active.
    if (Callback callback = std::exchange(_returnedCallback, nullptr)) callback();
    EventPlacedToPool.Invoke();
    GetGameObject().SetActive(false);
}

void ZelPoolable::OnDestroy() {
    // The container drops its record of this copy; an object without a pool has nothing to unlink.
    if (_pool != nullptr) _pool->Forget(*this);
    _pool = nullptr;
}

} // namespace Zelkit::Pools
