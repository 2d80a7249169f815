/*
 * Runs the ragdoll half of a stickman: joint limits and springs, ground and water checks,
 * grabbing, hit reactions, and placing the ragdoll on the animated model or the model on the
 * ragdoll. Initialize stores the driver through which the animated model is found and records the
 * limbs' start rotations, so it has to run before joint matching. Joint stiffness travels in
 * steps: a frequency state selects a named group, the group's values go onto the animation limbs,
 * and MatchJointsInfo copies them to the hinges. Grab state lives in grabLimbs between StepGrab
 * calls.
 */
#include "game/stickman/StickmanPhysicsController.h"

#include <algorithm>
#include <limits>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/IronfinchExtensions.h"
#include "game/effects/IStickmanEffects.h"
#include "game/stickman/PhysicsUtils.h"
#include "game/stickman/StickmanAnimationController.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

// Sets the fallback that CloneLimbsToAnimationLimbs uses when it is given an empty function: a
// limb that has just been moved starts at rest instead of carrying its old motion along.
StickmanPhysicsController::StickmanPhysicsController() {
    defaultCloneRbFunc = [](engine::Rigidbody& body) {
        body.SetVelocity(engine::Vector3(0.0f));
        body.SetAngularVelocity(engine::Vector3(0.0f));
    };
}

void StickmanPhysicsController::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = StickmanPhysicsController;
    // The strings are the field keys and need not match the members: the last one,
    // jointsFrequencyState, is bound to frequencyState.
    f.Field("animationPhysicsController", &C::animationPhysicsController)
        .Field("physicsLimbs", &C::physicsLimbs)
        .Field("torqueControllPhysicsLimbs", &C::torqueControllPhysicsLimbs)
        .Field("groundedLayerMask", &C::groundedLayerMask)
        .Field("physicsCharacterOrientation", &C::physicsCharacterOrientation)
        .Field("jointsFrequencyConditions", &C::jointsFrequencyConditions)
        .Field("jointsFrequencyGroups", &C::jointsFrequencyGroups)
        .Field("jointsAngles", &C::jointsAngles)
        .Field("currentJointGroupID", &C::currentJointGroupID)
        .Field("useBuoyancyPhysics", &C::useBuoyancyPhysics)
        .Field("buoyancyFactor", &C::buoyancyFactor)
        .Field("buoyancyDamper", &C::buoyancyDamper)
        .Field("buoyancySinking", &C::buoyancySinking)
        .Field("buoyancyCenterOfMass", &C::buoyancyCenterOfMass)
        .Field("doSystem", &C::doSystem)
        .Field("force", &C::force)
        .Field("upwardForce", &C::upwardForce)
        .Field("offset", &C::offset)
        .Field("followLimbs", &C::followLimbs)
        .Field("useAutoGrab", &C::useAutoGrab)
        .Field("grabMask", &C::grabMask)
        .Field("grabBreakForce", &C::grabBreakForce)
        .Field("grabBreakTorque", &C::grabBreakTorque)
        .Field("grabRadius", &C::grabRadius)
        .Field("onGrabLostDelay", &C::onGrabLostDelay)
        .Field("grabLimbs", &C::grabLimbs)
        .Field("collisionDamageParameters", &C::collisionDamageParameters)
        .Field("jointsFrequencyState", &C::frequencyState);
}

// Keeps the order and length of physicsLimbs, empty references included, so an index means the
// same limb in both lists and callers must expect null entries.
std::vector<StickmanSkeletonLimb*> StickmanPhysicsController::GetSkeletonLimbs() const {
    std::vector<StickmanSkeletonLimb*> limbs;
    limbs.reserve(physicsLimbs.size());
    for (const auto& limb : physicsLimbs)
        limbs.push_back(limb.Get());
    return limbs;
}

StickmanPhysicsLimb* StickmanPhysicsController::GetLimb(std::string_view name) const {
    return StickmanSkeletonUtils::GetSkeletonPhysicsLimb(*this, name);
}

// Null until a driver has been stored and that driver has an animation controller. Methods that
// need the model test for this and return early.
StickmanAnimationController* StickmanPhysicsController::AnimationModel() const {
    const StickmanPhysicsAnimation* driver = animationPhysicsController.Get();
    return driver != nullptr ? driver->animationController.Get() : nullptr;
}

// ---- bring-up ----

