/*
 * Builds a Bullet hinge between two bodies and bounds its angle when limits are in use. The
 * setters only store values and drop a formed constraint through JointChanged; CreateConstraint
 * reads the fields when the joint forms again.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include <fmt/format.h>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void HingeJoint::Fields(FieldList<HingeJoint>& aFields) {
    aFields.Inherit<Joint>()
        .Add("useLimits", &HingeJoint::_useLimits)
        .Add("lowerLimit", &HingeJoint::_lowerLimit)
        .Add("upperLimit", &HingeJoint::_upperLimit);
}

void HingeJoint::SetUseLimits(bool aUseLimits) {
    _useLimits = aUseLimits;
    JointChanged();
}

void HingeJoint::SetLimits(float aLowerDegrees, float aUpperDegrees) {
    _lowerLimit = aLowerDegrees;
    _upperLimit = aUpperDegrees;
    JointChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& aOwn, const btTransform& aOwnFrame,
                                                                btRigidBody& aOther, const btTransform& aOtherFrame) const {
    auto hinge = std::make_unique<btHingeConstraint>(aOther, aOwn, aOtherFrame, aOwnFrame);
    if (_useLimits) {
        // Limits of 200 and 30 clamp to 180 and 30, are logged, then swapped to 30 and 180. The
        // swap matters because Bullet takes a lower limit above the upper one as a free hinge. The
        // fields keep the given values.
        float lower = std::clamp(_lowerLimit, -180.0f, 180.0f);
        float upper = std::clamp(_upperLimit, -180.0f, 180.0f);
        if (lower != _lowerLimit || upper != _upperLimit || lower > upper)
            Log::Error(fmt::format("HingeJoint: limits [{}, {}] must lie within -180..180 degrees, lower first",
                                   _lowerLimit, _upperLimit),
                       this);
        if (lower > upper) std::swap(lower, upper);
        hinge->setLimit(lower * Mathf::Deg2Rad, upper * Mathf::Deg2Rad);
    }
    return hinge;
}

} // namespace Engine
