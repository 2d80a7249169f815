#pragma once

// A spring-damper written as one soft constraint row, so that it is integrated implicitly and
// stays stable at any stiffness. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Pulls the frame of body A towards a target relative to the frame of body B, either as a turn
// about the frames' Z axis (angular) or as a shift along one axis of frame B (linear), and keeps
// it between limits. The limit rows are hard and look ahead: each stop has its row in every
// step, which lets the joint close the gap but not pass it, so a limb thrown at a stop halts
// there instead of being pulled back after overshooting.
class ImplicitDrive : public btTypedConstraint {
public:
    enum class Mode { angular_z, linear };

    ImplicitDrive(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                  const btTransform& frameB, Mode mode, int linearAxis = 0);

    // stiffness per radian (or metre), damping per radian (or metre) per second, target in
    // radians (or metres), the largest force or torque the drive may use, and the step length.
    void Set(btScalar stiffness, btScalar damping, btScalar target, btScalar maxForce, btScalar dt);
    // Limits in radians (or metres) on the measure, the bounce at the stops (0..1) and the share
    // of an excursion past a stop worked off per step; lower above upper: no limits.
    void SetLimits(btScalar lower, btScalar upper, btScalar bounce, btScalar erp);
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
    btScalar lower = 1;
    btScalar upper = -1;
    btScalar bounce = 0;
    btScalar limitErp = 0;
    // Found when the rows are counted, used when they are written.
    btScalar lowerGap = 0;  // how far inside each stop (negative: past it)
    btScalar upperGap = 0;
    bool lowerRow = false;
    bool upperRow = false;

    btScalar RelativeVelocity() const;
};

// The sequential impulse solver, with the drive's soft rows relaxed as a soft row must be.
// Bullet updates a joint row by rhs - cfm λ - D J Δv, with D the row's effective mass: a correct
// Gauss-Seidel step for a soft row divides that by 1 + cfm. Without it the row's own impulse is
// fed back with a gain of -cfm each pass, so a soft drive (cfm > 1: h (h k + c) below the
// effective mass, a weak spring on a heavy limb) grows without bound instead of settling.
class DriveSolver : public btSequentialImpulseConstraintSolver {
public:
    // The solver passes a body asks for: the contacts of an island take as many passes as all its
    // moving bodies ask for (joints take theirs from their own override).
    int (*passesOf)(const btCollisionObject* body) = nullptr;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& infoGlobal) override;
};

}  // namespace engine::physics_detail
