#pragma once
// A hinge about `axis`, for ragdoll knees and elbows; with `useLimits` the angle stays between
// `lowerLimit` and `upperLimit` degrees of the pose the joint formed in.
#include "engine/physics/Joint.h"

namespace Engine {

class HingeJoint : public Joint {
public:
    static void Fields(FieldList<HingeJoint>& aFields);

    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool aUseLimits);
    float LowerLimit() const { return _lowerLimit; }
    float UpperLimit() const { return _upperLimit; }
    void SetLimits(float aLowerDegrees, float aUpperDegrees);

protected:
    Vector3 FrameAxis() const override { return Vector3::Forward(); }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& aOwn, const btTransform& aOwnFrame, btRigidBody& aOther,
                                                        const btTransform& aOtherFrame) const override;

private:
    bool _useLimits = false;
    float _lowerLimit = -90.0f;
    float _upperLimit = 90.0f;
};

} // namespace Engine
