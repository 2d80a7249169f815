#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "game/stickman/StickmanSkeletonPose.h"

namespace game {

class StickmanAnimationController;
struct JointAngleCalculationInfo;

// Placement, angle and mask helpers shared by the stickman's two models. Angles are degrees; the
// game is a side view, so the rotations that matter turn about Z.
class PhysicsUtils {
public:
    using AngleClamper = std::function<float(float)>;

    // Rotation by `degrees` about Z.
    static engine::Quaternion RotationZ(float degrees);
    // x brought into -180..180 by whole turns; exactly -180 becomes 180.
    static float WrapAngle(float degrees);

    // The limb's offset from the root in world space, and the shortest turn from the root's up
    // direction to the limb's (the root's own world rotation when limb is the root).
    static StickmanSkeletonLimbLocation GetLimbLocationRelative(const engine::Transform& root,
                                                                const engine::Transform& limb);
    // The reverse: the offset does not turn with the root, and the limb ends up turned about Z
    // only (the root itself takes the stored rotation exactly).
    static void ApplyLimbLocationRelative(const engine::Transform& root, engine::Transform& limb,
                                          const StickmanSkeletonLimbLocation& location);

    // Bring a joint angle into the range a hinge spring accepts. The standard clamp folds angles
    // below -180 to -(angle + 180), which is what the joint tables are tuned against.
    static float StandartClampAngle(float angle);
    static float ArmsClampAngle(float angle);

    // Angle from A's up direction to B's, in the X-Y plane, wrapped to -180..180.
    static float GetSignedAngle(const engine::Quaternion& rotationA,
                                const engine::Quaternion& rotationB);
    // Angle of a direction measured clockwise from straight up, wrapped to -180..180.
    static float GetSignedAngle(const engine::Vector2& direction);

    static bool LayerIsInLayerMask(int layer, unsigned layerMask);

    // The damage a contact does: |relative velocity| x |impulse| x 5.
    static float GetDamageByCollision(const engine::Vector3& relativeVelocity,
                                      const engine::Vector3& impulse);
    static float GetDamageByCollision(const engine::Collision& contact);

    // Steers a ragdoll hinge's spring target to the angle its animated limb shows. Poses of the
    // "left" joint group mirror the upper arms and the feet.
    static void MatchJointWithTransform(const JointAngleCalculationInfo& info,
                                        const std::string& limbName,
                                        const StickmanAnimationController& animationController);
    // Sets the spring target to the target's world Z angle.
    static void MatchJointWithTransform(engine::HingeJoint& joint, const engine::Transform& target);

    // Switches collisions between `collider` and each of `colliders` on or off.
    static void EnableCollision(const std::vector<engine::Collider*>& colliders,
                                engine::Collider& collider, bool enableCollision);
    // The x and y of the nearest of the colliders' closest points to the point (taken at z = 0),
    // the first on ties; (-max, -max) for an empty list.
    static engine::Vector2 GetClosestColliderPoint(const std::vector<engine::Collider*>& colliders,
                                                   engine::Vector2 point);
};

}  // namespace game
