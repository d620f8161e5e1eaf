/*
 * Forwards both forms of To to the current world's TweenModule, which checks the arguments and
 * stores the tween. Without a module it logs an error and returns a default handle, so calls
 * chained onto the result do nothing.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenModule.h"

namespace Engine::Tween {

namespace {
TweenModule* ModuleOrReport() {
    TweenModule* module = TweenModule::Current();
    if (!module) Log::Error("Tween::To: the current world has no TweenModule; the tween does not run");
    return module;
}
} // namespace

TweenHandle To(FloatGetter aGetter, FloatSetter aSetter, float aTo, float aDuration) {
    TweenModule* module = ModuleOrReport();
    return module ? module->Start(std::move(aGetter), std::move(aSetter), aTo, aDuration) : TweenHandle();
}

TweenHandle To(VectorGetter aGetter, VectorSetter aSetter, Vector3 aTo, float aDuration) {
    TweenModule* module = ModuleOrReport();
    return module ? module->Start(std::move(aGetter), std::move(aSetter), aTo, aDuration) : TweenHandle();
}

} // namespace Engine::Tween