void StickmanPhysicsController::InitializeInEditor(StickmanPhysicsAnimation& driver) {
    // Sets only the back references, from this controller to the driver and from the limbs to this
    // controller. Bodies, joints and sprites are left as they are.
    animationPhysicsController.Reset(&driver);
    for (const auto& limb : physicsLimbs) {
        if (limb) limb->physicsController.Reset(this);
    }
}

void StickmanPhysicsController::Initialize(StickmanPhysicsAnimation& driver) {
    StickmanAnimationController* model = driver.animationController.Get();
    const StickmanSkeletonPose* pose = model != nullptr ? model->CurrentPose() : nullptr;
    // The pose names the joint-limit group to use; the index is -1 when no group has that name.
    currentJointGroupID = GetAngleJointGroupByName(pose != nullptr ? pose->angleJointsGroup : "");
    // Must be stored before ApplyJointsFrequency below, which finds the animated model through
    // this reference and would otherwise change nothing.
    animationPhysicsController.Reset(&driver);

    // Guards the index in both directions, since -1 cast to size_t would become a huge number.
    // When there is no such group, the hinges keep the limits they already have and setup goes on.
    if (currentJointGroupID >= 0 && currentJointGroupID < static_cast<int>(jointsAngles.size())) {
        ApplyJointsAngles(jointsAngles[static_cast<size_t>(currentJointGroupID)]);
    } else {
        engine::Log::Warningf("Stickman \"{}\": no joint-limit group \"{}\"",
                              GetGameObject().GetName(),
                              pose != nullptr ? pose->angleJointsGroup : "");
    }

    for (const auto& limb : physicsLimbs) {
        if (!limb) continue;
        limb->physicsController.Reset(this);
        if (engine::Rigidbody* body = limb->rb.Get()) body->SetMaxAngularVelocity(10.0f);
        // A limb whose name is not in the table keeps the damage factor it already holds.
        const auto modificator =
            StickmanSkeletonUtils::collisionDamageModificators.find(limb->GetLimbName());
        if (modificator != StickmanSkeletonUtils::collisionDamageModificators.end()) {
            limb->collisionDamageModificator = modificator->second;
        }
        if (engine::SpriteRenderer* sprite = limb->spriteRenderer.Get()) {
            sprite->sortingOrder =
                StickmanSkeletonUtils::GetPhysicsSortingOrder(limb->GetLimbName());
        }
    }

    // Records the pose that joint matching later measures against, so it has to run while both
    // models still stand in their start pose.
    for (const auto& limb : physicsLimbs) {
        if (!limb) continue;
        JointAngleCalculationInfo& info = limb->jointAngleCalculationInfo;
        const engine::Transform& own = limb->GetLimbTransform();
        info.startJointRotation = own.Rotation();
        // Holds the turn that brings the limb's start angle back to zero: a limb that starts at 30
        // degrees stores -30.
        info.worldAngleToZeroAngle = -engine::EulerZ(own.Rotation());
        info.joint = limb->hj;
        StickmanAnimationLimb* animated = driver.GetLimbsPair(limb->GetLimbName()).first;
        // A ragdoll limb without an animated partner keeps its target fields unchanged; only its
        // own start rotation, zero angle and joint are recorded.
        if (animated != nullptr) {
            const engine::Transform& target = animated->GetLimbTransform();
            info.startTargetRotation = target.Rotation();
            info.startTargetLocalRotation = target.LocalRotation();
            info.targetTransform.Reset(&animated->GetLimbTransform());
        }
    }

    if (driver.useJointsInfoAnimation) ApplyJointsFrequency();
    InitializeBuoyancyPhysics();
}

// Switches the limbs on as moving bodies. Velocities are cleared so that no earlier motion carries
// over, and the mass comes from the limb table; a limb missing from the table keeps its present
// mass.
void StickmanPhysicsController::InitializePhysics() {
    for (const auto& limb : physicsLimbs) {
        if (!limb) continue;
        limb->GetGameObject().SetActive(true);
        limb->physicsController.Reset(this);
        engine::Rigidbody* body = limb->rb.Get();
        if (body == nullptr) continue;
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        body->SetKinematic(false);
        const auto info = StickmanSkeletonUtils::physicsLimbsInfo.find(limb->GetLimbName());
        if (info != StickmanSkeletonUtils::physicsLimbsInfo.end()) {
            body->SetMass(info->second.defaultLimbMass);
        }
    }
}

