// The fixed step of the 3D world: transforms in, wheels and joints, the solver, transforms out,
// then contacts, triggers and joint breaks to the behaviours.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// Advances the simulation by one fixed step and turns the outcome into behaviour callbacks. Step
// drives the rest: setting changes are polled first, poses moved by code go into Bullet, wheels
// and joints are updated, and the solver then runs in one or more equal substeps. After each
// substep the bodies are checked for non-finite state and the manifolds are folded into the
// contacts map. That map, stamped with the steps counter, decides which pairs entered, stayed or
// ended. RestoreSteppedPoses and Interpolate work outside Step and change drawn poses, recording
// what they wrote so that the next sync does not mistake it for a move by code.
enum Phase { enter, stay, exit };

// The furthest a body that asks for substeps moves in one of them.
constexpr float substepTravel = 0.05f;

// The joint frame: X along axis, Y along the secondary axis made square to it.
Quaternion FrameRotation(Vector3 axis, Vector3 secondary) {
    // Written as a negated comparison so that a NaN length also falls back to X.
    if (!(glm::length(axis) > 1e-6f)) axis = Vector3(1.0f, 0.0f, 0.0f);
    axis = glm::normalize(axis);
    // Removes the part of secondary that lies along axis. With axis (1,0,0) and secondary (1,1,0)
    // the dot product is 1, which leaves (0,1,0).
    secondary -= axis * glm::dot(axis, secondary);
    if (!(glm::length(secondary) > 1e-6f)) {
        // Secondary was zero or parallel to the axis, so a world direction stands in. Y serves
        // unless the axis is itself nearly Y, where the subtraction would leave almost nothing to
        // normalize; Z is used then.
        const Vector3 helper =
            std::abs(axis.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
        secondary = helper - axis * glm::dot(axis, helper);
    }
    secondary = glm::normalize(secondary);
    // The cross product as third column keeps the matrix right-handed, which quat_cast needs to
    // yield a valid rotation.
    return glm::quat_cast(glm::mat3(axis, secondary, glm::cross(axis, secondary)));
}

// Divides per component but keeps the numerator where the divisor is almost zero: 6 over 2 gives
// 3, while 6 over 0 stays 6. An object flattened on one axis therefore does not put an infinity
// into its joint anchor.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    const auto d = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : a; };
    return Vector3(d(v.x, s.x), d(v.y, s.y), d(v.z, s.z));
}

// Physics components answer no hooks: contacts between plain props cost no deliveries.
bool Hears(const Component& c) {
    return dynamic_cast<const Collider*>(&c) == nullptr &&
           dynamic_cast<const Rigidbody*>(&c) == nullptr &&
           dynamic_cast<const Joint*>(&c) == nullptr;
}

void AddBehaviours(const GameObject& go, std::vector<Ref<Behaviour>>& out) {
    for (const auto& comp : go.Components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (b != nullptr && Hears(*b)) out.emplace_back(b);
    }
}

template <class F>
void Send(const std::vector<Ref<Behaviour>>& receivers, F&& call) {
    // Each reference is resolved just before its call, because an earlier receiver in the same
    // list may have destroyed or disabled a later one.
    for (const auto& ref : receivers) {
        Behaviour* b = ref.Get();
        if (b != nullptr && b->WasAwakened() && b->IsActiveAndEnabled()) call(*b);
    }
}

}  // namespace

// The tolerance grows with the largest coordinate of a, since float spacing does too: at the
// origin it is 0.00001, at x = 99 it is 0.001. Without it, the rounding of a pose written to a
// transform and read back could pass for a move by code.
bool Differs(const Vector3& a, const Vector3& b) {
    const Vector3 d = glm::abs(a - b);
    const float scale = 1.0f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return std::max({d.x, d.y, d.z}) > 1e-5f * scale;
}

bool Differs(const Quaternion& a, const Quaternion& b) {
    const auto maxAbs = [](const Quaternion& q) {
        return std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z), std::abs(q.w)});
    };
    // A quaternion and its negation are the same rotation, so the closer of the two is measured.
    // For b = -a the sum is zero, and the rotations count as equal.
    return std::min(maxAbs(a - b), maxAbs(a + b)) > 1e-6f;
}

