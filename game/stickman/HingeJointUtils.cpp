/*
 * Moves a hinge's configuration between a live joint and plain records. CopyCommon fills the
 * fields whose types both records share, and its callers add limits, motor and spring in the form
 * their record uses. GetJoint goes the other way, from a record to a newly added hinge.
 */
#include "game/stickman/HingeJointUtils.h"

#include "engine/core/GameObject.h"

namespace game {
namespace {

// A template because the two records share member names but no base type. A new field needs a line
// here, and another in GetJoint if it is to reach a re-made hinge.
template <class Settings>
void CopyCommon(Settings& s, const engine::HingeJoint& hj) {
    s.anchor = hj.anchor;
    // Angle, current force, current torque and velocity come from getters and hold only for the
    // moment of the call.
    s.angle = hj.Angle();
    s.autoConfigureConnectedAnchor = hj.autoConfigureConnectedAnchor;
    s.axis = hj.axis;
    s.breakForce = hj.breakForce;
    s.breakTorque = hj.breakTorque;
    s.connectedAnchor = hj.connectedAnchor;
    s.connectedBody = hj.connectedBody;
    s.connectedMassScale = hj.connectedMassScale;
    s.currentForce = hj.CurrentForce();
    s.currentTorque = hj.CurrentTorque();
    s.enablePreprocessing = hj.enablePreprocessing;
    s.enableCollision = hj.enableCollision;
    s.massScale = hj.massScale;
    s.useLimits = hj.useLimits;
    s.useMotor = hj.useMotor;
    s.useSpring = hj.useSpring;
    s.velocity = hj.Velocity();
}

}  // namespace

HingeJointSettings HingeJointUtils::GetSettings(const engine::HingeJoint& hj) {
    HingeJointSettings s;
    CopyCommon(s, hj);
    s.limits = hj.limits;
    s.motor = hj.motor;
    s.spring = hj.spring;
    return s;
}

void HingeJointUtils::WriteSettingsToAsset(HingeJointSettingsHolder& holder,
                                           const engine::HingeJoint& hj) {
    CopyCommon(holder, hj);
    // The holder's structs have explicit constructors, so these three conversions are spelled out.
    holder.limits = JointLimitsStruct(hj.limits);
    holder.motor = JointMotorStruct(hj.motor);
    holder.spring = JointSpringStruct(hj.spring);
}

engine::HingeJoint* HingeJointUtils::GetJoint(engine::Rigidbody& target,
                                              const HingeJointSettings& settings) {
    auto* hj = target.GetGameObject().AddComponent<engine::HingeJoint>();
    hj->anchor = settings.anchor;
    hj->autoConfigureConnectedAnchor = settings.autoConfigureConnectedAnchor;
    hj->axis = settings.axis;
    hj->breakForce = settings.breakForce;
    hj->breakTorque = settings.breakTorque;
    hj->connectedAnchor = settings.connectedAnchor;
    // The connected body goes through a setter, unlike the plain assignments around it.
    hj->SetConnectedBody(settings.connectedBody.Get());
    hj->connectedMassScale = settings.connectedMassScale;
    hj->enablePreprocessing = settings.enablePreprocessing;
    hj->enableCollision = settings.enableCollision;
    hj->limits = settings.limits;
    hj->massScale = settings.massScale;
    hj->motor = settings.motor;
    hj->spring = settings.spring;
    hj->useLimits = settings.useLimits;
    hj->useMotor = settings.useMotor;
    hj->useSpring = settings.useSpring;
    return hj;
}

}  // namespace game