// Does nothing unless buoyancy is switched on and a floater provider is registered. Calling it
// again is harmless to limbs that already float, as they are skipped.
void StickmanPhysicsController::InitializeBuoyancyPhysics() {
    if (!useBuoyancyPhysics) return;
    ILimbFloaters* floaters = ILimbFloaters::Registered();
    if (floaters == nullptr) return;
    const LimbFloater::Settings settings{buoyancyFactor, buoyancyDamper, buoyancySinking,
                                         buoyancyCenterOfMass};
    for (const auto& limb : physicsLimbs) {
        // A limb that floats already (given by content or an earlier call) keeps its own.
        if (!limb || limb->GetComponent<LimbFloater>() != nullptr) continue;
        limb->buoyancyComponent.Reset(floaters->AddFloater(limb->GetGameObject(), settings));
    }
}

// ---- joint frequencies ----

void StickmanPhysicsController::SetJointsFrequencyState(JointsFrequencyState state) {
    // The chosen state holds until UpdateJointsFreqency next picks one by elapsed time, which
    // overwrites it.
    frequencyState = state;
    ApplyJointsFrequency();
}

void StickmanPhysicsController::ApplyJointsFrequency() {
    SetJointsFrequency(frequencyState);
}

// Writes to the animation limbs, not to the hinges, so the ragdoll feels the new values only after
// MatchJointsInfo has run. It leaves frequencyState alone: a direct call changes the springs
// without changing the remembered state.
void StickmanPhysicsController::SetJointsFrequency(JointsFrequencyState state) {
    StickmanAnimationController* model = AnimationModel();
    if (model == nullptr) return;
    const std::string_view stateName = JointsFrequencyStateName(state);
    for (const auto& limb : model->animationLimbs) {
        if (!limb) continue;
        const auto [spring, damper] = GetJointFrequency(stateName, limb->GetLimbName());
        limb->spring = spring;
        limb->damper = damper;
    }
}

// The first group with the name wins. The pointer refers to an element of jointsFrequencyGroups
// and is valid only as long as that vector isn't changed.
const JointFrequencyGroup* StickmanPhysicsController::GetJointFrequencyGroup(
    std::string_view stateName) const {
    for (const JointFrequencyGroup& group : jointsFrequencyGroups) {
        if (group.stateName == stateName) return &group;
    }
    return nullptr;
}

// Returns spring and damper, in that order. A missing group is logged and a missing limb entry is
// not, but both give zeros, and those zeros replace whatever the animation limb held before.
std::pair<float, float> StickmanPhysicsController::GetJointFrequency(
    std::string_view stateName, std::string_view limbName) const {
    const JointFrequencyGroup* group = GetJointFrequencyGroup(stateName);
    if (group == nullptr) {
        engine::Log::Warningf("Stickman \"{}\": no joint-frequency group \"{}\"",
                              GetGameObject().GetName(), stateName);
        return {0.0f, 0.0f};
    }
    for (const JointFrequency& entry : group->jointsFrequencies) {
        if (entry.limbName == limbName) return {entry.spring, entry.damper};
    }
    return {0.0f, 0.0f};
}

// Chooses the joint state by how long the ragdoll has been on the ground or in the air. The call
// that notices a change only stamps the time and returns, leaving the state as it was. For
// example, landing at time 10.0 sets groundEnterTime, and a call at 10.5 looks up "ground" with
// 0.5 elapsed.
void StickmanPhysicsController::UpdateJointsFreqency() {
    const int count = GetGroundedLimbsCount();
    const float now = engine::Time::GameTime();
    std::string_view checkType;
    float elapsed = 0.0f;
    if (isGrounded) {
        // One touching limb is enough to count as grounded, so air time starts only when the last
        // limb has left the ground.
        if (count == 0) {
            inAirEnterTime = now;
            isGrounded = false;
            return;
        }
        checkType = "ground";
        elapsed = now - groundEnterTime;
    } else {
        if (count > 0) {
            groundEnterTime = now;
            isGrounded = true;
            return;
        }
        checkType = "air";
        elapsed = now - inAirEnterTime;
    }
    frequencyState = GetJointsFrequencyStateByCondition(elapsed, checkType);
    ApplyJointsFrequency();
    isGrounded = count > 0;
}

JointsFrequencyState StickmanPhysicsController::GetJointsFrequencyStateByCondition(
    float timeValue, std::string_view checkType) const {
    // The game:: qualifier is needed: without it the name would resolve to this two-argument
    // member, which hides the free function, and the call would not compile.
    return game::GetJointsFrequencyStateByCondition(jointsFrequencyConditions, timeValue,
                                                    checkType);
}

// ---- ground and water ----

int StickmanPhysicsController::GetGroundedLimbsCount() const {
    int count = 0;
    for (const auto& limb : physicsLimbs) {
        if (limb && limb->isGrounded) ++count;
    }
    return count;
}

