/*
 * Turns the joint's settings into four solver constraints: one Bullet six-degree constraint that
 * holds the limits, and one implicit drive for each linear axis. BuildConstraints adds them in a
 * fixed order, the six-degree constraint at index 0 and the X, Y and Z drives at 1 to 3, then
 * calls UpdateConstraints to fill in the values. UpdateConstraints and CurrentPosition find them
 * again by those indices and cast without checking, so the order of the Add calls must not change.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/physics/detail/ImplicitDrive.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::ImplicitDrive;
using physics_detail::JointBuild;

namespace {

constexpr int driveIterations = 30;

// Bullet reads the mode of an axis from the order of its limits: equal limits lock it, low below
// high gives a range, and low above high leaves it free.
void SetRange(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion,
              btScalar limit) {
    switch (motion) {
        case ConfigurableJointMotion::locked:
            c.setLimit(axis, 0, 0);
            break;
        case ConfigurableJointMotion::limited:
            c.setLimit(axis, -limit, limit);
            break;
        case ConfigurableJointMotion::free:
            c.setLimit(axis, 1, -1);
            break;
    }
}

}  // namespace

void ConfigurableJoint::Describe(FieldBuilder<Component>& f) {
    Joint::Describe(f);
    f.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("angularLimit", &ConfigurableJoint::angularLimit)
        .Field("xDrive", &ConfigurableJoint::xDrive)
        .Field("yDrive", &ConfigurableJoint::yDrive)
        .Field("zDrive", &ConfigurableJoint::zDrive)
        .Field("targetPosition", &ConfigurableJoint::targetPosition);
}

void ConfigurableJoint::BuildConstraints(JointBuild& build) {
    // RO_XYZ makes Y the middle Euler axis, which is the one UpdateConstraints keeps within 85°.
    build.Add(std::make_unique<btGeneric6DofSpring2Constraint>(build.rbA, build.rbB, build.frameA,
                                                               build.frameB, RO_XYZ));
    for (int axis = 0; axis < 3; ++axis) {
        auto drive = std::make_unique<ImplicitDrive>(
            build.rbA, build.rbB, build.frameA, build.frameB, ImplicitDrive::Mode::linear, axis);
        // Taken before the move, which leaves drive empty; build owns the constraint from then on.
        ImplicitDrive* raw = drive.get();
        build.Add(std::move(drive));
        // The constant is a floor: with 8 iterations the drive gets 30, with 50 it keeps 50.
        raw->setOverrideNumSolverIterations(std::max(driveIterations, build.iterations));
    }
    UpdateConstraints(build);
}

void ConfigurableJoint::UpdateConstraints(JointBuild& build) {
    auto* six = static_cast<btGeneric6DofSpring2Constraint*>(build.state.constraints[0].get());
    const ConfigurableJointMotion linear[3] = {xMotion, yMotion, zMotion};
    const ConfigurableJointMotion angular[3] = {angularXMotion, angularYMotion, angularZMotion};
    const JointDrive* drives[3] = {&xDrive, &yDrive, &zDrive};
    const btScalar angle = btRadians(std::clamp(angularLimit, 0.0f, 180.0f));
    for (int axis = 0; axis < 3; ++axis) {
        // A negative limit has to become 0. Passed on as -1 it would give the range 1 to -1, which
        // Bullet takes as free.
        SetRange(*six, axis, linear[axis], std::max(0.0f, linearLimit));
        // The middle Euler axis cannot pass ±90°.
        SetRange(*six, axis + 3, angular[axis], axis == 1 ? std::min(angle, btRadians(85)) : angle);
        auto* drive = static_cast<ImplicitDrive*>(build.state.constraints[1 + axis].get());
        const JointDrive& d = *drives[axis];
        // A locked axis keeps its drive, so the indices hold, but with zero spring, damper and
        // force it does not pull against the lock.
        if (linear[axis] == ConfigurableJointMotion::locked) {
            drive->Set(0, 0, 0, 0, build.dt);
        } else {
            drive->Set(d.positionSpring, d.positionDamper, targetPosition[axis], d.maximumForce,
                       build.dt);
        }
    }
}

// Reads the displacement from the drives, which exist for locked and free axes alike. Until the
// constraints are built the result is zero, the same as for a joint that has not moved.
Vector3 ConfigurableJoint::CurrentPosition() const {
    const physics_detail::JointState* s = State();
    if (s == nullptr || !s->built) return Vector3(0.0f);
    Vector3 out(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = static_cast<float>(
            static_cast<const ImplicitDrive*>(s->constraints[1 + axis].get())->Measure());
    }
    return out;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::ConfigurableJoint, "ConfigurableJoint")
