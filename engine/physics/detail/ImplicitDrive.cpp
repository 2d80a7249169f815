#include "engine/physics/detail/ImplicitDrive.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {

ImplicitDrive::ImplicitDrive(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                             const btTransform& frameB, Mode mode, int linearAxis)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b),
      frameA(frameA),
      frameB(frameB),
      mode(mode),
      linearAxis(linearAxis) {}

void ImplicitDrive::Set(btScalar k, btScalar c, btScalar targetValue, btScalar maxValue,
                        btScalar dt) {
    stiffness = k > 0 ? k : 0;
    damping = c > 0 ? c : 0;
    target = targetValue;
    maxForce = maxValue > 0 ? maxValue : 0;
    step = dt > 0 ? dt : step;
}

btScalar ImplicitDrive::Measure() const {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameA;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameB;
    if (mode == Mode::angular_z) {
        // Turn of A's frame relative to B's about their shared Z axis.
        const btMatrix3x3 r = b.getBasis().transpose() * a.getBasis();
        return std::atan2(r[1][0], r[0][0]);
    }
    const btVector3 n = b.getBasis().getColumn(linearAxis);
    return (a.getOrigin() - b.getOrigin()).dot(n);
}

void ImplicitDrive::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = IsActive() ? 1 : 0;
    info->nub = info->m_numConstraintRows;
}

void ImplicitDrive::getInfo2(btConstraintInfo2* info) {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameA;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameB;
    const btScalar h = info->fps > 0 ? 1 / info->fps : step;
    btScalar error = 0;
    btScalar inverseMass = 0;  // of the row: J M^-1 J^T
    if (mode == Mode::angular_z) {
        const btVector3 axis = b.getBasis().getColumn(2);
        error = WrapAngle(target - Measure());
        for (int i = 0; i < 3; ++i) {
            info->m_J1angularAxis[i] = axis[i];
            info->m_J2angularAxis[i] = -axis[i];
        }
        inverseMass = axis.dot(m_rbA.getInvInertiaTensorWorld() * axis) +
                      axis.dot(m_rbB.getInvInertiaTensorWorld() * axis);
    } else {
        const btVector3 n = b.getBasis().getColumn(linearAxis);
        error = target - Measure();
        const btVector3 ra = (a.getOrigin() - m_rbA.getCenterOfMassPosition()).cross(n);
        const btVector3 rb = (b.getOrigin() - m_rbB.getCenterOfMassPosition()).cross(n);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[i] = n[i];
            info->m_J1angularAxis[i] = ra[i];
            info->m_J2linearAxis[i] = -n[i];
            info->m_J2angularAxis[i] = -rb[i];
        }
        inverseMass = m_rbA.getInvMass() + m_rbB.getInvMass() +
                      ra.dot(m_rbA.getInvInertiaTensorWorld() * ra) +
                      rb.dot(m_rbB.getInvInertiaTensorWorld() * rb);
    }
    if (inverseMass <= SIMD_EPSILON) {
        info->m_constraintError[0] = 0;
        return;
    }
    // The spring impulse of an implicit step, lambda = h (k x' - c v'), with x' and v' the
    // values at the end of the step, is a soft row with
    //   ERP = h k / (h k + c),  CFM = D / (h (h k + c)),
    // where D = 1 / (J M^-1 J^T) is the row's effective mass: the solver does not scale a
    // joint row's CFM by it, so it is folded in here.
    const btScalar effectiveMass = 1 / inverseMass;
    const btScalar denominator = h * stiffness + damping;
    info->m_constraintError[0] = stiffness * error / denominator;
    info->cfm[0] = effectiveMass / (h * denominator);
    const btScalar limit = maxForce >= SIMD_INFINITY ? SIMD_INFINITY : maxForce * h;
    info->m_lowerLimit[0] = -limit;
    info->m_upperLimit[0] = limit;
}

}  // namespace engine::physics_detail