void StickmanPhysicsController::UpdateGroundedInfo() {
    // Refreshes the flag alone and doesn't stamp groundEnterTime or inAirEnterTime.
    isGrounded = GetGroundedLimbsCount() > 0;
}

void StickmanPhysicsController::UpdateBuoyancyInfo() {
    // A single limb in water puts the whole stickman in water.
    const bool inWater = std::any_of(physicsLimbs.begin(), physicsLimbs.end(),
                                     [](const auto& limb) { return limb && limb->isInBuoyancy(); });
    if (inWater) {
        // Stamps the time only on the change from dry to wet, so the value marks the start of the
        // current stay in water however often this runs.
        if (!isInBuoyancy) lastBuoyancyEnterTime = engine::Time::GameTime();
        isInBuoyancy = true;
    } else {
        isInBuoyancy = false;
    }
}

// True means that no collider in groundedLayerMask lies within 2 units of the "spine0" limb, so
// the ragdoll is clear of the ground. Without that limb the answer is also true.
bool StickmanPhysicsController::GroundStuntsAllowed() const {
    const StickmanPhysicsLimb* root = GetLimb("spine0");
    if (root == nullptr) return true;
    return engine::Physics::OverlapSphere(root->GetLimbTransform().Position(), 2.0f,
                                          groundedLayerMask)
        .empty();
}

void StickmanPhysicsController::ApplyTorque(float airTorque, float groundTorque) {
    engine::Log::Info("TORQUWE");
    // The ground value applies only when ground is near and nothing is held. A ragdoll hanging by
    // a grab close to the ground therefore still gets airTorque.
    const float torque = !GroundStuntsAllowed() && !isGrabbing() ? groundTorque : airTorque;
    // Every listed limb with a body receives the full torque; it isn't shared out, so a longer
    // list turns the ragdoll harder.
    for (const auto& limb : torqueControllPhysicsLimbs) {
        if (!limb) continue;
        if (engine::Rigidbody* body = limb->rb.Get()) {
            body->AddTorque(engine::Vector3(0.0f, 0.0f, torque), engine::ForceMode::force);
        }
    }
}

// ---- joint limits and matching ----

int StickmanPhysicsController::GetAngleJointGroupByName(std::string_view name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < jointsAngles.size(); ++i) {
        if (jointsAngles[i].groupName == name) return static_cast<int>(i);
    }
    return -1;
}

void StickmanPhysicsController::ApplyJointsAngles(const LimbsJointsAngleGroup& group) {
    // Limits are matched by position, not by name: the limb at index 3 reads angles[3]. Skipped
    // limbs still use up their index, so reordering physicsLimbs without reordering the groups
    // would give limbs the wrong limits.
    for (size_t k = 0; k < physicsLimbs.size(); ++k) {
        StickmanPhysicsLimb* limb = physicsLimbs[k].Get();
        if (limb == nullptr || limb->GetPhysicsLimbType() != PhysicsLimbType::child) continue;
        engine::HingeJoint* hinge = limb->hj.Get();
        if (hinge == nullptr) continue;
        // A group shorter than the limb list is allowed; the limbs past its end keep their limits.
        if (k >= group.angles.size()) {
            engine::Log::Warningf("Joint-limit group \"{}\" has no entry for limb {}",
                                  group.groupName, k);
            continue;
        }
        const LimbsJointAngle& entry = group.angles[k];
        hinge->useLimits = entry.useLimits;
        hinge->limits.min = entry.min;
        hinge->limits.max = entry.max;
    }
}

// Last step of the stiffness path: carries the values that SetJointsFrequency left on the
// animation limbs over to the hinges. Only child limbs are touched.
void StickmanPhysicsController::MatchJointsInfo() {
    const StickmanPhysicsAnimation* driver = animationPhysicsController.Get();
    if (driver == nullptr) return;
    for (const auto& [animated, physical] : driver->connectedSpecializedLimbs) {
        // The driver's list holds raw pointers, so either limb may have been destroyed since the
        // pair was made.
        if (!engine::IsLiving(animated) || !engine::IsLiving(physical)) continue;
        if (physical->GetPhysicsLimbType() != PhysicsLimbType::child) continue;
        engine::HingeJoint* hinge = physical->hj.Get();
        if (hinge == nullptr) continue;
        hinge->spring.spring = animated->spring;
        hinge->spring.damper = animated->damper;
    }
}

