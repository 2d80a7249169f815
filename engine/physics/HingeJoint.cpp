#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/physics/detail/ImplicitDrive.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::ImplicitDrive;
using physics_detail::JointBuild;

namespace {

// Solver passes for the spring row: a soft row converges slowly, and at the usual 8 passes a
// chain of limbs holds its pose only about a fifth as stiffly as asked.
constexpr int springIterations = 30;

// The limit rows are hard stops: an excursion past a stop (left by other bodies' pushes) is
// worked off at this rate per step, so it is gone within a step or two instead of creeping.
constexpr btScalar limitErp = 0.8;

// Bullet's hinge turns about the Z axis of its frames; the joint frame carries the axis on X.
btTransform HingeFrame(const btTransform& jointFrame) {
    const btMatrix3x3 xToZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
    return btTransform(jointFrame.getBasis() * xToZ, jointFrame.getOrigin());
}

btHingeConstraint* HingeOf(const physics_detail::JointState* s) {
    return s && s->built ? static_cast<btHingeConstraint*>(s->constraints[0].get()) : nullptr;
}

}  // namespace

void HingeJoint::Describe(FieldBuilder<Component>& f) {
    Joint::Describe(f);
    f.Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motor", &HingeJoint::motor);
}

void HingeJoint::BuildConstraints(JointBuild& build) {
    const btTransform frameA = HingeFrame(build.frameA);
    const btTransform frameB = HingeFrame(build.frameB);
    build.Add(std::make_unique<btHingeConstraint>(build.rbA, build.rbB, frameA, frameB, false));
    auto drive = std::make_unique<ImplicitDrive>(build.rbA, build.rbB, frameA, frameB,
                                                 ImplicitDrive::Mode::angular_z);
    ImplicitDrive* raw = drive.get();
    build.Add(std::move(drive));
    raw->setOverrideNumSolverIterations(std::max(springIterations, build.iterations));
    UpdateConstraints(build);
}

void HingeJoint::UpdateConstraints(JointBuild& build) {
    auto* hinge = static_cast<btHingeConstraint*>(build.state.constraints[0].get());
    auto* drive = static_cast<ImplicitDrive*>(build.state.constraints[1].get());
    // The limits are rows of the drive, which looks ahead to the stops; Bullet's own hinge
    // limit acts only once a stop has been passed.
    hinge->setLimit(1, -1);  // low above high: no limit
    if (useLimits) {
        btScalar lo = btRadians(std::clamp(limits.min, -180.0f, 180.0f));
        btScalar hi = btRadians(std::clamp(limits.max, -180.0f, 180.0f));
        if (lo > hi) std::swap(lo, hi);
        drive->SetLimits(lo, hi, std::clamp(limits.bounciness, 0.0f, 1.0f), limitErp);
    } else {
        drive->SetLimits(1, -1, 0, 0);
    }
    if (useMotor && motor.force > 0.0f) {
        const float target = motor.targetVelocity;
        const float now = Velocity();
        // A free-spinning motor only pushes; it lets a wheel run faster than its target.
        const bool coast =
            motor.freeSpin && ((target >= 0.0f && now > target) || (target < 0.0f && now < target));
        hinge->enableAngularMotor(!coast, btRadians(target), motor.force * build.dt);
    } else {
        hinge->enableMotor(false);
    }
    if (useSpring) {
        drive->Set(spring.spring, spring.damper, btRadians(spring.targetPosition), SIMD_INFINITY,
                   build.dt);
    } else {
        drive->Set(0, 0, 0, 0, build.dt);
    }
}

float HingeJoint::Angle() const {
    btHingeConstraint* hinge = HingeOf(State());
    return hinge ? static_cast<float>(btDegrees(hinge->getHingeAngle())) : 0.0f;
}

float HingeJoint::Velocity() const {
    btHingeConstraint* hinge = HingeOf(State());
    if (hinge == nullptr) return 0.0f;
    const btVector3 axis = hinge->getRigidBodyA().getWorldTransform().getBasis() *
                           hinge->getAFrame().getBasis().getColumn(2);
    const btVector3 relative =
        hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity();
    return static_cast<float>(btDegrees(relative.dot(axis)));
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::HingeJoint, "HingeJoint")
