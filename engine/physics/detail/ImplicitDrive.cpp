#include "engine/physics/detail/ImplicitDrive.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {
namespace {

// Marks the drive's constraints for the solver, which meets them among Bullet's own.
constexpr int driveConstraintType = 0x44525645;  // "DRVE"

}  // namespace

ImplicitDrive::ImplicitDrive(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                             const btTransform& frameB, Mode mode, int linearAxis)
    : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b),
      frameA(frameA),
      frameB(frameB),
      mode(mode),
      linearAxis(linearAxis) {
    setUserConstraintType(driveConstraintType);
}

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

void ImplicitDrive::SetLimits(btScalar lo, btScalar hi, btScalar bounceValue, btScalar erp) {
    lower = lo;
    upper = hi;
    bounce = btMax(btScalar(0), btMin(btScalar(1), bounceValue));
    limitErp = btMax(btScalar(0), btMin(btScalar(1), erp));
}

btScalar ImplicitDrive::RelativeVelocity() const {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameA;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameB;
    if (mode == Mode::angular_z) {
        const btVector3 axis = b.getBasis().getColumn(2);
        return (m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity()).dot(axis);
    }
    const btVector3 n = b.getBasis().getColumn(linearAxis);
    return (m_rbA.getVelocityInLocalPoint(a.getOrigin() - m_rbA.getCenterOfMassPosition()) -
            m_rbB.getVelocityInLocalPoint(b.getOrigin() - m_rbB.getCenterOfMassPosition()))
        .dot(n);
}

void ImplicitDrive::getInfo1(btConstraintInfo1* info) {
    lowerRow = upperRow = false;
    if (lower <= upper) {
        btScalar value = Measure();
        if (mode == Mode::angular_z) {
            // Measured from the middle of the range, so a turn past a stop near half a turn
            // reads as past that stop rather than far inside the other.
            const btScalar middle = (lower + upper) / 2;
            value = middle + WrapAngle(value - middle);
        }
        lowerGap = value - lower;
        upperGap = upper - value;
        // Both stops always have their rows: what reaches a stop within the step is not known
        // here (a limb's own torque and its contacts' pushes come in the solve), and a row that
        // stays clear of its stop costs nothing but its passes.
        lowerRow = upperRow = true;
    }
    info->m_numConstraintRows = (IsActive() ? 1 : 0) + (lowerRow ? 1 : 0) + (upperRow ? 1 : 0);
    info->nub = 0;
}

void ImplicitDrive::getInfo2(btConstraintInfo2* info) {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameA;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameB;
    const btScalar h = info->fps > 0 ? 1 / info->fps : step;
    btVector3 linear(0, 0, 0), angularA(0, 0, 0), angularB(0, 0, 0);
    btScalar error = 0;
    btScalar inverseMass = 0;  // of the row: J M^-1 J^T
    if (mode == Mode::angular_z) {
        const btVector3 axis = b.getBasis().getColumn(2);
        error = WrapAngle(target - Measure());
        angularA = axis;
        angularB = axis;
        inverseMass = axis.dot(m_rbA.getInvInertiaTensorWorld() * axis) +
                      axis.dot(m_rbB.getInvInertiaTensorWorld() * axis);
    } else {
        linear = b.getBasis().getColumn(linearAxis);
        error = target - Measure();
        angularA = (a.getOrigin() - m_rbA.getCenterOfMassPosition()).cross(linear);
        angularB = (b.getOrigin() - m_rbB.getCenterOfMassPosition()).cross(linear);
        inverseMass = m_rbA.getInvMass() + m_rbB.getInvMass() +
                      angularA.dot(m_rbA.getInvInertiaTensorWorld() * angularA) +
                      angularB.dot(m_rbB.getInvInertiaTensorWorld() * angularB);
    }
    // Row r along the measure (sign +1) or against it (-1).
    const auto jacobian = [&](int r, btScalar sign) {
        const int at = r * info->rowskip;
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[at + i] = sign * linear[i];
            info->m_J1angularAxis[at + i] = sign * angularA[i];
            if (info->m_J2linearAxis) info->m_J2linearAxis[at + i] = -sign * linear[i];
            info->m_J2angularAxis[at + i] = -sign * angularB[i];
        }
    };
    int row = 0;
    if (IsActive()) {
        jacobian(row, 1);
        if (inverseMass > SIMD_EPSILON) {
            // The spring impulse of an implicit step, lambda = h (k x' - c v'), with x' and v'
            // the values at the end of the step, is a soft row with
            //   ERP = h k / (h k + c),  CFM = D / (h (h k + c)),
            // where D = 1 / (J M^-1 J^T) is the row's effective mass: the solver does not scale
            // a joint row's CFM by it, so it is folded in here.
            const btScalar effectiveMass = 1 / inverseMass;
            const btScalar denominator = h * stiffness + damping;
            info->m_constraintError[row * info->rowskip] = stiffness * error / denominator;
            info->cfm[row * info->rowskip] = effectiveMass / (h * denominator);
            const btScalar limit = maxForce >= SIMD_INFINITY ? SIMD_INFINITY : maxForce * h;
            info->m_lowerLimit[row * info->rowskip] = -limit;
            info->m_upperLimit[row * info->rowskip] = limit;
        }
        ++row;
    }
    // A stop: the joint may close the gap within the step but not pass it; past the stop it is
    // pushed back, and one that hits the stop fast enough bounces off it.
    const btScalar velocity = RelativeVelocity();
    const auto stop = [&](btScalar gap, btScalar sign) {
        jacobian(row, sign);
        btScalar wanted = gap > 0 ? -gap / h : -gap * limitErp / h;
        const btScalar approach = -sign * velocity;
        if (bounce > 0 && gap <= 0 && approach > 0) wanted = btMax(wanted, bounce * approach);
        info->m_constraintError[row * info->rowskip] = wanted;
        info->cfm[row * info->rowskip] = 0;
        info->m_lowerLimit[row * info->rowskip] = 0;
        info->m_upperLimit[row * info->rowskip] = SIMD_INFINITY;
        ++row;
    };
    if (lowerRow) stop(lowerGap, 1);
    if (upperRow) stop(upperGap, -1);
}

void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& infoGlobal) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
    // Rows lie in the constraints' order, each constraint's rows together.
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (constraints[i]->getUserConstraintType() == driveConstraintType) {
            for (int k = row; k < row + rows; ++k) {
                btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[k];
                const btScalar relax = 1 / (1 + c.m_cfm);
                c.m_jacDiagABInv *= relax;
                c.m_rhs *= relax;
                c.m_cfm *= relax;
            }
        }
        row += rows;
    }
}

}  // namespace engine::physics_detail

namespace engine::physics_detail {

btScalar DriveSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                 btPersistentManifold** manifolds, int numManifolds,
                                 btTypedConstraint** constraints, int numConstraints,
                                 const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                 btDispatcher* dispatcher) {
    // The fewest any moving body of the island asks for, and never below the world's: a ragdoll
    // on its own takes its own, one held on a vehicle or touching a prop the world's.
    int passes = -1;
    if (passesOf != nullptr) {
        for (int i = 0; i < numBodies; ++i) {
            if (bodies[i]->isStaticObject()) continue;
            const int asked = passesOf(bodies[i]);
            passes = passes < 0 ? asked : btMin(passes, asked);
        }
    }
    passes = btMax(passes, info.m_numIterations);
    if (passes == info.m_numIterations) {
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
            debugDrawer, dispatcher);
    }
    btContactSolverInfo own = info;
    own.m_numIterations = passes;
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, own, debugDrawer,
        dispatcher);
}

}  // namespace engine::physics_detail