// Turns child limbs' joints toward the animated pose, using the start rotations that Initialize
// recorded in jointAngleCalculationInfo.
void StickmanPhysicsController::MatchJointsWithAnimation() {
    StickmanAnimationController* model = AnimationModel();
    if (model == nullptr) return;
    for (const auto& limb : physicsLimbs) {
        if (!limb || limb->GetPhysicsLimbType() != PhysicsLimbType::child || !limb->hj) continue;
        PhysicsUtils::MatchJointWithTransform(limb->jointAngleCalculationInfo, limb->GetLimbName(),
                                              *model);
    }
}

// ---- showing and activating ----

void StickmanPhysicsController::ShowAllGraphics(bool show) {
    // Acts only on a real change. A second hide in a row would otherwise record the sprites as
    // disabled, and the next show would leave them all off.
    if (isGraphicsShown && !show) {
        cachedGraphicsState.clear();
        for (engine::SpriteRenderer* sprite : GetComponentsInChildren<engine::SpriteRenderer>()) {
            cachedGraphicsState.emplace_back(sprite, sprite->IsEnabled());
            sprite->SetEnabled(false);
        }
        hasGraphicsCache = true;
        isGraphicsShown = false;
    } else if (!isGraphicsShown && show) {
        if (hasGraphicsCache) {
            for (engine::SpriteRenderer* sprite :
                 GetComponentsInChildren<engine::SpriteRenderer>()) {
                // A sprite that was already off before hiding stays off after showing. One that
                // isn't in the cache, such as a sprite added while hidden, is switched on.
                bool wasEnabled = true;
                for (const auto& [cached, flag] : cachedGraphicsState) {
                    if (cached.Get() == sprite) wasEnabled = flag;
                }
                sprite->SetEnabled(wasEnabled);
            }
        }
        isGraphicsShown = true;
    }
}

// Freezes or frees the limbs while their game objects stay active: false makes the bodies
// kinematic and turns off the colliders. ActivateLimbs, by contrast, switches the whole objects.
void StickmanPhysicsController::VisuallyActivateLimbs(bool activate) {
    for (const auto& limb : physicsLimbs) {
        if (limb && limb->rb) limb->rb->SetKinematic(!activate);
    }
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(activate);
    }
}

void StickmanPhysicsController::ActivateLimbs(bool activate) {
    for (const auto& limb : physicsLimbs) {
        if (limb) limb->GetGameObject().SetActive(activate);
    }
}

void StickmanPhysicsController::ApplyRbFuncToAllLimbs(const RigidbodyFunc& func) {
    for (const auto& limb : physicsLimbs) {
        // The function is called without a test for emptiness, so callers must pass a set one.
        if (limb && limb->rb) func(*limb->rb);
    }
}

// ---- upright forces ----

void StickmanPhysicsController::FixedUpdate() {
    if (!doSystem) return;
    // Limbs and follow targets are paired by index, and the loop stops at the end of the shorter
    // list.
    for (size_t i = 0; i < physicsLimbs.size() && i < followLimbs.size(); ++i) {
        StickmanPhysicsLimb* limb = physicsLimbs[i].Get();
        const engine::Transform* follow = followLimbs[i].Get();
        if (limb == nullptr || follow == nullptr || !limb->rb) continue;
        const engine::Quaternion r = PhysicsUtils::RotationZ(engine::EulerZ(follow->Rotation()));
        const engine::Transform& t = limb->GetLimbTransform();
        const engine::Vector3 p = t.Position();
        // The two pushes share upwardForce and oppose each other in force. With force 10 and
        // upwardForce 2 they are 12 and -8, a net lift of 4; the force part cancels in the sum and
        // acts only as a turning effect between the two points.
        limb->rb->AddForceAtPosition(engine::Vector3(0.0f, force + upwardForce, 0.0f),
                                     p + r * t.TransformPoint(engine::Vector3(0.0f, offset, 0.0f)),
                                     engine::ForceMode::force);
        limb->rb->AddForceAtPosition(engine::Vector3(0.0f, -force + upwardForce, 0.0f),
                                     p + r * t.TransformPoint(engine::Vector3(0.0f, -offset, 0.0f)),
                                     engine::ForceMode::force);
    }
}

// ---- grabbing ----

bool StickmanPhysicsController::isGrabbing() const {
    // Reads the stored state, not the joint, so after Ungrab it still answers true until StepGrab
    // has seen that the joint is gone.
    return std::any_of(grabLimbs.begin(), grabLimbs.end(),
                       [](const GrabLimb& g) { return g.state == GrabLimbState::grab; });
}

