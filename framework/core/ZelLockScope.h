#pragma once
// Holds a lock (of a scenario, a node list, the delayed calls) for a scope. Call Unlock() at the
// end of the normal path, so that a failure while the queued changes are applied reaches the
// caller. When the scope is left by an exception instead, the destructor still unlocks, so the
// changes queued meanwhile are applied rather than stranded; a failure among those is logged,
// since a second exception cannot leave a destructor.
#include <exception>

#include "framework/logging/Z.h"

namespace Zelkit::Core {

template <class TLockable>
class ZelLockScope {
public:
    explicit ZelLockScope(TLockable& aLockable) : _lockable(aLockable) { _lockable.Lock(); }
    ZelLockScope(const ZelLockScope&) = delete;
    ZelLockScope& operator=(const ZelLockScope&) = delete;

    ~ZelLockScope() {
        if (!_locked) return;
        try {
            _lockable.Unlock();
        } catch (const std::exception& aError) {
            Z::Error(Z::Format("A queued change failed while unwinding: {0}", aError.what()), "ZelLockScope");
        } catch (...) {
            Z::Error("A queued change failed while unwinding.", "ZelLockScope");
        }
    }

    void Unlock() {
        if (!_locked) return;
        _locked = false;
        _lockable.Unlock();
    }

private:
    TLockable& _lockable;
    bool _locked = true;
};

} // namespace Zelkit::Core
