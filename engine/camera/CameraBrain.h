#pragma once
// Sits on the main camera and puts the live virtual camera's shot on it: the enabled virtual camera
// with the highest positive priority (among equals, the one made live last). A change of live camera
// blends from the previous shot over a blend time with an ease. When no camera has a positive
// priority the brain keeps its current shot: the live camera stays live.
#include "engine/camera/CameraShot.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldCodec.h"

namespace Engine {

template <class T>
class FieldList;

enum class CameraBlendEase { Linear, EaseIn, EaseOut, EaseInOut };

template <>
struct EnumNames<CameraBlendEase> {
    static constexpr std::array<std::pair<CameraBlendEase, std::string_view>, 4> entries{
        {{CameraBlendEase::Linear, "Linear"},
         {CameraBlendEase::EaseIn, "EaseIn"},
         {CameraBlendEase::EaseOut, "EaseOut"},
         {CameraBlendEase::EaseInOut, "EaseInOut"}}};
};

// The eased share of a blend at progress aT in [0, 1].
float EaseBlend(CameraBlendEase aEase, float aT);

class CameraBrain : public Behaviour {
public:
    float blendTime = 1.0f;  // seconds; 0 cuts
    CameraBlendEase blendEase = CameraBlendEase::EaseInOut;

    static void Fields(FieldList<CameraBrain>& aFields);

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendDuration > 0.0f; }

    // After every other after-all hook, so the targets have moved for this frame.
    int ExecutionOrder() const override { return 10000; }
    void OnLateUpdate() override;

private:
    VirtualCamera* PickLive() const;
    void StartBlend(VirtualCamera& aNext);
    void Apply(const CameraShot& aShot);

    ObjectRef<VirtualCamera> _live;
    bool _hadLive = false;
    // The shot blended from: a camera that keeps moving while it lives, else a fixed shot.
    ObjectRef<VirtualCamera> _from;
    CameraShot _fromShot;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;
    CameraShot _shown;  // what the brain last put on the camera
};

} // namespace Engine