// Drives each grab limb through one step: a held limb is checked for a lost joint, a free one
// looks for something within grabRadius. A limb that loses its joint here can grab again in the
// next call at the earliest.
void StickmanPhysicsController::StepGrab() {
    const float now = engine::Time::GameTime();
    bool holding = false;
    for (GrabLimb& grab : grabLimbs) {
        if (grab.state == GrabLimbState::grab) {
            // The joint reference is empty after Ungrab, or once the joint no longer exists, for
            // instance because it broke.
            if (!grab.connectionHJ) {
                grab.state = GrabLimbState::none;
            } else {
                holding = true;
            }
            continue;
        }
        if (!grab.limb || !grab.grabPoint) continue;
        const engine::Vector3 point = grab.grabPoint->Position();
        const std::vector<engine::Collider*> found =
            engine::Physics::OverlapSphere(point, grabRadius, grabMask);
        if (found.empty()) continue;
        engine::GameObject& g = found.front()->GetGameObject();
        // Stops a limb from catching what it has just let go. With a delay of 0.5 and lastGrabTime
        // 12.0, anything under the same root is refused up to and including 12.5, while an object
        // under another root can be taken at once.
        if (now <= grab.lastGrabTime + onGrabLostDelay && grab.lastGrabObject &&
            &g.GetTransform().Root() == &grab.lastGrabObject->Root()) {
            continue;
        }
        grab.lastGrabObject.Reset(&g.GetTransform());
        const engine::Vector2 target2 =
            PhysicsUtils::GetClosestColliderPoint(found, engine::Vector2(point.x, point.y));
        const engine::Vector3 target(target2.x, target2.y, 0.0f);

        // Looks for a body on the object, then up through its parents. If there is none, a
        // kinematic one is added so that the joint has something fixed to hold; it stays on the
        // object, and a later grab finds it.
        engine::Rigidbody* body = g.GetComponent<engine::Rigidbody>();
        if (body == nullptr)
            body = IronfinchExtensions::GetComponentInParentRecursively<engine::Rigidbody>(
                &g.GetTransform(), false);
        if (body == nullptr) {
            body = g.AddComponent<engine::Rigidbody>();
            body->SetKinematic(true);
        }
        engine::GameObject& limbObject = grab.limb->GetGameObject();
        auto* hinge = limbObject.AddComponent<engine::HingeJoint>();
        // Turned off so that the connectedAnchor computed below is used instead of one derived by
        // the engine.
        hinge->autoConfigureConnectedAnchor = false;
        // The hinge turns about z, which keeps the swing in the plane of the game.
        hinge->axis = engine::Vector3(0.0f, 0.0f, 1.0f);
        hinge->enablePreprocessing = false;
        hinge->SetConnectedBody(body);
        // Both anchors are local: the grab point in the limb's space and the contact point in the
        // held body's space. Mixing up the two spaces would pull the bodies toward a wrong point.
        hinge->anchor = limbObject.GetTransform().InverseTransformPoint(grab.grabPoint->Position());
        hinge->connectedAnchor = body->GetTransform().InverseTransformPoint(target);
        // Past these limits the joint breaks, and the next StepGrab returns the limb to the none
        // state.
        hinge->breakForce = grabBreakForce;
        hinge->breakTorque = grabBreakTorque;
        grab.connectionHJ.Reset(hinge);
        grab.state = GrabLimbState::grab;
        grab.lastGrabTime = now;

        // Listeners are told last, when joint, state and time are already set, so they see a
        // finished grab. Both the object's own listener and one found through its parents are
        // called.
        if (auto* listener = g.GetComponent<IGrabListener>()) listener->OnGrab(grab, body);
        if (auto* listener = IronfinchExtensions::GetComponentInParentRecursively<IGrabListener>(
                &g.GetTransform(), false)) {
            listener->OnGrab(grab, body);
        }
    }
    // holding counts only joints that were already there when this step began. The step that makes
    // the first grab therefore ends with lastCanGrabState false, and the sound plays one step
    // later, once. A second limb that grabs while the first still holds makes no sound.
    if (!isGrabbing()) {
        lastCanGrabState = holding;
        return;
    }
    if (holding && !lastCanGrabState) {
        IStickmanEffects::Get().PlaySoundOnce("swoosh", engine::Random::Range(0.5f, 0.8f),
                                              engine::Random::Range(0.6f, 1.0f), 0.1f);
    }
    lastCanGrabState = holding;
}

