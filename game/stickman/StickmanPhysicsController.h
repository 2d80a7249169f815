/*
 * Holds the shared state of one ragdoll: its limbs, joint stiffness tables, ground and water
 * flags, grab settings and damage events. Hits come in from the limbs, which call the
 * GetLimb...Damage methods on their controller, and StickmanPlayer listens on the matching
 * OnLimb... events. The player hides the ragdoll's sprites before the driver initialises it and
 * subscribes only after that. The grab types and the orientation enum that the controller uses are
 * declared beside it.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stickman/IStickmanSkeletonHolder.h"
#include "game/stickman/JointsFrequency.h"
#include "game/stickman/StickmanDamage.h"
#include "game/stickman/StickmanEvent.h"
#include "game/stickman/StickmanPhysicsLimb.h"

namespace game {

// Forward declarations are enough here because the class uses these types only through Ref
// members, pointers and references. Code that calls into them has to include their own headers.
class StickmanPhysicsAnimation;
class StickmanAnimationController;

// Told when a stickman's hand takes hold of an object or lets go.
class IGrabListener {
public:
    virtual ~IGrabListener() = default;
    // The struct keyword declares GrabLimb on the spot, as its definition comes further down.
    // Without the keyword this line would not compile unless GrabLimb were declared earlier.
    virtual void OnGrab(const struct GrabLimb& grabLimb, engine::Rigidbody* connectionRb) = 0;
    virtual void OnUngrab(const struct GrabLimb& grabLimb) = 0;
};

enum class GrabLimbState { none = 0, grab = 1 };

// A limb that catches hold of graspable things within reach of its grab point.
struct GrabLimb {
    engine::Ref<engine::Rigidbody> limb;
    engine::Ref<engine::Transform> grabPoint;
    engine::Ref<engine::HingeJoint> connectionHJ;
    float lastGrabTime = 0.0f;
    engine::Ref<engine::Transform> lastGrabObject;
    GrabLimbState state = GrabLimbState::none;

    // Only the body and the grab point are described as fields. The joint, the last grab and the
    // state change at run time and start from the defaults above.
    static void Describe(engine::FieldBuilder<GrabLimb>& f) {
        f.Field("limb", &GrabLimb::limb).Field("grabPoint", &GrabLimb::grabPoint);
    }
};

enum class PhysicsCharacterOrientation { right = 0, left = 1 };

// The physical stickman: fourteen limb bodies joined by sprung hinges. The driver steps it every
// frame: the springs follow the animated pose with a stiffness chosen from how long the ragdoll
// has been flying or lying, and every limb contact is turned into damage and events.
class StickmanPhysicsController : public engine::Behaviour, public IStickmanSkeletonHolder {
public:
    using JointsFrequencyStateCondition = game::JointsFrequencyStateCondition;
    using RigidbodyFunc = std::function<void(engine::Rigidbody&)>;
    template <class T>
    using ComponentFunc = std::function<void(T&)>;
    using TransformFunc = std::function<void(engine::Transform&)>;

    engine::Ref<StickmanPhysicsAnimation> animationPhysicsController;
    // Entries can be empty references, so a loop over the list has to test each one, as
    // UseComponentFunc and StickmanPlayer::Die do.
    std::vector<engine::Ref<StickmanPhysicsLimb>> physicsLimbs;
    std::vector<engine::Ref<StickmanPhysicsLimb>> torqueControllPhysicsLimbs;
    // Read by the limbs in IsGroundObject to decide which contacts count as ground. The default 0
    // has no layer bit set, so a limb would never become grounded until a mask is given.
    std::uint32_t groundedLayerMask = 0;
    PhysicsCharacterOrientation physicsCharacterOrientation = PhysicsCharacterOrientation::right;
    std::vector<JointsFrequencyStateCondition> jointsFrequencyConditions;
    std::vector<JointFrequencyGroup> jointsFrequencyGroups;
    std::vector<LimbsJointsAngleGroup> jointsAngles;
    int currentJointGroupID = 0;
    bool useBuoyancyPhysics = false;
    bool isGrounded = false;
    bool isInBuoyancy = false;
    float lastBuoyancyEnterTime = 0.0f;
    bool doSystem = false;
    float force = 0.0f;
    float upwardForce = 0.0f;
    float offset = 0.0f;
    std::vector<engine::Ref<engine::Transform>> followLimbs;
    std::vector<engine::Ref<OutfitItem>> currentModelEquipedItems;

    // Grabbing.
    bool useAutoGrab = true;
    std::uint32_t grabMask = 0;
    float grabBreakForce = 0.0f;
    float grabBreakTorque = 0.0f;
    float grabRadius = 0.0f;
    float onGrabLostDelay = 0.75f;
    std::vector<GrabLimb> grabLimbs;

    // Damage.
    DamageEffectParameters collisionDamageParameters;
    // Subscribe hands back a token that the listener must keep, since Unsubscribe needs it. The
    // arguments arrive by reference, and those of a collision are a temporary made in the limb's
    // OnCollisionEnter, so a handler must copy whatever it wants to keep.
    StickmanEvent<const CollisionDamageArgs&, StickmanPhysicsLimb&> OnLimbCollisionDamage;
    StickmanEvent<const engine::Collision&, StickmanPhysicsLimb&, const LimbCollisionDamage&>
        OnLimbCollision;
    StickmanEvent<const BulletDamageArgs&, StickmanPhysicsLimb&> OnLimbBulletDamage;
    StickmanEvent<const OtherDamageArgs&, StickmanPhysicsLimb&> OnLimbOtherDamage;

    // Clears both velocities of a body placed on the animated pose.
    RigidbodyFunc defaultCloneRbFunc;

    StickmanPhysicsController();
    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // Bring-up.
    void InitializeInEditor(StickmanPhysicsAnimation& driver);
    void Initialize(StickmanPhysicsAnimation& driver);
    void InitializePhysics();
    void InitializeBuoyancyPhysics();

    // Joint frequencies.
    JointsFrequencyState jointsFrequencyState() const { return frequencyState; }
    void SetJointsFrequencyState(JointsFrequencyState state);
    void ApplyJointsFrequency();
    void SetJointsFrequency(JointsFrequencyState state);
    const JointFrequencyGroup* GetJointFrequencyGroup(std::string_view stateName) const;
    std::pair<float, float> GetJointFrequency(std::string_view stateName,
                                              std::string_view limbName) const;
    void UpdateJointsFreqency();
    JointsFrequencyState GetJointsFrequencyStateByCondition(float timeValue,
                                                            std::string_view checkType) const;

    // Ground and water.
    int GetGroundedLimbsCount() const;
    void UpdateGroundedInfo();
    void UpdateBuoyancyInfo();
    bool GroundStuntsAllowed() const;

    // Both values arrive already signed: StickmanPlayer::ApplyPhysicsTorque negates the input
    // direction and flips the sign once more during a grab.
    void ApplyTorque(float airTorque, float groundTorque);

    // Joint limits and matching.
    int GetAngleJointGroupByName(std::string_view name) const;
    void ApplyJointsAngles(const LimbsJointsAngleGroup& group);
    void MatchJointsInfo();
    void MatchJointsWithAnimation();

    // Showing and activating.
    void ShowAllGraphics(bool show);
    void VisuallyActivateLimbs(bool activate);
    void ActivateLimbs(bool activate);
    // T cannot be deduced from a lambda through std::function, so callers name it, as in
    // UseComponentFunc<engine::Collider>. A limb without a T is passed over. An empty func throws
    // std::bad_function_call at the first component found.
    template <class T>
    void UseComponentFunc(const ComponentFunc<T>& func) {
        for (const auto& limb : physicsLimbs) {
            if (!limb) continue;
            if (T* component = limb->template GetComponent<T>()) func(*component);
        }
    }
    void ApplyRbFuncToAllLimbs(const RigidbodyFunc& func);

    // Grabbing.
    void StepGrab();
    void Ungrab(bool backend = false);
    bool isGrabbing() const;

    // Damage.
    void GetLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
    void GetLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb& limb);
    void GetLimbOtherDamage(const OtherDamageArgs& args, StickmanPhysicsLimb& limb);

    // Placement between the two models.
    void CloneLimbsToAnimationLimbs(const RigidbodyFunc& rbFunc = {});
    void CloneAnimationLimbsToPhysicsLimbs(StickmanAnimationController& animationController);
    void ApplyJumpForce(engine::Vector2 jumpDirection, float jumpForce);

    StickmanPhysicsLimb* GetLimb(std::string_view name) const;

    // IStickmanSkeletonHolder
    std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const override;
    // Returns a reference to the member, so iterators into the list do not survive a call to
    // SetCurrentEquipedItems.
    const std::vector<engine::Ref<OutfitItem>>& GetCurrentEquipedItems() const override {
        return currentModelEquipedItems;
    }
    // Replaces the whole list. The parameter is taken by value and moved in, so a caller that
    // passes a temporary or a moved vector pays for no copy.
    void SetCurrentEquipedItems(std::vector<engine::Ref<OutfitItem>> items) override {
        currentModelEquipedItems = std::move(items);
    }

    void FixedUpdate() override;

private:
    StickmanAnimationController* AnimationModel() const;
    void SetLimbTransformOnAnimation(StickmanPhysicsLimb& physicsLimb,
                                     const engine::Transform& animated,
                                     const struct StickmanPoseConvertionInfo& info);

    // Read from outside through jointsFrequencyState(). It holds this value until a state is set.
    JointsFrequencyState frequencyState = JointsFrequencyState::weak_4_joint;
    float inAirEnterTime = 0.0f;
    float groundEnterTime = 0.0f;
    bool lastCanGrabState = false;
    std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, bool>> cachedGraphicsState;
    bool hasGraphicsCache = false;
    // Settings of the floating behaviours given to the limbs.
    float buoyancyFactor = 0.47f;
    float buoyancyDamper = 0.5f;
    float buoyancySinking = 0.95f;
    engine::Vector3 buoyancyCenterOfMass{0.0f};
    bool isGraphicsShown = true;
};

}  // namespace game

// Ties each string to its enumerator, so a new orientation needs its own row. The macro stands
// outside the namespace, which is why the names are fully qualified.
WRECKWAY_ENUM_NAMES(game::PhysicsCharacterOrientation,
                    {"right", game::PhysicsCharacterOrientation::right},
                    {"left", game::PhysicsCharacterOrientation::left});
