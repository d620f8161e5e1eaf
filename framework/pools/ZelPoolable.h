#pragma once
// The component every pooled copy carries: it knows its container and announces when it leaves
// and enters the pool (events for any number of listeners, one-shot callbacks for the next time).
#include <functional>

#include "engine/core/Component.h"
#include "framework/core/Event.h"

namespace Zelkit::Pools {

class ZelPoolContainer;

class ZelPoolable : public Engine::Component {
public:
    using Callback = std::function<void()>;

    Event<> EventExtractedFromPool;
    Event<> EventPlacedToPool;

    // The container that made this copy; null for an object no pool made, and once the container
    // or this object is gone.
    ZelPoolContainer* Pool() const { return _pool; }
    // True while the copy waits in its container's stack.
    bool IsInPool() const { return _isInPool; }

    ZelPoolable& ReturnToPool();
    // Each replaces the callback of its kind; it fires on the next transition of that kind only.
    ZelPoolable& OnExtracted(Callback aCallback);
    ZelPoolable& OnReturned(Callback aCallback);

    // Called by the container: callbacks, then activation / deactivation.
    void ExtractedFromPool();
    void ReturnedToPool();

protected:
    void OnDestroy() override;

private:
    friend class ZelPoolContainer;

    ZelPoolContainer* _pool = nullptr;
    bool _isInPool = false;
    Callback _extractedCallback;
    Callback _returnedCallback;
};

} // namespace Zelkit::Pools