void StickmanPhysicsController::Ungrab(bool /*backend*/) {
    const float now = engine::Time::GameTime();
    for (GrabLimb& grab : grabLimbs) {
        engine::HingeJoint* hinge = grab.connectionHJ.Get();
        if (hinge == nullptr) continue;
        // Restarts the regrab delay from the moment of release instead of the moment of the grab.
        grab.lastGrabTime = now;
        if (engine::Transform* last = grab.lastGrabObject.Get()) {
            // The listener is called before the hinge is destroyed and the reference cleared, so
            // it can still read the connection.
            if (auto* listener = last->GetGameObject().GetComponentInParent<IGrabListener>()) {
                listener->OnUngrab(grab);
            }
        }
        engine::Object::Destroy(hinge);
        grab.connectionHJ.Reset();
    }
}

// ---- damage ----

void StickmanPhysicsController::GetLimbCollisionDamage(const CollisionDamageArgs& args,
                                                       StickmanPhysicsLimb& limb) {
    float damage = PhysicsUtils::GetDamageByCollision(args.collision);
    // Hits against a collider that belongs to a StickmanPlayer count five times. With a threshold
    // of 10, a raw damage of 3 becomes 15 and registers, while the same knock against a wall stays
    // at 3 and doesn't.
    if (args.collision.collider != nullptr &&
        args.collision.collider->GetGameObject().GetComponentInParent<StickmanPlayer>() !=
            nullptr) {
        damage *= 5.0f;
    }
    if (damage > collisionDamageParameters.minCollisionDamageThreshold) {
        const CollisionFlash flash = GetCollisionFlash(collisionDamageParameters, damage);
        // Starts from the colour the limb shows now, so a hit during an earlier flash continues
        // from there without a jump.
        const engine::Color start =
            limb.spriteRenderer ? limb.spriteRenderer->color : limb.normalLimbColor;
        limb.DamageColorAnimation(start, flash.finalColor, flash.transitionIn, flash.transitionOut);
        // Passes on the damage from the computed flash, not the local value that was tested
        // against the threshold.
        OnLimbCollision.Invoke(args.collision, limb, flash.damage);
    }
    // Fires for every reported collision, including those below the threshold, which get no flash
    // and no OnLimbCollision.
    OnLimbCollisionDamage.Invoke(args, limb);
}

void StickmanPhysicsController::GetLimbBulletDamage(const BulletDamageArgs& args,
                                                    StickmanPhysicsLimb& limb) {
    // Subscribers run before the flash starts. Unlike a collision, a bullet has no threshold here
    // and flashes from the normal colour at full strength, with 0.03 for the way in and 0.9 for
    // the way out.
    OnLimbBulletDamage.Invoke(args, limb);
    limb.DamageColorAnimation(collisionDamageParameters.normalLimbColor,
                              collisionDamageParameters.DamageColor(1.0f), 0.03f, 0.9f);
}

void StickmanPhysicsController::GetLimbOtherDamage(const OtherDamageArgs& args,
                                                   StickmanPhysicsLimb& limb) {
    // Only forwards the event; this kind of damage starts no colour flash here.
    OnLimbOtherDamage.Invoke(args, limb);
}

// ---- placement between the two models ----