// Bullet keeps only raw pointers to the constraint and its feedback, while the joint state owns
// both. They must therefore outlive the constraint's stay in the world. The feedback is what
// CheckJointBreaks later reads the loads from.
void JointBuild::Add(std::unique_ptr<btTypedConstraint> constraint) {
    auto fb = std::make_unique<btJointFeedback>();
    constraint->setJointFeedback(fb.get());
    constraint->enableFeedback(true);
    // Zero means no override: the constraint then runs with the world's iteration count.
    if (iterations > 0) constraint->setOverrideNumSolverIterations(iterations);
    // Bullet's second argument disables collision between the linked bodies, hence the negation.
    world.world.addConstraint(constraint.get(), !state.joint->enableCollision);
    state.constraints.push_back(std::move(constraint));
    state.feedback.push_back(std::move(fb));
}

// ---------------------------------------------------------------------------------------------
// Joints

void WorldImpl::DefineRest(Joint& j, JointState& s, Body& a, Body* b) {
    // Takes the present relative pose of the two bodies as the joint's rest pose. One world frame
    // is expressed in the space of both sides, so the frames coincide now and the joint starts
    // without angular error. A joint that is rebuilt while defined is still set keeps its earlier
    // rest pose.
    const Transform& ta = *a.ownerTransform;
    s.frameRotationA = FrameRotation(j.axis, j.FrameSecondaryAxis());
    const Vector3 anchorWorld = ta.Position() + ta.Rotation() * (j.anchor * ta.LossyScale());
    const Quaternion worldFrame = ta.Rotation() * s.frameRotationA;
    if (b != nullptr) {
        const Transform& tb = *b->ownerTransform;
        if (j.autoConfigureConnectedAnchor) {
            // Undoes translation, rotation and scale in turn, the reverse of how BuildJoints
            // applies the connected anchor again. The result overwrites the joint's own field.
            j.connectedAnchor = SafeDivide(
                glm::inverse(tb.Rotation()) * (anchorWorld - tb.Position()), tb.LossyScale());
        }
        s.frameRotationB = glm::inverse(tb.Rotation()) * worldFrame;
    } else {
        // With no connected body the anchor and the frame are held in world space, because the
        // other side is the fixed world.
        if (j.autoConfigureConnectedAnchor) j.connectedAnchor = anchorWorld;
        s.frameRotationB = worldFrame;
    }
    s.defined = true;
}

void WorldImpl::BuildJoints() {
    jointsDirty = false;
    // The loop walks a copy, so a change to the list while constraints are being built does not
    // invalidate the iteration.
    for (Joint* j : std::vector<Joint*>(joints)) {
        JointState& s = *j->state;
        // A broken joint is not built again while it waits for DeliverEvents to destroy it.
        if (s.built || j->broken) continue;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Body* a = own ? BodyOf(*own) : nullptr;
        // A missing Rigidbody is an error, logged once per joint through warned. A body that is
        // merely not in the world yet is passed over silently, and the joint stays unbuilt.
        if (a == nullptr || !a->inWorld) {
            if (own == nullptr && !s.warned) {
                Log::Errorf("The joint on '{}' needs a Rigidbody on its object", j->GetName());
                s.warned = true;
            }
            continue;
        }
        Rigidbody* other = j->connectedBody.Get();
        // WasSet tells a connected body that has been destroyed from one that was never assigned.
        // Only the latter means a joint to the world; without this test, losing the body would pin
        // the joint in space.
        if (j->connectedBody.WasSet() && other == nullptr) continue;  // its body is gone
        Body* b = other ? BodyOf(*other) : nullptr;
        if (other != nullptr && (b == nullptr || !b->inWorld)) continue;
        if (b == a) {
            if (!s.warned)
                Log::Errorf("The joint on '{}' is connected to its own body", j->GetName());
            s.warned = true;
            continue;
        }
        if (!s.defined) DefineRest(*j, s, *a, b);
        const Vector3 scaleA = a->ownerTransform->LossyScale();
        // Bullet places a body's origin at its centre of mass, so the scaled anchor is shifted by
        // it. An anchor at x = 1 with scale 2 and a centre of mass at x = 0.5 ends up at 1.5.
        const btTransform frameA(ToBt(s.frameRotationA), ToBt(j->anchor * scaleA - a->com));
        btTransform frameB;
        if (b != nullptr) {
            const Vector3 scaleB = b->ownerTransform->LossyScale();
            frameB =
                btTransform(ToBt(s.frameRotationB), ToBt(j->connectedAnchor * scaleB - b->com));
        } else {
            frameB = btTransform(ToBt(s.frameRotationB), ToBt(j->connectedAnchor));
        }
        // The more demanding of the two bodies decides. The count is passed on only when it
        // exceeds the world's own; otherwise 0 leaves the constraint at the world's setting.
        int iterations = std::max(own->solverIterations, other ? other->solverIterations : 0);
        JointBuild build{*this,  s,      *a->rb, b ? *b->rb : btTypedConstraint::getFixedBody(),
                         frameA, frameB, lastDt, iterations > solverIterations ? iterations : 0};
        s.a = a;
        s.b = b;
        s.connected.Reset(other);
        s.anchorInA = frameA.getOrigin();
        // These copies are what PollJointSettings compares against. They are taken after
        // DefineRest, which may itself write connectedAnchor; taken earlier, that write would look
        // like a change and the joint would be torn down on the next step.
        s.usedAnchor = j->anchor;
        s.usedAxis = j->axis;
        s.usedConnectedAnchor = j->connectedAnchor;
        s.usedAutoConfigure = j->autoConfigureConnectedAnchor;
        s.usedCollision = j->enableCollision;
        j->BuildConstraints(build);
        s.built = true;
        // A sleeping body is not solved, so both ends are woken for the new constraint to take
        // effect.
        a->rb->activate(true);
        if (b) b->rb->activate(true);
    }
}

