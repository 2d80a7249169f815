#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A joint whose six degrees of freedom are each locked, limited or free, in the joint's frame:
// X along axis, Y along secondaryAxis, Z along their cross product. Linear drives pull the
// anchor towards targetPosition (a displacement in that frame from where it was when the joint
// was made) with an implicit spring, so a stiff drive stays stable.
class ConfigurableJoint : public Joint {
public:
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::free;
    // Limited linear axes move within ±linearLimit; limited angular axes within ±angularLimit
    // degrees (Y is kept within ±85°).
    float linearLimit = 0.0f;
    float angularLimit = 0.0f;
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;
    Vector3 targetPosition{0.0f};

    static void Describe(FieldBuilder<Component>& f);

    // Where the anchor is now, in the joint frame, relative to where it started.
    Vector3 CurrentPosition() const;

protected:
    void BuildConstraints(physics_detail::JointBuild& build) override;
    void UpdateConstraints(physics_detail::JointBuild& build) override;
    Vector3 FrameSecondaryAxis() const override { return secondaryAxis; }
};

}  // namespace engine