void StickmanPhysicsController::SetLimbTransformOnAnimation(
    StickmanPhysicsLimb& physicsLimb, const engine::Transform& a,
    const StickmanPoseConvertionInfo& info) {
    // The stored offset is turned differently by limb name. With an unrotated animation limb and
    // offset (1, 0, 0), an arm or leg3 moves by (1, 0, 0) when the character faces right and by
    // (-1, 0, 0) otherwise, leg1 and leg2 move by (0, 1, 0), and the remaining limbs by (0, -1,
    // 0).
    engine::Transform& p = physicsLimb.GetLimbTransform();
    const engine::Quaternion rotA = a.Rotation();
    const std::string& name = physicsLimb.GetLimbName();
    const engine::Vector3 o = info.relativePosition;
    engine::Vector3 position;
    if (name.find("arm") != std::string::npos || name.find("leg3") != std::string::npos) {
        position = physicsCharacterOrientation == PhysicsCharacterOrientation::right
                       ? a.Position() + rotA * o
                       : a.Position() - rotA * o;
    } else if (name.find("leg1") != std::string::npos || name.find("leg2") != std::string::npos) {
        position = a.Position() + (rotA * PhysicsUtils::RotationZ(90.0f)) * o;
    } else {
        position = a.Position() + (rotA * PhysicsUtils::RotationZ(270.0f)) * o;
    }
    const engine::Quaternion rotation = rotA * info.relativeRotation;
    p.SetPositionAndRotation(position, rotation);
    // The body gets the same pose as the transform, so that the two agree before the next physics
    // step.
    if (engine::Rigidbody* body = physicsLimb.rb.Get()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
}

// Despite the name's order, the ragdoll is what moves: each physics limb is placed on the
// animation limb of the same name, using the model's conversion records. Limbs without a partner
// stay where they are.
void StickmanPhysicsController::CloneLimbsToAnimationLimbs(const RigidbodyFunc& rbFunc) {
    StickmanAnimationController* model = AnimationModel();
    if (model == nullptr) return;
    const StickmanPoseConvertionInfoGroup& group = model->GetInitializationConvertionGroup();
    for (const auto& animated : model->animationLimbs) {
        if (!animated) continue;
        StickmanPhysicsLimb* physical = GetLimb(animated->GetLimbName());
        if (physical == nullptr) continue;
        const StickmanPoseConvertionInfo info =
            StickmanSkeletonUtils::GetConvertionInfo(group, animated->GetLimbName());
        // A limb the measurement never saw would be thrown to infinity: it keeps its place.
        if (info.limbName == "NULL") {
            engine::Log::Warningf("Stickman \"{}\": no placement record for limb \"{}\"",
                                  GetGameObject().GetName(), animated->GetLimbName());
            continue;
        }
        SetLimbTransformOnAnimation(*physical, animated->GetLimbTransform(), info);
        // A given function replaces the default entirely, so it must clear the velocities itself
        // if the limb is to start at rest.
        if (engine::Rigidbody* body = physical->rb.Get()) {
            (rbFunc ? rbFunc : defaultCloneRbFunc)(*body);
        }
    }
}

// The opposite direction: moves the animated limbs onto the ragdoll and leaves the bodies
// untouched. The model is passed in, so no stored driver is needed.
void StickmanPhysicsController::CloneAnimationLimbsToPhysicsLimbs(
    StickmanAnimationController& animationController) {
    const StickmanPoseConvertionInfoGroup& group =
        animationController.GetInitializationConvertionGroup();
    for (const auto& animated : animationController.animationLimbs) {
        if (!animated) continue;
        const StickmanPhysicsLimb* physical = GetLimb(animated->GetLimbName());
        if (physical == nullptr) continue;
        const StickmanPoseConvertionInfo info =
            StickmanSkeletonUtils::GetConvertionInfo(group, animated->GetLimbName());
        // "NULL" marks a limb without a conversion record; it is skipped here without a warning.
        if (info.limbName == "NULL") continue;
        const engine::Transform& p = physical->GetLimbTransform();
        engine::Transform& a = animated->GetLimbTransform();
        const std::string& name = animated->GetLimbName();
        const engine::Vector3 o = info.relativePosition;
        // For an unrotated, unscaled physics limb at the origin and offset (1, 0, 0), the result
        // is (-1, 0, 0) by default, (0, 1, 0) for an arm and (0, -1, 0) for leg3.
        engine::Vector3 position = p.TransformPoint(-o);
        if (name.find("arm") != std::string::npos) {
            position = p.TransformPoint(PhysicsUtils::RotationZ(90.0f) * o);
        } else if (name.find("leg3") != std::string::npos) {
            position = p.TransformPoint(PhysicsUtils::RotationZ(270.0f) * o);
        }
        // Undoes the rotation applied in SetLimbTransformOnAnimation: there the ragdoll got rotA *
        // relativeRotation, and multiplying by the inverse on the right gives rotA back.
        a.SetPositionAndRotation(position, p.Rotation() * glm::inverse(info.relativeRotation));
    }
}

void StickmanPhysicsController::ApplyJumpForce(engine::Vector2 jumpDirection, float jumpForce) {
    // A zero direction can't be normalized, as that would divide by zero and feed invalid numbers
    // to the bodies, so such a jump applies no force.
    if (glm::length(jumpDirection) <= 0.0f) return;
    // Only the heading of jumpDirection matters: (3, 4) with jumpForce 100 gives (60, 80). Each
    // limb with a body gets that full force, so the total push grows with the number of limbs.
    const engine::Vector2 d = glm::normalize(jumpDirection);
    for (const auto& limb : physicsLimbs) {
        if (limb && limb->rb) {
            limb->rb->AddForce(engine::Vector3(d.x * jumpForce, d.y * jumpForce, 0.0f),
                               engine::ForceMode::force);
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::StickmanPhysicsController, "StickmanPhysicsController")
