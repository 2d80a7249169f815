#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// One rotational degree of freedom about axis through anchor. Angles are in degrees from the
// pose the bodies had when the joint was made, positive for a right-handed turn of this body
// about the axis relative to the connected body. The spring is solved implicitly, so it holds a
// pose at any stiffness without oscillating.
class HingeJoint : public Joint {
public:
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;

    static void Describe(FieldBuilder<Component>& f);

    float Angle() const;
    // Degrees per second.
    float Velocity() const;

protected:
    void BuildConstraints(physics_detail::JointBuild& build) override;
    void UpdateConstraints(physics_detail::JointBuild& build) override;
};

}  // namespace engine
