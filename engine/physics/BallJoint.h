#pragma once
// A ball-and-socket joint with limits, for ragdoll shoulders, hips and the spine: the connected
// body may swing away from `axis` by up to `swingLimit` degrees (a cone) and twist about it by up
// to `twistLimit` degrees either way.
#include "engine/physics/Joint.h"

namespace Engine {

class BallJoint : public Joint {
public:
    static void Fields(FieldList<BallJoint>& aFields);

    float SwingLimit() const { return _swingLimit; }
    void SetSwingLimit(float aDegrees);
    float TwistLimit() const { return _twistLimit; }
    void SetTwistLimit(float aDegrees);

protected:
    Vector3 FrameAxis() const override { return Vector3::Right(); }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& aOwn, const btTransform& aOwnFrame, btRigidBody& aOther,
                                                        const btTransform& aOtherFrame) const override;

private:
    float _swingLimit = 45.0f;
    float _twistLimit = 20.0f;
};

} // namespace Engine
