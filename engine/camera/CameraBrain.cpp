/*
 * Each late update moves every enabled virtual camera, picks the live one, and writes its shot, or
 * a blend towards it, to this object's transform and camera. A change of live camera goes through
 * StartBlend, which records where the blend starts and how long it lasts. A positive blend
 * duration is what marks a blend as running, so setting it to zero ends the blend. The last
 * applied shot is kept so that an interrupted blend can go on from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"

namespace Engine {

float EaseBlend(CameraBlendEase aEase, float aT) {
    const float t = Mathf::Clamp01(aT);
    switch (aEase) {
        case CameraBlendEase::Linear: return t;
        case CameraBlendEase::EaseIn: return t * t;
        case CameraBlendEase::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        // Flat at both ends: a progress of 0.25 gives 0.0625 * 2.5, about 0.156.
        case CameraBlendEase::EaseInOut: return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

void CameraBrain::Fields(FieldList<CameraBrain>& aFields) {
    aFields.Add("blendTime", &CameraBrain::blendTime).Add("blendEase", &CameraBrain::blendEase);
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    if (auto* registry = GetWorld().GetModule<VirtualCameraRegistry>())
        for (VirtualCamera* camera : registry->Cameras()) {
            // Zero or a negative priority takes a camera out of the running.
            if (camera->Priority() <= 0) continue;
            if (!best || camera->Priority() > best->Priority() ||
                (camera->Priority() == best->Priority() && camera->LiveSequence() > best->LiveSequence()))
                best = camera;
        }
    return best;
}

void CameraBrain::StartBlend(VirtualCamera& aNext) {
    // A negative time on the camera means the brain's own; zero is a real value and cuts.
    const float duration = aNext.blendTime >= 0.0f ? aNext.blendTime : blendTime;
    VirtualCamera* previous = _live.Get();
    // The very first live camera has nothing to blend from, so it cuts whatever the blend time.
    if (!_hadLive || duration <= 0.0f) {
        _blendDuration = 0.0f;
    } else if (IsBlending() || !previous || !previous->IsActiveAndEnabled()) {
        // Cut short, or the previous camera is gone: blend on from what the camera shows now.
        _from.Reset();
        _fromShot = _shown;
        _blendDuration = duration;
    } else {
        // Kept by reference as well as by shot, so OnLateUpdate can follow it while it goes on
        // moving.
        _from = previous;
        _fromShot = previous->Shot();
        _blendDuration = duration;
    }
    _blendElapsed = 0.0f;
    _live = &aNext;
    _hadLive = true;
}

void CameraBrain::OnLateUpdate() {
    const float delta = Time::Current().DeltaTime();
    // Cameras that aren't live are moved too, so their shots are up to date when one is picked or
    // blended from.
    if (auto* registry = GetWorld().GetModule<VirtualCameraRegistry>())
        for (VirtualCamera* camera : registry->Cameras()) camera->UpdateShot(delta);

    VirtualCamera* live = _live.Get();
    if (live && !live->IsActiveAndEnabled()) live = nullptr;
    VirtualCamera* best = PickLive();
    if (!best) {
        // No camera asks for the screen: the current shot goes on.
        if (!live) {
            _blendDuration = 0.0f;
            return;
        }
        best = live;
    }
    bool started = false;
    if (best != _live.Get()) {
        StartBlend(*best);
        started = true;
    }

    CameraShot shot = best->Shot();
    if (IsBlending()) {
        // The frame that starts a blend stays at progress 0 and so still shows the old shot.
        if (!started) _blendElapsed += delta;
        // Once the old camera is disabled or gone, its last recorded shot stays as the start.
        if (VirtualCamera* from = _from.Get(); from && from->IsActiveAndEnabled()) _fromShot = from->Shot();
        // IsBlending has just ensured that the divisor is above zero.
        const float progress = _blendElapsed / _blendDuration;
        if (progress < 1.0f) shot = CameraShot::Lerp(_fromShot, shot, EaseBlend(blendEase, progress));
        else _blendDuration = 0.0f;
    }
    Apply(shot);
}

void CameraBrain::Apply(const CameraShot& aShot) {
    _shown = aShot;
    GetTransform().SetPositionAndRotation(aShot.position, aShot.rotation);
    if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->fieldOfView = aShot.fieldOfView;
}

} // namespace Engine