void WorldImpl::PollJointSettings() {
    // Joint settings are plain fields that code may write at any time, so changes are found by
    // comparing them with the values used for the build. A changed joint is only destroyed here;
    // jointsDirty marks that building is due.
    for (Joint* j : joints) {
        JointState& s = *j->state;
        if (!s.built) continue;
        const bool changed = s.connected.Get() != j->connectedBody.Get() ||
                             s.usedAnchor != j->anchor || s.usedAxis != j->axis ||
                             s.usedConnectedAnchor != j->connectedAnchor ||
                             s.usedAutoConfigure != j->autoConfigureConnectedAnchor ||
                             s.usedCollision != j->enableCollision;
        if (!changed) continue;
        // A new connected body or new anchors: the rest pose is taken again from here.
        s.Destroy(world);
        s.defined = false;
        jointsDirty = true;
    }
}

void WorldImpl::UpdateJointsBeforeStep(float dt) {
    for (Joint* j : joints) {
        JointState& s = *j->state;
        if (!s.built) continue;
        // Bullet adds to the feedback on each solve, so it has to start from zero here for
        // CheckJointBreaks to see this step's loads alone.
        for (auto& fb : s.feedback)
            *fb = btJointFeedback();
        // The frames are identity and the iteration count is 0 because the constraints already
        // exist. An UpdateConstraints implementation can rely on the state, the bodies and dt,
        // which is the length of one substep.
        JointBuild build{*this,
                         s,
                         *s.a->rb,
                         s.b ? *s.b->rb : btTypedConstraint::getFixedBody(),
                         btTransform::getIdentity(),
                         btTransform::getIdentity(),
                         dt,
                         0};
        j->UpdateConstraints(build);
    }
}

