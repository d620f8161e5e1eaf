/*
 * Resolves a handle to its tween's slot on each call and applies the change there. A handle whose
 * tween is gone finds no slot, so the setters do nothing and still return the handle for chaining.
 * Slots move when ended tweens are released, so a slot pointer must not be kept.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/tween/TweenModule.h"

namespace Engine {

TweenHandle TweenHandle::SetEase(Ease aEase) const {
    // Takes effect at the next write, even on a running tween; the elapsed time is kept, so the
    // value may jump.
    if (TweenModule::Slot* slot = TweenModule::Find(*this)) slot->ease = FunctionOf(aEase);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float aSeconds) const {
    if (TweenModule::Slot* slot = TweenModule::Find(*this)) _module->SetDelay(*slot, aSeconds);
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback aCallback) const {
    if (TweenModule::Slot* slot = TweenModule::Find(*this)) _module->SetOnComplete(*slot, std::move(aCallback));
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object& aTarget) const {
    if (TweenModule::Slot* slot = TweenModule::Find(*this)) _module->SetTarget(*slot, aTarget);
    return *this;
}

void TweenHandle::Kill() const {
    if (TweenModule::Slot* slot = TweenModule::Find(*this)) _module->Kill(*slot);
}

bool TweenHandle::IsActive() const {
    const TweenModule::Slot* slot = TweenModule::Find(*this);
    // An ended tween keeps its slot until the module releases it, so finding one is not enough.
    return slot && slot->IsActive();
}

} // namespace Engine
