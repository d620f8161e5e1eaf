/*
 * Builds a Bullet cone-twist constraint from two limits in degrees, which are stored as given and
 * only checked and converted to radians when the constraint is created.
 */
#include "engine/physics/BallJoint.h"

#include <algorithm>

#include <fmt/format.h>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void BallJoint::Fields(FieldList<BallJoint>& aFields) {
    aFields.Inherit<Joint>().Add("swingLimit", &BallJoint::_swingLimit).Add("twistLimit", &BallJoint::_twistLimit);
}

void BallJoint::SetSwingLimit(float aDegrees) {
    _swingLimit = aDegrees;
    JointChanged();
}

void BallJoint::SetTwistLimit(float aDegrees) {
    _twistLimit = aDegrees;
    JointChanged();
}

std::unique_ptr<btTypedConstraint> BallJoint::CreateConstraint(btRigidBody& aOwn, const btTransform& aOwnFrame,
                                                               btRigidBody& aOther, const btTransform& aOtherFrame) const {
    // Logs a value outside the range and uses the nearest bound, leaving the field itself alone:
    // 200 degrees acts as 180.
    auto limit = [this](float aDegrees, const char* aField) {
        float clamped = std::clamp(aDegrees, 0.0f, 180.0f);
        if (clamped != aDegrees)
            Log::Error(fmt::format("BallJoint: '{}' is {}; it must be between 0 and 180 degrees", aField, aDegrees), this);
        return clamped * Mathf::Deg2Rad;
    };
    // The connected body is Bullet's first body: the cone opens around its frame.
    auto joint = std::make_unique<btConeTwistConstraint>(aOther, aOwn, aOtherFrame, aOwnFrame);
    // Computed once for both swing axes, which makes the cone round and logs a bad value a single
    // time.
    float swing = limit(_swingLimit, "swingLimit");
    joint->setLimit(swing, swing, limit(_twistLimit, "twistLimit"));
    return joint;
}

} // namespace Engine