void WorldImpl::CheckJointBreaks(std::vector<std::pair<Ref<Joint>, float>>& broken, int substeps) {
    for (Joint* j : joints) {
        JointState& s = *j->state;
        if (!s.built) continue;
        btVector3 force(0, 0, 0), torque(0, 0, 0);
        for (const auto& fb : s.feedback) {
            // Sums over the joint's constraints as well as over the substeps, since one joint may
            // have added several. Four substeps that each apply 100 give 400, and the division
            // below brings that back to 100.
            force += fb->m_appliedForceBodyA;
            torque += fb->m_appliedTorqueBodyA;
        }
        // Each substep adds its own force: the step's is their mean.
        force /= btScalar(substeps);
        torque /= btScalar(substeps);
        // Torque about the anchor, not about the centre of mass.
        const btVector3 arm = s.a->rb->getWorldTransform().getBasis() * s.anchorInA;
        // Moving the reference point from the centre of mass to the anchor removes the part of the
        // torque that the force causes through its lever arm. The arm is rotated into world space
        // because the feedback is in world space.
        torque -= arm.cross(force);
        s.lastForce = ToGlm(force);
        s.lastTorque = ToGlm(torque);
        const float f = static_cast<float>(force.length());
        const float t = static_cast<float>(torque.length());
        // Either limit is enough to break the joint. The reported value is the force if the force
        // limit was passed, even when the torque limit was passed too, and otherwise the torque.
        if (f > j->breakForce || t > j->breakTorque) {
            // The constraint leaves the world at once, but the component lives on until
            // DeliverEvents has told the behaviours.
            s.Destroy(world);
            j->broken = true;
            broken.emplace_back(j, f > j->breakForce ? f : t);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Transforms

void WorldImpl::CheckColliders(Body& body) {
    // Layer and trigger flags are polled, as code can change them without notifying physics. A new
    // layer changes what the body may touch, so its existing contacts are dropped.
    for (size_t i = 0; i < body.colliders.size(); ++i) {
        const Collider& c = *body.colliders[i];
        const int layer = c.GetGameObject().Layer();
        if (i < body.layers.size() && body.layers[i] != layer) {
            body.layers[i] = layer;
            DropContactsOf(body);
        }
        // Trigger colliders live in bodies of kind trigger and solid ones in the other kinds.
        // Flipping isTrigger leaves the collider in the wrong sort of body, so the structure is
        // marked for regrouping.
        if ((body.kind == BodyKind::trigger) != c.isTrigger) structureDirty = true;
    }
    if (ChildMoved(body)) body.dirty = true;
}

void WorldImpl::SyncFromTransforms() {
    for (auto& owned : bodies) {
        Body& body = *owned;
        if (!body.owner || !body.inWorld) continue;
        Transform& t = *body.ownerTransform;
        // A requested move takes precedence over whatever the transform holds, and is used up by
        // this one step. The transform is set along with the body so that both agree.
        if (body.hasMove) {
            body.hasMove = false;
            t.SetPositionAndRotation(body.movePosition, body.moveRotation);
            // The last argument is false for a kinematic body, so that Bullet derives a velocity
            // from the move, as in the switch below.
            body.SetFromOwnerPose(body.movePosition, body.moveRotation,
                                  body.kind != BodyKind::kinematic);
            body.rb->activate(true);
            continue;
        }
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        if (!IsFinite(p) || !IsFinite(q)) {
            Log::Errorf("'{}' was moved to a non-finite pose; its body stays where it was",
                        body.owner->GetName());
            // Restoring the transform also keeps the same bad pose from being reported again on
            // each later step.
            t.SetPositionAndRotation(body.lastPosition, body.lastRotation);
            continue;
        }
        // The last pose is the one physics or interpolation wrote. If the transform still matches
        // it, the body keeps Bullet's own state instead of a rounded copy.
        if (!Differs(p, body.lastPosition) && !Differs(q, body.lastRotation)) continue;
        switch (body.kind) {
            case BodyKind::dynamic:
                body.SetFromOwnerPose(p, q, true);
                body.rb->activate(true);
                break;
            case BodyKind::kinematic:
            case BodyKind::trigger:
                // Bullet takes the kinematic velocity from the move, so what it touches is
                // carried along.
                body.SetFromOwnerPose(p, q, false);
                break;
            case BodyKind::fixed:
                body.SetFromOwnerPose(p, q, true);
                // The solver does not move a fixed body, so its broadphase box is brought to the
                // new pose here.
                world.updateSingleAabb(body.rb.get());
                break;
        }
    }
}

void WorldImpl::WriteToTransforms() {
    for (Body* body : dynamicBodies) {
        // A sleeping body has not moved, so its transform and its recorded poses stay as they are.
        if (body->kind != BodyKind::dynamic || !body->owner || !body->rb->isActive()) continue;
        const btTransform& t = body->rb->getWorldTransform();
        // Goes from the centre of mass back to the owner's origin. With an unrotated body at y = 5
        // and a centre of mass offset of y = 1, the owner sits at y = 4.
        const Vector3 p = ToGlm(t.getOrigin() - t.getBasis() * ToBt(body->com));
        const Quaternion q = ToGlm(t.getRotation());
        // While interpolating, lastPosition holds a drawn pose, so the start of the new interval
        // is the previous stepped pose. Otherwise it is the last synced pose. This must run before
        // steppedPosition and interpolating are overwritten below.
        body->previousPosition = body->interpolating ? body->steppedPosition : body->lastPosition;
        body->previousRotation = body->interpolating ? body->steppedRotation : body->lastRotation;
        body->steppedPosition = p;
        body->steppedRotation = q;
        body->interpolating = body->rigidbody->interpolation != RigidbodyInterpolation::none;
        body->ownerTransform->SetPositionAndRotation(p, q);
        // Recording the written pose keeps SyncFromTransforms from reading physics' own result as
        // a move by code.
        body->lastPosition = p;
        body->lastRotation = q;
    }
}

void WorldImpl::Interpolate(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    for (Body* body : dynamicBodies) {
        if (!body->interpolating || body->kind != BodyKind::dynamic || !body->owner) continue;
        // Moved by code since the step: the code's pose stands.
        Transform& t = *body->ownerTransform;
        if (Differs(t.Position(), body->lastPosition) ||
            Differs(t.Rotation(), body->lastRotation)) {
            body->interpolating = false;
            continue;
        }
        // A body at rest shows where it stopped.
        const float f = body->rb->isActive() ? fraction : 1.0f;
        Vector3 p;
        Quaternion q;
        if (body->rigidbody->interpolation == RigidbodyInterpolation::interpolate) {
            // The frame shows the step that has just ended being reached gradually.
            p = glm::mix(body->previousPosition, body->steppedPosition, f);
            q = glm::slerp(body->previousRotation, body->steppedRotation, f);
        } else {
            // Extrapolation runs ahead of the stepped pose by velocity and time: at 10 units per
            // second, a step of 0.02 and a fraction of 0.5, the body is drawn 0.1 ahead. Rotation
            // is not extrapolated and keeps the stepped value.
            p = body->steppedPosition + ToGlm(body->rb->getLinearVelocity()) * (f * lastDt);
            q = body->steppedRotation;
        }
        t.SetPositionAndRotation(p, q);
        // The pose is read back rather than copied from p and q, because going through a parent's
        // transform can round it.
        body->lastPosition = t.Position();
        body->lastRotation = t.Rotation();
    }
}

// The frame's drawn poses are taken back before its steps: code that runs with the steps reads
// the pose physics holds, never one a step behind, so interpolation changes only what is drawn.
void WorldImpl::RestoreSteppedPoses() {
    for (Body* body : dynamicBodies) {
        if (!body->interpolating || body->kind != BodyKind::dynamic || !body->owner) continue;
        Transform& t = *body->ownerTransform;
        if (Differs(t.Position(), body->lastPosition) ||
            Differs(t.Rotation(), body->lastRotation)) {
            body->interpolating = false;  // moved by code: the step takes the code's pose
            continue;
        }
        // The recorded pose is updated with it, so the step that follows finds no difference and
        // leaves the body's state in Bullet untouched.
        t.SetPositionAndRotation(body->steppedPosition, body->steppedRotation);
        body->lastPosition = t.Position();
        body->lastRotation = t.Rotation();
    }
}

// A body that went non-finite (a solver blow-up) is put back where it last was sound and
// stopped, before anything else can read its state.
void WorldImpl::GuardNonFinite() {
    for (Body* body : dynamicBodies) {
        if (body->kind != BodyKind::dynamic) continue;
        btRigidBody& rb = *body->rb;
        // A sleeping body did not move: it is as sound as it was.
        if (rb.getActivationState() == ISLAND_SLEEPING) continue;
        // One sum is non-finite when any of its terms is.
        const btTransform& t = rb.getWorldTransform();
        const btMatrix3x3& basis = t.getBasis();
        // Infinities of opposite sign add up to NaN, so they cannot cancel out unnoticed. The dot
        // product with (1,1,1) folds the three components into a single number to test.
        const btScalar sum = (t.getOrigin() + basis[0] + basis[1] + basis[2] +
                              rb.getLinearVelocity() + rb.getAngularVelocity())
                                 .dot(btVector3(1, 1, 1));
        // Bullet itself puts a body into DISABLE_SIMULATION when its bounding box grows out of
        // range, so that state counts as a blow-up even if the numbers are still finite.
        const bool sound = std::isfinite(sum) && rb.getActivationState() != DISABLE_SIMULATION;
        if (sound) {
            const float maxSpin = body->rigidbody->maxAngularVelocity;
            const btScalar spin = rb.getAngularVelocity().length();
            // A negative maximum means no limit. Scaling the whole vector keeps the spin axis:
            // with a limit of 7 and a spin of 14, the factor is 0.5.
            if (maxSpin >= 0.0f && spin > maxSpin) {
                rb.setAngularVelocity(rb.getAngularVelocity() * (maxSpin / spin));
            }
            // Saved after each sound substep, so a later failure loses no more than the motion
            // since then.
            body->goodTransform = rb.getWorldTransform();
            body->goodVelocity = rb.getLinearVelocity();
            body->goodAngularVelocity = rb.getAngularVelocity();
            continue;
        }
        Log::Errorf("Rigidbody '{}' reached a non-finite state and was stopped",
                    body->owner ? body->owner->GetName() : std::string("?"));
        rb.setWorldTransform(body->goodTransform);
        // Bullet keeps a second pose and second velocities for interpolation; left alone, they
        // would carry the bad values onward.
        rb.setInterpolationWorldTransform(body->goodTransform);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
        // The forced variant is needed because setActivationState does not take a body out of
        // DISABLE_SIMULATION.
        rb.forceActivationState(ACTIVE_TAG);
        world.updateSingleAabb(&rb);
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void WorldImpl::Step(float dt) {
    // Rejects zero, negative and NaN steps before anything is changed, and keeps the divisions by
    // the substep count and step length meaningful.
    if (!(dt > 0.0f)) return;
    // Set before the joints are built and read again by Interpolate, so both use the length of the
    // newest step.
    lastDt = dt;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, solverIterations);
    info.m_restitutionVelocityThreshold = bounceThreshold;

    // Polling comes before Resolve, and the sync after it, so changed settings and structure are
    // marked first and poses go into the bodies as they stand afterwards.
    PollJointSettings();
    for (auto& body : bodies) {
        if (body->rigidbody && body->rb && !body->dirty) ApplyRigidbodySettings(*body);
        CheckColliders(*body);
    }
    Resolve();
    SyncFromTransforms();
    for (WheelCollider* wheel : wheels) {
        if (wheel->body && wheel->body->inWorld && wheel->body->kind == BodyKind::dynamic) {
            wheel->Step(*this, dt);
        }
    }
    const int substeps = Substeps(dt);
    const float h = dt / static_cast<float>(substeps);
    // Runs only once the substep length is known, because the solver works with h and not with dt.
    UpdateJointsBeforeStep(h);
    for (Body* body : dynamicBodies)
        body->preStepVelocity = body->rb->getLinearVelocity();

    // Raised before the substeps so that records touched in them carry the new number.
    // CollectContacts and DeliverEvents both compare against it.
    ++steps;
    world.StepInSubsteps(h, substeps, [this](int k) {
        GuardNonFinite();
        // A pair's contact is what its substeps did together: the impulses add up.
        CollectContacts(k);
    });

    WriteToTransforms();
    std::vector<std::pair<Ref<Joint>, float>> broken;
    CheckJointBreaks(broken, substeps);
    DeliverEvents(broken);
}

int WorldImpl::Substeps(float dt) const {
    // A body asks for substeps only with a setting above 1. A body without a Rigidbody does not
    // ask.
    const auto asks = [](const Body* body) {
        return body != nullptr && body->rigidbody != nullptr && body->rigidbody->substeps > 1;
    };
    // A body jointed to one that takes whole steps (a rider held on its vehicle) moves as that
    // one does: their island keeps the whole step.
    std::vector<int> held;
    for (const Joint* j : joints) {
        const JointState& s = *j->state;
        // Only a joint between an asking and a non-asking body matters here. If the non-asking
        // side is dynamic, the island it belongs to is kept from raising the count.
        if (!s.built || s.b == nullptr || asks(s.a) == asks(s.b)) continue;
        const Body* whole = asks(s.a) ? s.b : s.a;
        if (whole->kind == BodyKind::dynamic) held.push_back(whole->rb->getIslandTag());
    }
    int substeps = 1;
    for (const Body* body : dynamicBodies) {
        const Rigidbody* r = body->rigidbody;
        if (!asks(body) || body->kind != BodyKind::dynamic || !body->rb->isActive()) continue;
        if (std::find(held.begin(), held.end(), body->rb->getIslandTag()) != held.end()) continue;
        const float travel = static_cast<float>(body->rb->getLinearVelocity().length()) * dt;
        const int wanted = static_cast<int>(std::ceil(travel / substepTravel));
        // With a setting of 8 and dt of 0.02, a body at speed 14 travels 0.28, wants 6 substeps
        // and gets them. At rest but awake it still gets 4, half the setting rounded up, and at
        // speed 40 it is capped at 8. The largest result applies to the whole world.
        substeps = std::max(substeps, std::clamp(wanted, (r->substeps + 1) / 2, r->substeps));
    }
    return substeps;
}

// ---------------------------------------------------------------------------------------------
// Contacts

const std::vector<Ref<Behaviour>>& WorldImpl::ReceiversOf(const Collider& c) {
    // The list is cached on the collider, as it is asked for on each contact and gathering it
    // takes a dynamic cast per component. The returned reference is valid only until the next
    // rebuild, which is why Deliver copies it.
    auto& slot = const_cast<Collider&>(c).receivers;
    if (!slot) slot = std::make_unique<ReceiverCache>();
    ReceiverCache& cache = *slot;
    const GameObject& own = c.GetGameObject();
    const Rigidbody* r = c.AttachedRigidbody();
    // Behaviours on the Rigidbody's object hear contacts of colliders on other objects too. When
    // both are the same object, carrier stays null so that nobody is listed twice.
    const GameObject* carrier = r && &r->GetGameObject() != &own ? &r->GetGameObject() : nullptr;
    const auto last = [](const GameObject* go) -> const void* {
        return go && !go->Components().empty() ? go->Components().back().get() : nullptr;
    };
    // A fingerprint of both objects' components that is cheap to compare; the list is gathered
    // again when it differs from the stored one.
    const void* key[4] = {reinterpret_cast<const void*>(own.Components().size()), last(&own),
                          carrier, last(carrier)};
    if (!std::equal(key, key + 4, cache.key)) {
        std::copy(key, key + 4, cache.key);
        cache.behaviours.clear();
        AddBehaviours(own, cache.behaviours);
        if (carrier) AddBehaviours(*carrier, cache.behaviours);
    }
    return cache.behaviours;
}

void WorldImpl::CollectContacts(int substep) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Body* b0 = BodyOfObject(m->getBody0());
        Body* b1 = BodyOfObject(m->getBody1());
        if (b0 == nullptr || b1 == nullptr) continue;
        // Two lone colliders nobody listens to: nothing to report.
        if (b0->direct && b1->direct && ReceiversOf(*b0->colliders[0]).empty() &&
            ReceiversOf(*b1->colliders[0]).empty()) {
            continue;
        }
        // A contact made ahead of a fast body that the solver pushed on: the body reached the
        // surface during this step, at the speed it had before it.
        const bool predicted = world.IsPredictive(m);
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The point's index picks the collider within a body that carries several.
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (c0 == nullptr || c1 == nullptr) continue;
            const bool touched =
                predicted ? pt.getAppliedImpulse() > 0
                          : pt.getDistance() <= ContactOffsetOf(*c0) + ContactOffsetOf(*c1);
            if (!touched) continue;
            const bool trigger = c0->isTrigger || c1->isTrigger;
            if (trigger) {
                // A trigger reports what moves: at least one side needs a body, and a body's
                // own triggers do not report the body.
                if (b0->attachedRigidbody == nullptr && b1->attachedRigidbody == nullptr) continue;
                if (b0->attachedRigidbody == b1->attachedRigidbody) continue;
            }
            const PairKey key(c0->InstanceId(), c1->InstanceId());
            // Side a is the collider whose id is the key's low one, whichever body Bullet lists
            // first. The record's normal, impulse and velocity are kept from a's view, and the
            // flag says whether Bullet's order has to be flipped.
            const bool zeroIsA = c0->InstanceId() == key.low;
            auto [it, added] = contacts.try_emplace(key);
            ContactRecord& rec = it->second;
            if (added) {
                rec.a.Reset(zeroIsA ? c0 : c1);
                rec.b.Reset(zeroIsA ? c1 : c0);
            }
            if (rec.seen != steps) {
                // First point of the pair in this step.
                rec.fresh = added || rec.seen != steps - 1;
                rec.seen = steps;
                rec.trigger = trigger;
                const btVector3 v0 = b0->preStepVelocity;
                const btVector3 v1 = b1->preStepVelocity;
                // The velocity of b as seen from a, taken before the solver changed it. If a falls
                // at -5 onto something at rest, the result is +5; after the solve it might already
                // be zero.
                rec.relativeVelocity = ToGlm(zeroIsA ? v1 - v0 : v0 - v1);
                rec.impulseOnA = Vector3(0.0f);
                rec.pointsOnA.clear();
                rec.substep = substep;
                rec.firstSubstep = substep;
            } else if (rec.substep != substep) {
                // The points are the last substep's.
                rec.pointsOnA.clear();
                rec.substep = substep;
            }
            // For a trigger the record's existence is the whole message, so no impulse or points
            // are gathered.
            if (trigger) continue;
            // A pair that goes on touching reports the whole step's impulse. A pair that has just
            // met reports the impulse of the substep it met in: that is the blow; the substeps
            // after it only hold the bodies against each other, and counting them would make the
            // same landing harder the finer the step is cut.
            const bool counted = !rec.fresh || rec.substep == rec.firstSubstep;
            // Bullet's normal points from body 1 to body 0; impulses act on body 0 along it.
            const btScalar sign = zeroIsA ? 1 : -1;
            const btVector3 impulse = pt.m_normalWorldOnB * pt.getAppliedImpulse() +
                                      pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                      pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            // A pair that meets in the second of four substeps, with impulses 8, 1 and 1 from
            // there on, reports 8. On the next step it is no longer fresh, and four impulses of 1
            // report 4.
            if (counted) rec.impulseOnA += ToGlm(impulse * sign);
            ContactPoint cp;
            // The point lies on a's surface, and the normal below points from b towards a.
            cp.point = ToGlm(zeroIsA ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            cp.normal = ToGlm(pt.m_normalWorldOnB * sign);
            cp.separation = static_cast<float>(pt.getDistance());
            cp.thisCollider = zeroIsA ? c0 : c1;
            cp.otherCollider = zeroIsA ? c1 : c0;
            rec.pointsOnA.push_back(cp);
        }
    }
}

void WorldImpl::Deliver(const ContactRecord& rec, int phase) {
    Collider* a = rec.a.Get();
    Collider* b = rec.b.Get();
    // If either collider is gone, no event is sent, not even an exit, as there is nothing left to
    // pass to the hook.
    if (a == nullptr || b == nullptr) return;
    if (ReceiversOf(*a).empty() && ReceiversOf(*b).empty()) return;
    // Copies: a hook may add or remove components.
    const std::vector<Ref<Behaviour>> hearA = ReceiversOf(*a);
    const std::vector<Ref<Behaviour>> hearB = ReceiversOf(*b);
    if (rec.trigger) {
        const auto hook = [phase](Collider& other) {
            // The other collider is held by a reference and resolved per receiver, because one
            // trigger hook may destroy it before the next is called.
            return [phase, ref = Ref<Collider>(&other)](Behaviour& receiver) {
                if (Collider* o = ref.Get()) {
                    if (phase == enter) receiver.OnTriggerEnter(*o);
                    if (phase == stay) receiver.OnTriggerStay(*o);
                    if (phase == exit) receiver.OnTriggerExit(*o);
                }
            };
        };
        Send(hearA, hook(*b));
        // The first round of hooks may have destroyed either collider, so both are tested again
        // before the second side is told.
        if (rec.a && rec.b) Send(hearB, hook(*a));
        return;
    }
    const auto make = [&rec](Collider& self, Collider& other, bool sideA) {
        Collision c;
        c.collider = &other;
        c.thisCollider = &self;
        c.rigidbody = other.AttachedRigidbody();
        c.gameObject = &other.GetGameObject();
        c.transform = &other.GetTransform();
        c.relativeVelocity = sideA ? rec.relativeVelocity : -rec.relativeVelocity;
        c.impulse = sideA ? rec.impulseOnA : -rec.impulseOnA;
        c.contacts = rec.pointsOnA;
        // The record is written from a's view. For b the normals and collider roles are mirrored
        // here, as the velocity and impulse are above, so each receiver sees itself as
        // thisCollider.
        if (!sideA) {
            for (ContactPoint& p : c.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
        return c;
    };
    const auto hook = [phase, &rec](const Collision& collision) {
        return [phase, &collision, &rec](Behaviour& receiver) {
            // The collision holds plain pointers to both sides, so delivery stops as soon as a
            // hook has destroyed one of them.
            if (!rec.a || !rec.b) return;
            if (phase == enter) receiver.OnCollisionEnter(collision);
            if (phase == stay) receiver.OnCollisionStay(collision);
            if (phase == exit) receiver.OnCollisionExit(collision);
        };
    };
    // A Collision copies all contact points, so it is built only for a side that has listeners.
    if (!hearA.empty()) {
        const Collision forA = make(*a, *b, true);
        Send(hearA, hook(forA));
    }
    if (!hearB.empty() && rec.a && rec.b) {
        const Collision forB = make(*b, *a, false);
        Send(hearB, hook(forB));
    }
}

// Runs after the transforms are written, so hooks read this step's poses. Ended pairs are moved
// out of the map before any hook runs; enters and stays are then sent first, exits next and joint
// breaks last.
void WorldImpl::DeliverEvents(std::vector<std::pair<Ref<Joint>, float>>& broken) {
    // Pairs not found this step have ended. Hooks never add or remove pairs, so the others are
    // heard straight from the map.
    std::vector<ContactRecord> ended;
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.seen == steps) {
            ++it;
        } else {
            ended.push_back(std::move(it->second));
            it = contacts.erase(it);
        }
    }
    for (const auto& [key, rec] : contacts)
        Deliver(rec, rec.fresh ? enter : stay);
    for (const ContactRecord& rec : ended)
        Deliver(rec, exit);

    for (auto& [ref, value] : broken) {
        Joint* j = ref.Get();
        // A contact hook earlier in this step may already have destroyed the joint.
        if (j == nullptr) continue;
        std::vector<Ref<Behaviour>> receivers;
        AddBehaviours(j->GetGameObject(), receivers);
        for (auto& r : receivers) {
            Behaviour* b = r.Get();
            if (b != nullptr && b->WasAwakened() && b->IsActiveAndEnabled()) b->OnJointBreak(value);
        }
        // Tested again because an OnJointBreak hook may have destroyed the joint itself.
        if (ref) Object::Destroy(ref.Get());
    }
}

}  // namespace engine::physics_detail
