#pragma once

// A spring-damper written as one soft constraint row, so that it is integrated implicitly and
// stays stable at any stiffness. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Pulls the frame of body A towards a target relative to the frame of body B, either as a turn
// about the frames' Z axis (angular) or as a shift along one axis of frame B (linear).
class ImplicitDrive : public btTypedConstraint {
public:
    enum class Mode { angular_z, linear };

    ImplicitDrive(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                  const btTransform& frameB, Mode mode, int linearAxis = 0);

    // stiffness per radian (or metre), damping per radian (or metre) per second, target in
    // radians (or metres), the largest force or torque the drive may use, and the step length.
    void Set(btScalar stiffness, btScalar damping, btScalar target, btScalar maxForce, btScalar dt);
    bool IsActive() const { return stiffness > 0 || damping > 0; }
    // The current angle (radians) or shift (metres).
    btScalar Measure() const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btTransform frameA;
    btTransform frameB;
    Mode mode;
    int linearAxis;
    btScalar stiffness = 0;
    btScalar damping = 0;
    btScalar target = 0;
    btScalar maxForce = SIMD_INFINITY;
    btScalar step = btScalar(1) / 50;
};

}  // namespace engine::physics_detail
